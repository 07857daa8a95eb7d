#pragma once

#include "driver/DriverApi.h"
#if defined(TESK_DRIVER_1_281)
#include "driver/MeshPrimitive.h"
#endif

#include <cstdint>

//! Base of the engine's render effects. The engine makes them only through its factories;
//! the driver calls Init once, Apply and Restore in pairs around each draw of a primitive
//! whose material uses the effect, Release before destroying it through the factory.
//! Every base operation does nothing.
class TESK_DRIVER_API qShader
{
public:
    //! Width of the name field.
    static constexpr int kNameSize = 32;

    //! The start of the factory's text, at most kNameSize characters, zeros after it
    //! (not terminated when the text fills the field).
    char name[kNameSize] = {};
    uint8_t enabled = 1; //!< the texanim effect does nothing while it is 0
#if defined(TESK_DRIVER_1_31)
    int32_t value = 0; //!< the factory's second argument, kept and not used
#endif

    //! Effects are deleted through their factory's kill argument.
    virtual ~qShader() = default;

    //! Parses the parameter text (first token the effect's own name) and prepares; texture is
    //! the first texture of the material the effect serves (may be null).
    virtual void Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused) {}
    //! Frees what Init acquired; called before the driver destroys the effect.
    virtual void Release(int32_t unused1, int32_t unused2) {}
#if defined(TESK_DRIVER_1_31)
    //! Called before the primitive is drawn; may change its vertices or the device state.
    virtual void Apply(qDevice* device, qPrimitive* primitive) {}
    //! Called after the primitive is drawn; undoes what the matching Apply changed.
    virtual void Restore(qDevice* device, qPrimitive* primitive) {}
#else
    //! Before and after drawing an engine-side record of MeshVertex (qDevice::DrawPrimitive).
    virtual void Apply(qDevice* device, MeshPrimitive* primitive) {}
    //! Undoes what the matching Apply changed.
    virtual void Restore(qDevice* device, MeshPrimitive* primitive) {}
    //! Before and after drawing screen vertices (qDevice::DrawIndexed); the driver passes a
    //! record of the caller's arrays and material.
    virtual void Apply(qDevice* device, ScreenPrimitive* primitive) {}
    //! Undoes what the matching Apply changed.
    virtual void Restore(qDevice* device, ScreenPrimitive* primitive) {}
    //! Before and after drawing separate vertex streams (qDevice::DrawStreams).
    virtual void Apply(qDevice* device, StreamPrimitive* primitive) {}
    //! Undoes what the matching Apply changed.
    virtual void Restore(qDevice* device, StreamPrimitive* primitive) {}
#endif
};

#if defined(TESK_DRIVER_1_31)
//! The engine function through which the driver creates and destroys one effect class.
//! With kill null it returns a new effect made from text and value (owned by the driver
//! until it hands it back); with kill non-null it deletes *kill, stores null there and
//! returns null.
using EffectFactory = qShader* (*)(const char* text, int32_t value, qShader** kill);
#else
//! The engine function through which the driver creates and destroys one effect class.
//! With kill null it returns a new effect made from text (owned by the driver until it
//! hands it back); with kill non-null it deletes *kill, stores null there and returns null.
using EffectFactory = qShader* (*)(const char* text, qShader** kill);
#endif
