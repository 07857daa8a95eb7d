/*
 * Turns a shot into projectile objects and hands them to the running hunt. Callers go through the
 * current maker, which starts as the hunt's own and can be swapped. A bullet is settled while it
 * is constructed, so its result is returned at once; an arrow reports nothing back.
 */
#include "game/equipment/ProjectileMaker.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/equipment/Arrow.h"
#include "game/equipment/Bullet.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"

#include <memory>

namespace
{
//! The hunt's own: bullets and arrows into its projectile list.
class HuntProjectiles : public ProjectileMaker
{
public:
    PelletResult MakeBullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber, const AmmoInfo* ammo,
                            bool firstUnhit) override
    {
        if (!gHuntSession)
            return {};
        auto bullet = std::make_unique<Bullet>(origin, direction, gunNumber, ammo, firstUnhit);
        // Copied out while this method still holds the bullet, as release() gives it up to the
        // hunt's list. killedUnhurt needs both flags, so finishing off an animal that was already
        // wounded does not count.
        PelletResult result;
        result.hit = bullet->hit != 0;
        result.cleanKill = bullet->cleanKill != 0;
        result.killedUnhurt = bullet->killed != 0 && bullet->unhurtBefore != 0;
        result.overpowered = bullet->overpowered != 0;
        gHuntSession->AddProjectile(bullet.release());
        return result;
    }

    void MakeArrow(const Vector3& origin, const Vector3& direction, int32_t power, const AmmoInfo* ammo, float pitch,
                   float yaw) override
    {
        if (!gHuntSession)
            return;
        try
        {
            gHuntSession->AddProjectile(new Arrow(origin, direction, power, ammo, pitch, yaw));
        }
        catch (const TeskError& error)
        {
            // The shot is spent without an arrow; the hunt goes on.
            if (gGameApp && gGameApp->device)
                gGameApp->device->DebugLog("Warning: %s", error.what());
        }
    }
};

HuntProjectiles huntProjectiles;
ProjectileMaker* current = &huntProjectiles;
} // namespace

ProjectileMaker& GetProjectileMaker()
{
    return *current;
}

void SetProjectileMaker(ProjectileMaker* maker)
{
    // The maker is borrowed, so its owner has to pass null here before destroying it.
    current = maker ? maker : &huntProjectiles;
}
