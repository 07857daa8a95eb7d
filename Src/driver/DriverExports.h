#pragma once

// The three functions a driver library exports, looked up by name after dlopen.

#include "driver/DriverApi.h"

#include <cstdint>

//! The interface version the library implements.
using GetDLLVersionProc = float (*)();
//! Writes a new device to *out; status >= 0 on success. The device belongs to the caller
//! until it hands it to DestroyDevice.
using CreateDeviceProc = int32_t (*)(qDevice** out);
//! Destroys *device; status >= 0 on success.
using DestroyDeviceProc = int32_t (*)(qDevice** device);

//! Name of the GetDLLVersion export.
constexpr const char* kGetDLLVersionName = "GetDLLVersion";
//! Name of the CreateDevice export.
constexpr const char* kCreateDeviceName = "CreateDevice";
//! Name of the DestroyDevice export.
constexpr const char* kDestroyDeviceName = "DestroyDevice";

// What a driver library defines (the engine never links them; it looks them up).
extern "C"
{
    TESK_DRIVER_API float GetDLLVersion();
    TESK_DRIVER_API int32_t CreateDevice(qDevice** out);
    TESK_DRIVER_API int32_t DestroyDevice(qDevice** device);
}
