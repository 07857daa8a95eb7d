#pragma once

// The calls, lures, decoys, feeders and the tracking tool on the creatures' terrain
// (CreatureFixture): the game's object kinds in the terrain's library (the four spoor kinds,
// the three decoys and the two feeders, with their property lines), every item's icon and
// sound, a seeded generator and the device clock at 100 seconds. Creatures made with Bare
// have no model: they carry a species, a state and a position, which is all a pull reads.

#include "CreatureFixture.h"

#include <cstdint>
#include <memory>
#include <vector>

class qTerrainObject;
class SpoorProp;

class FieldItemsTest : public CreatureTest
{
protected:
    static constexpr uint32_t kStartTime = 100000;

    void SetUp() override;
    void TearDown() override;

    //! A species record of the index (the id is the index too).
    SpeciesInfo* Species(int32_t index, int32_t status = kSpeciesGame, int32_t value = 100, uint8_t rattles = 0);
    //! A creature without a model at (x, y, z), in the state, at the head of the hunt's list.
    Creature* Bare(SpeciesInfo* species, const Vector3& at, int32_t state = Creature::kTravelling);
    //! The library index of the kind carrying the property.
    int16_t KindOf(const char* property) const;
    //! A spoor object of the kind at (x, y, z).
    qTerrainObject* PlaceSpoor(float x, float y, float z, SpoorProp** prop = nullptr);
    //! The device clock set to the time.
    void At(uint32_t time) { host.device.time = time; }
    //! The creature's pull: factor and decay as Attract left them.
    static bool PulledToHunter(const Creature& creature);

    std::vector<std::unique_ptr<SpeciesInfo>> speciesRecords;
    std::vector<std::unique_ptr<Creature>> bare;
    std::vector<int16_t> kinds;
};
