#pragma once

#include "driver/qShader.h"

#include <cstdint>

// The texture coordinate effects: they move a primitive's coordinates in place in Apply
// and take the same amount off again in Restore. Their timers advance once per rendered
// frame (keyed on the device's frame counter), however many primitives use them.

//! Scrolls the texture: "uvscroll <speed u> <speed v>", texture units per second (each 0
//! when missing); the offsets stay within [0, 1].
class UVScroll : public qShader
{
public:
    float speedU = 0, speedV = 0;
    float offsetU = 0, offsetV = 0;
    int32_t lastFrame = 0;

    void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) override;
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override;
    void Restore(qDevice* device, qPrimitive* primitive) override;
#else
    using qShader::Apply;
    using qShader::Restore;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Restore(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, ScreenPrimitive* primitive) override;
    void Restore(qDevice* device, ScreenPrimitive* primitive) override;
#endif

    //! Moves the offsets on by one frame's time, once per frame number.
    void Advance(qDevice* device);
};

//! Swirls the texture: "uvswirl <radius> <speed>" (defaults 1 and 1, speed in radians per
//! second); neighbouring vertices move on opposite circles. The angle stays within a turn
//! either way and the offsets within SwirlOffset, whatever the parameters are.
class UVSwirl : public qShader
{
public:
    float radius = 1, speed = 1;
    float offsetU = 0, offsetV = 0;
    int32_t lastFrame = 0;
    float angle = 0;

    void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) override;
#if defined(TESK_DRIVER_1_31)
    void Apply(qDevice* device, qPrimitive* primitive) override;
    void Restore(qDevice* device, qPrimitive* primitive) override;
#else
    using qShader::Apply;
    using qShader::Restore;
    void Apply(qDevice* device, MeshPrimitive* primitive) override;
    void Restore(qDevice* device, MeshPrimitive* primitive) override;
    void Apply(qDevice* device, ScreenPrimitive* primitive) override;
    void Restore(qDevice* device, ScreenPrimitive* primitive) override;
#endif

    //! Turns the angle on by one frame's time, once per frame number.
    void Advance(qDevice* device);
};

//! Brings an offset into [0, 1] as adding 1 while below 0 and subtracting 1 while above 1
//! would, in one step; an offset that is not finite becomes 0.
float WrapOffset(float offset);

//! Largest swirl offset kept as it is; beyond it only its part below one texture remains.
constexpr float kSwirlOffsetLimit = 16.0f;
//! A swirl offset as the texture coordinates take it: unchanged up to kSwirlOffsetLimit
//! either way, beyond that its remainder of a whole texture (same sign); 0 when it is not
//! finite.
float SwirlOffset(float offset);
