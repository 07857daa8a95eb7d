#pragma once

#include "Viewunit.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"

//! A bitmap of the view's device, released when it goes.
struct DeviceBitmap
{
    qBitmap* bitmap = nullptr;
    DeviceBitmap() { ViewForm->device->CreateBitmap(&bitmap); }
    ~DeviceBitmap()
    {
        if (bitmap)
            bitmap->Release();
    }
    DeviceBitmap(const DeviceBitmap&) = delete;
    DeviceBitmap& operator=(const DeviceBitmap&) = delete;
};
