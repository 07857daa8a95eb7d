// A renderer driver of the editor's interface whose device refuses to start.
#include "driver/DriverExports.h"
#include "support/RecordingDevice.h"

extern "C"
{
    TESK_DRIVER_API float GetDLLVersion()
    {
        return kDriverVersion;
    }

    TESK_DRIVER_API int32_t CreateDevice(qDevice** out)
    {
        auto* device = new RecordingDevice();
        device->initStatus = -1;
        device->errorText = "No rendering device fits this window";
        *out = device;
        return 0;
    }

    TESK_DRIVER_API int32_t DestroyDevice(qDevice** device)
    {
        delete static_cast<RecordingDevice*>(*device);
        *device = nullptr;
        return 0;
    }
}
