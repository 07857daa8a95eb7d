/*
 * Creates and destroys the device for callers, with 0 for success and -1 for failure.
 */
#include "driver/DriverExports.h"
#include "GlDevice.h"

#include <new>

float GetDLLVersion()
{
    return kDriverVersion;
}

int32_t CreateDevice(qDevice** out)
{
    if (!out)
        return -1;
    *out = new (std::nothrow) GlDevice();
    // The nothrow form gives null when memory runs out.
    return *out ? 0 : -1;
}

int32_t DestroyDevice(qDevice** device)
{
    if (!device || !*device)
        return -1;
    delete static_cast<GlDevice*>(*device);
    *device = nullptr;
    return 0;
}
