#pragma once

#include "driver/DriverApi.h"

#include <cstdint>

//! Light type: a point light with a range.
constexpr int32_t kLightPoint = 1;
//! Light type: a directional light (the sun).
constexpr int32_t kLightDirectional = 3;

//! A light made by qDevice::CreateLight. The engine writes the public fields and then calls
//! Commit; the light belongs to whoever created it until Release.
class TESK_DRIVER_API qLight
{
public:
    int32_t type = kLightPoint; //!< kLightPoint or kLightDirectional
    ARGB color = 0xFFFFFFFF;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    float range = 0;

    //! Takes over the public fields.
    virtual void Commit() = 0;
    //! Frees the light; the pointer is dead afterwards.
    virtual void Release() = 0;
    //! Switches the light on or off.
    virtual void Enable(bool on) = 0;
    //! Null when the light was created well, else the reason (owned by the light).
    virtual const char* GetErrorString() = 0;

protected:
    //! Destroyed only by Release.
    virtual ~qLight() = default;
};
