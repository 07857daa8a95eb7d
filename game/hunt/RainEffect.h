#pragma once

#include "core/Vector3.h"
#include "game/hunt/PrecipitationEffect.h"

#include <cstdint>

class Sound2D;
class qBitmap;
class qSprite;

//! Rain in screen space: two scrolling rain layers, splashes on the ground ahead of the
//! camera, lightning flashes followed by thunder, and the rain's sound loop.
class RainEffect : public PrecipitationEffect
{
public:
    static constexpr int kSplashes = 200;
    static constexpr int kThunders = 4;
    //! Milliseconds a splash shows.
    static constexpr int32_t kSplashLife = 200;

    RainEffect() = default;
    ~RainEffect() override;

    //! Only while enabled: the loop's volume and rate, the layers' scroll and the splashes.
    const Matrix4* Update(float seconds) override;
    //! Starts the rain loop, endless, at its stored volume.
    void Enable(int32_t skyType) override;
    //! Stops the rain loop.
    void Disable() override;
    //! The layers, splashes, lightning pictures, flash and sounds. Throws TeskError when a
    //! picture does not load.
    void Load() override;
    void Release() override;
    //! The lightning's timing, the splashes, the layers and a showing flash; false while
    //! disabled.
    bool Render(qDevice* device) override;

    uint8_t flashOn = 0;
    qSprite* nearLayer = nullptr;
    qSprite* farLayer = nullptr;
    float nearScrollSpeed = -3.0f;
    float farScrollSpeed = -6.0f;
    qSprite* splashes[kSplashes] = {};
    int32_t splashStart[kSplashes] = {};
    uint8_t splashActive[kSplashes] = {};
    Vector3 splashPositions[kSplashes];
    qSprite* lightning[2] = {};
    int32_t lastFlashTime = 0;
    int32_t flashInterval = 0;
    qSprite* flashSprite = nullptr;
    Sound2D* thunder[kThunders] = {};
    Sound2D* rainLoop = nullptr;
    int32_t rainLoopId = -1;
    //! The thunder sound the last flash's end played, -1 before any.
    int32_t lastThunder = -1;

private:
    void UpdateSplashes(int32_t now);
};
