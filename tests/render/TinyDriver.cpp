// A driver library reduced to its exports, built in several forms for the binding tests:
// TINY_VERSION sets what GetDLLVersion reports (no GetDLLVersion without it), TINY_NO_CREATE
// and TINY_NO_DESTROY leave those exports out. The test hands it the device to create and
// the statuses to report through TinyDriverSetUp.

#include <cstdint>

class qDevice;

namespace
{
qDevice* testDevice = nullptr;
int32_t createStatus = 0;
int32_t destroyStatus = 0;
int destroyCalls = 0;
} // namespace

#define TINY_EXPORT extern "C" __attribute__((visibility("default")))

TINY_EXPORT void TinyDriverSetUp(qDevice* device, int32_t create, int32_t destroy)
{
    testDevice = device;
    createStatus = create;
    destroyStatus = destroy;
    destroyCalls = 0;
}

TINY_EXPORT int TinyDriverDestroyCalls()
{
    return destroyCalls;
}

#if defined(TINY_VERSION)
TINY_EXPORT float GetDLLVersion()
{
    return TINY_VERSION;
}
#endif

#if !defined(TINY_NO_CREATE)
TINY_EXPORT int32_t CreateDevice(qDevice** out)
{
    if (createStatus >= 0)
        *out = testDevice;
    return createStatus;
}
#endif

#if !defined(TINY_NO_DESTROY)
TINY_EXPORT int32_t DestroyDevice(qDevice** device)
{
    ++destroyCalls;
    if (destroyStatus >= 0)
        *device = nullptr;
    return destroyStatus;
}
#endif
