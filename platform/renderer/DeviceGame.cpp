#include "GlDevice.h"

#if defined(TESK_DRIVER_1_281)

// Display modes, full-screen start, memory figures and vertex streams arrive with the
// game's own driver work; until then they report that nothing is there.

int32_t GlDevice::GetModeCount(int32_t device)
{
    (void)device;
    return 0;
}

void GlDevice::GetModeInfo(int32_t device, int32_t mode, ModeInfo* out)
{
    (void)device;
    (void)mode;
    if (out)
        *out = ModeInfo{};
}

bool GlDevice::SupportsAutoDetect()
{
    return false;
}

int32_t GlDevice::CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    (void)width;
    (void)height;
    (void)bits;
    (void)device;
    return Fail("Full-screen start is not available");
}

uint32_t GlDevice::GetSystemMemory()
{
    return 0;
}

uint32_t GlDevice::GetTextureMemory()
{
    return 0;
}

uint32_t GlDevice::GetVideoMemory()
{
    return 0;
}

int32_t GlDevice::SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    (void)width;
    (void)height;
    (void)bits;
    (void)device;
    return Fail("Display modes are not available");
}

void GlDevice::DrawStreams(const StreamPrimitive* primitive)
{
    (void)primitive;
    if (!warnedBadDraw_)
        DebugLog("Warning: vertex streams can't be drawn yet");
    warnedBadDraw_ = true;
}

void GlDevice::ResetStage(int32_t value, int32_t stage)
{
    (void)value;
    SetTexture(nullptr, stage);
}

#endif
