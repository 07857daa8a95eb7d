/*
 * Makes lights that take lights_ and reports how many fit one draw.
 */
#include "GlDevice.h"

#include "GlLight.h"

void GlDevice::CreateLight(qLight** out)
{
    if (out)
        *out = new GlLight(lights_);
}

int32_t GlDevice::GetMaxLights()
{
    return kMaxDrawLights;
}
