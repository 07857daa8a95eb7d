#pragma once

// Properties for the framework's tests, under keywords of their own:
//   PROBE <init result> [<flags>]  answers the numbers (C notation, 0x.. allowed)
//   BOOM                           throws a TeskError from Init
// Every PROBE that stays stands in a registry, as the marker properties do, from Init to
// Detach; calls are written to a journal.

#include "props/PropKeywords.h"
#include "props/qTerrainProp.h"

#include <set>
#include <string>
#include <vector>

struct PropJournal
{
    std::vector<std::string> calls;
    std::set<const qTerrainProp*> registry;
    std::vector<size_t> lineLengths; //!< strlen of each line Init got
    void Clear()
    {
        calls.clear();
        registry.clear();
        lineLengths.clear();
    }
};
extern PropJournal journal;

class ProbeProp : public qTerrainProp
{
public:
    int flags = 1;
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
#if defined(TESK_BUILD_GAME)
    void Hook(qTerrainObject* object, float frameTime) override;
#else
    void Update(qTerrainObject* object, float frameTime) override;
    void PreRender(qTerrainObject* object, float frameTime) override;
    void PostRender(qTerrainObject* object, float frameTime) override;
    void NearUpdate(qTerrainObject* object, float frameTime) override;
#endif
    void Detach(qTerrainObject* object) override;
    int Flags() override
    {
        return flags;
    }
};

class BoomProp : public qTerrainProp
{
public:
    static qTerrainProp* Create();
    int Init(qTerrainObject* object, char* line) override;
};

//! PROBE and BOOM, then the end of the table.
extern const PropKeyword kTestKeywords[];
