/*
 * Swaps the loaded hunt for the test's own, which borrows the fixture's objects, and puts it back
 * afterwards.
 */
#include "EquipmentFixture.h"

#include "game/equipment/Tool.h"

void EquipmentHunt::PlaceVehicles()
{
    ++vehiclePlacements;
    placedFrom = hunter->position;
}

void EquipmentTest::SetUp()
{
    HunterTest::SetUp();
    ProvideItemFiles();
    loadedHunt = hunt;
    equipmentHunt.hunter = hunter;
    equipmentHunt.terrain = terrain->terrain.get();
    equipmentHunt.world = loadedHunt->world;
    gHuntSession = hunt = &equipmentHunt;
}

void EquipmentTest::TearDown()
{
    // The borrowed pointers are dropped and the loaded hunt restored before the base teardown
    // runs.
    equipmentHunt.SetActiveTool(nullptr);
    equipmentHunt.precipitation = nullptr;
    equipmentHunt.hunter = nullptr;
    equipmentHunt.terrain = nullptr;
    equipmentHunt.world = nullptr;
    gHuntSession = hunt = loadedHunt;
    HunterTest::TearDown();
}
