#pragma once

#include "core/Vector3.h"

#include <cstdint>

struct AmmoInfo;

//! What one pellet of a shot did, as the shot's counters need it.
struct PelletResult
{
    //! It struck a creature.
    bool hit = false;
    //! It killed cleanly.
    bool cleanKill = false;
    //! It killed an animal that was unhurt before this shot.
    bool killedUnhurt = false;
    //! It overpowered the animal.
    bool overpowered = false;
};

//! Where the weapon's shots become projectiles: one bullet per pellet, resolved along its ray
//! at once, or one flying arrow. The hunt owns what a maker makes.
class ProjectileMaker
{
public:
    virtual ~ProjectileMaker() = default;
    //! One pellet along the ray of the gun (gun number 0..16) with the ammunition;
    //! firstUnhit is set while no earlier pellet of this shot has struck a creature.
    virtual PelletResult MakeBullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber,
                                    const AmmoInfo* ammo, bool firstUnhit) = 0;
    //! An arrow along the ray with the bow's power (gun number - 5), the ammunition and the
    //! hunter's look pitch and heading at the shot.
    virtual void MakeArrow(const Vector3& origin, const Vector3& direction, int32_t power, const AmmoInfo* ammo,
                           float pitch, float yaw) = 0;
};

//! The maker shots go to; never null. Until another is installed, the hunt's own, which puts
//! bullets and arrows into the hunt's projectile list (and makes nothing without a hunt).
ProjectileMaker& GetProjectileMaker();
//! Installs the maker (not owned); null puts back the hunt's own.
void SetProjectileMaker(ProjectileMaker* maker);
