#pragma once

#include "game/hunt/PrecipitationEffect.h"

#include <cstdint>
#include <list>

class qSprite;

//! Snow: a cloud of up to 700 flakes around the camera that fall, drift with the hunt's
//! wind and sway, drawn with one shared sprite at their projected points.
class SnowEffect : public PrecipitationEffect
{
public:
    static constexpr int kMaxFlakes = 700;
    //! Flakes further than this from the camera, across the ground, are dropped.
    static constexpr float kReach = 250.0f;

    struct Flake
    {
        float x = 0, y = 0, z = 0;
        float swayAmplitude = 0; //!< 0.2..0.4
        float swayPhase = 0;     //!< radians
    };

    SnowEffect() = default;
    ~SnowEffect() override;

    //! Only while enabled: spawns flakes up to the intensity's number, moves them and drops
    //! those under the ground or out of reach.
    const Matrix4* Update(float seconds) override;
    //! Off, intensity 0; the flakes stay.
    void Disable() override;
    //! The flake sprite "Sky/snowflk.tga". Throws TeskError when it does not load.
    void Load() override;
    void Release() override;
    //! The flakes; false while disabled.
    bool Render(qDevice* device) override;

    //! Newest first.
    std::list<Flake> flakes;
    qSprite* flakeSprite = nullptr;

private:
    //! The ground height under the flake's grid cell, the cell clamped to the map.
    float GroundUnder(float x, float z) const;
};
