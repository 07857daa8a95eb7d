/*
 * Lets a test script how a property behaves through the text of its line. ProbeProp takes its Init
 * answer and its flags from that line and writes each Init, hook and Detach to the shared journal,
 * which the test clears and reads back. BoomProp throws from Init, to exercise clean-up after an
 * error.
 */
#include "props/TestProps.h"

#include "core/TeskError.h"

#include <cstdio>
#include <cstring>

PropJournal journal;

const PropKeyword kTestKeywords[] = {
    {"PROBE", ProbeProp::Create},
    {"BOOM", BoomProp::Create},
    {"", nullptr},
};

qTerrainProp* ProbeProp::Create()
{
    return Make<ProbeProp>(&Create);
}

int ProbeProp::Init(qTerrainObject* object, char* line)
{
    journal.lineLengths.push_back(std::strlen(line));
    int result = 2;
    // Numbers that are missing leave the defaults, so a bare PROBE answers 2 with flags 1; %i
    // reads 0x10 as 16.
    std::sscanf(line, "%*s %i %i", &result, &flags);
    // Only a property that stays joins the registry, as the marker properties do.
#if defined(TESK_BUILD_GAME)
    const bool kept = result != kPropDiscard && result != kPropReject;
#else
    // A single bit decides here: 0x11 is discarded although it also asks for updates.
    const bool kept = (result & (kPropDiscard | kPropReject)) == 0;
#endif
    if (kept)
        journal.registry.insert(this);
    journal.calls.push_back("Init " + std::to_string(result));
    return result;
}

#if defined(TESK_BUILD_GAME)
void ProbeProp::Hook(qTerrainObject* object, float frameTime)
{
    journal.calls.push_back("Hook " + std::to_string(flags));
}
#else
void ProbeProp::Update(qTerrainObject* object, float frameTime)
{
    journal.calls.push_back("Update");
}

void ProbeProp::PreRender(qTerrainObject* object, float frameTime)
{
    journal.calls.push_back("PreRender");
}

void ProbeProp::PostRender(qTerrainObject* object, float frameTime)
{
    journal.calls.push_back("PostRender");
}

void ProbeProp::NearUpdate(qTerrainObject* object, float frameTime)
{
    journal.calls.push_back("NearUpdate");
}
#endif

void ProbeProp::Detach(qTerrainObject* object)
{
    journal.registry.erase(this);
    journal.calls.push_back("Detach");
}

qTerrainProp* BoomProp::Create()
{
    return Make<BoomProp>(&Create);
}

int BoomProp::Init(qTerrainObject* object, char* line)
{
    throw TeskError("Can't load %s", "boom.tga");
}
