#include "GlDevice.h"

#include "DisplayModes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <unistd.h>

#if defined(TESK_DRIVER_1_281)

namespace
{
uint32_t Saturated(uint64_t bytes)
{
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

uint64_t SystemMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// Graphics memory as the OpenGL driver reports it, in bytes: the card's total and what is
// free for textures. Zero where the driver has no report; software rasterisers keep
// textures in system memory.
struct GraphicsMemory
{
    uint64_t video = 0;
    uint64_t texture = 0;
};

uint64_t KilobytesToBytes(GLint kilobytes)
{
    return kilobytes > 0 ? static_cast<uint64_t>(kilobytes) * 1024u : 0u;
}

GraphicsMemory ReadGraphicsMemory()
{
    GraphicsMemory memory;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    {
        GLint total = 0, available = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, &total);
        glGetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, &available);
        memory.video = KilobytesToBytes(total);
        memory.texture = KilobytesToBytes(available);
    }
    else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
    {
        GLint free[4] = {0, 0, 0, 0}; // total free, largest block, auxiliary total, auxiliary largest
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free);
        memory.video = memory.texture = KilobytesToBytes(free[0]);
    }
    return memory;
}
} // namespace

int32_t GlDevice::GetModeCount(int32_t device)
{
    if (device < 0 || device >= GetDeviceCount())
        return 0;
    // Listed afresh for every count, so a caller going through the modes sees one list.
    modes_ = AvailableDisplayModes();
    return static_cast<int32_t>(modes_.size());
}

void GlDevice::GetModeInfo(int32_t device, int32_t mode, ModeInfo* out)
{
    if (!out)
        return;
    std::memset(out, 0, sizeof(*out));
    if (device < 0 || device >= GetDeviceCount())
        return;
    if (modes_.empty())
        modes_ = AvailableDisplayModes();
    if (mode < 0 || static_cast<size_t>(mode) >= modes_.size())
        return;
    const DisplayMode& m = modes_[static_cast<size_t>(mode)];
    std::snprintf(out->text, sizeof(out->text), "%d x %d, %d bits", m.width, m.height, m.bits);
    out->width = m.width;
    out->height = m.height;
    out->bits = m.bits;
}

bool GlDevice::SupportsAutoDetect()
{
    // Every figure the detection reads (devices, memory) is answered.
    return true;
}

int32_t GlDevice::CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    Shutdown();
    if (device == -1)
        device = GetDefaultDevice();
    if (device < 0 || device >= GetDeviceCount())
        return Fail("No rendering device %d", device);
    modes_ = AvailableDisplayModes();
    if (!HasDisplayMode(modes_, width, height, bits))
        return Fail("No display mode of %d by %d pixels with %d bits", width, height, bits);
    auto window = std::make_unique<FullScreenWindow>();
    if (!window->Create(width, height))
        return Fail("%s", window->GetError().c_str());
    const int32_t status = Init(window->GetHandle(), device);
    if (status < 0)
        return status; // the context is gone, so the window may go too
    fullScreen_ = std::move(window);
    return status;
}

int32_t GlDevice::SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    if (!context_.IsValid())
        return Fail("The device is not started");
    if (device != -1 && device != currentDevice_)
        return Fail("Rendering device %d is not the one started", device);
    modes_ = AvailableDisplayModes();
    if (!HasDisplayMode(modes_, width, height, bits))
        return Fail("No display mode of %d by %d pixels with %d bits", width, height, bits);
    if (!fullScreen_)
    {
        // The program's own window keeps the size the program gave it.
        if (width == screenWidth_ && height == screenHeight_)
            return 0;
        return Fail("The display mode of a window the program owns can't be changed");
    }
    // Triangles still queued belong to the old surface.
    FlushScene();
    if (!fullScreen_->Resize(width, height))
        return Fail("The full-screen window could not be resized");
    // The surface takes its new size at a swap; until then drawing lands in the old buffers.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context_.Present();
    FollowSurfaceSize();
    viewport_[0] = viewport_[1] = 0;
    viewport_[2] = screenWidth_;
    viewport_[3] = screenHeight_;
    return 0;
}

uint32_t GlDevice::GetSystemMemory()
{
    return Saturated(SystemMemoryBytes());
}

uint32_t GlDevice::GetTextureMemory()
{
    const uint64_t reported = context_.IsValid() && currentDevice_ == 0 ? ReadGraphicsMemory().texture : 0;
    return Saturated(reported ? reported : SystemMemoryBytes());
}

uint32_t GlDevice::GetVideoMemory()
{
    const uint64_t reported = context_.IsValid() && currentDevice_ == 0 ? ReadGraphicsMemory().video : 0;
    return Saturated(reported ? reported : SystemMemoryBytes());
}

void GlDevice::SetOverlayState(bool on)
{
    // The scene's held-back triangles go first, so the overlays lie over them.
    if (!on && overlay_)
        FlushScene();
    overlay_ = on;
}

void GlDevice::ResetStage(int32_t value, int32_t stage)
{
    (void)value;
    SetTexture(nullptr, stage);
}

#endif
