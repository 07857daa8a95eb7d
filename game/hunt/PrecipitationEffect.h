#pragma once

#include "qFrame/qFrame.h"

#include <cstdint>

class qDevice;

//! The rain or snow of a hunt: a frame under the world that the frame tree updates and the
//! hunt draws. The hunt sets its intensity each frame and reads it back for the weather.
class PrecipitationEffect : public qFrame
{
public:
    PrecipitationEffect() = default;
    ~PrecipitationEffect() override = default;

    const Matrix4* Update(float seconds) override = 0;
    //! Switches it on; the sky type is not used.
    virtual void Enable(int32_t skyType);
    //! Switches it off, intensity 0.
    virtual void Disable();
    //! Loads its resources on the application's device.
    virtual void Load() = 0;
    virtual void Release() {}
    virtual void PreRender(qDevice*) {}
    //! Draws it; false while disabled.
    virtual bool Render(qDevice* device) = 0;

    //! 0..1.
    float intensity = 1.0f;
    uint8_t enabled = 0;
};
