#include "game/hunt/HuntSession.h"

#include "game/hunt/SpeciesTable.h"

HuntSession* gHuntSession = nullptr;

HuntSession::HuntSession() = default;

HuntSession::~HuntSession()
{
    Unload();
}

void HuntSession::Load() {}

void HuntSession::Unload()
{
    UnloadAreaSpecies(species);
    DeleteSpecies(species);
}

SpeciesInfo* HuntSession::FindSpecies(int32_t id) const
{
    return ::FindSpecies(species, id);
}

void HuntSession::CountVarmints(int32_t season, int32_t* total, int32_t* other) const
{
    ::CountVarmints(species, career, season, total, other);
}
