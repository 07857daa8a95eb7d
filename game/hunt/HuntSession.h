#pragma once

#include "core/qList.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/Screen.h"

//! The screen on which a hunt runs, and the owner of everything that exists only during a hunt.
class HuntSession : public virtual Screen
{
public:
    HuntSession();
    ~HuntSession() override;
    void Load() override;
    void Unload() override;

    //! The first species record with the id (the species file's last such line), or null.
    SpeciesInfo* FindSpecies(int32_t id) const;
    //! Varmints killed in the season (total) and others (always 0).
    void CountVarmints(int32_t season, int32_t* total, int32_t* other) const;

    //! The record of the hunter now hunting.
    CareerRecord career;
    //! The species table, in reverse file order.
    qList<SpeciesInfo> species;
};

//! The one HuntSession, made by GameApp::Init.
extern HuntSession* gHuntSession;
