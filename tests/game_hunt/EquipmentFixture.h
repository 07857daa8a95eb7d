#pragma once

// The hunter fixture with a hunt of the test's own in place of the application's: it holds
// the fixture's hunter, terrain and world, counts vehicle placements and answers the road
// test as the test sets it.

#include "HunterFixture.h"
#include "game/hunt/PrecipitationEffect.h"

class EquipmentHunt : public HuntSession
{
public:
    void PlaceVehicles() override;
    uint8_t IsRoadAt(const Vector3&) override { return road; }
    int vehiclePlacements = 0;
    //! Where the hunter stood at the last placement.
    Vector3 placedFrom;
    uint8_t road = 0;
};

//! Rain of the intensity the test sets, counting how often it is switched off.
class SteadyRain : public PrecipitationEffect
{
public:
    const Matrix4* Update(float seconds) override { return qFrame::Update(seconds); }
    void Load() override {}
    bool Render(qDevice*) override { return true; }
    void Disable() override
    {
        ++disabled;
        PrecipitationEffect::Disable();
    }
    int disabled = 0;
};

class EquipmentTest : public HunterTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    EquipmentHunt equipmentHunt;
    HuntSession* loadedHunt = nullptr;
};
