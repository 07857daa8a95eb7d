#pragma once

// Shots among the creatures of the generated terrain: the pictures and sounds the projectiles
// load (the arrow model the model writer makes), the terrain's visible set for the picks, and
// scenery animals that stand in for real ones at a chosen distance along any ray.

#include "CreatureFixture.h"
#include "game/equipment/AmmoInfo.h"
#include "game/hunt/AmbientAnimal.h"

#include <memory>
#include <vector>

//! A scenery animal every ray strikes at the distance; counts its deaths.
class StandInAnimal : public AmbientAnimal
{
public:
    explicit StandInAnimal(float at) : distance(at) {}
    bool RayIntersect(RayHit* ray) override
    {
        ray->distance = distance;
        ray->hitPoint = ray->origin + ray->direction * distance;
        return true;
    }
    void Die() override { ++deaths; }
    float distance;
    int deaths = 0;
};

class ShotTest : public CreatureTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! The terrain's visible set around the point, as the picks see it.
    void SeeAround(const Vector3& point);
    //! A scenery animal of the hunt at the distance along every ray.
    StandInAnimal* AddStandIn(float distance);
    //! The creature's world matrices after its position or pose changed.
    static void Refresh(Creature* creature);

    AmmoInfo ammo;
    std::vector<std::unique_ptr<StandInAnimal>> standIns;
};
