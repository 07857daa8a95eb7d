#pragma once

#include "core/Vector3.h"
#include "game/hunt/ChildList.h"

#include <cstdint>

class Sound3D;
class qDevice;
class qFrame;
class qTerrain;
class qVisual;

//! A shot's projectile in the hunt's projectile list: updated and drawn every frame until its
//! Render answers false, when the list deletes it.
class Projectile : public ChildObject
{
public:
    //! Milliseconds left; Render lowers it by the frame time.
    int32_t life = 0;

    ~Projectile() override = default;
    void Update() override = 0;
    //! False: remove me.
    virtual bool Render(qDevice* device) = 0;
    bool Draw(qDevice* device) override { return Render(device); }

protected:
    //! Lowers life by the device's frame time; whether any is left.
    bool Age(qDevice* device);
    //! A positional sample of the hunt, placed and played at the point with distances 1000 and
    //! 30; its play id in playId. Throws TeskError with the sample's own error text.
    static Sound3D* PlaySound(const char* path, const Vector3& point, int32_t* playId);
    //! A particle effect of the hunt started at the point; an effect that does not load is a
    //! warning in the device's log.
    static void StartEffect(const char* path, const Vector3& point);
    //! The hunt's world frame, or null.
    static qFrame* World();
    static qTerrain* Terrain();
    //! The point lies at least 500 units inside the area's border on both axes.
    static bool InsideBorder(const Vector3& point);
    //! In the last second of life the visual turns black with alpha life / 1000, blended.
    static void FadeOut(qVisual* visual, int32_t life);
    //! Logs the warning on the application's device.
    static void Warn(const char* text);
};
