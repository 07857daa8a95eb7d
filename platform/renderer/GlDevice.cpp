/*
 * Brings the OpenGL device up and down and runs its frames. Init makes the context first, then the
 * shaders and streams that live on it; ReleaseGl undoes this for Shutdown and for an Init whose
 * shaders fail. During a scene, draws may wait in the instance and alpha queues until FlushScene
 * sends them out, and EndScene flushes, adds the text and presents. The scene calls return at once
 * when there is no valid context.
 */
#include "GlDevice.h"

#include "RowMatrix.h"

#include <cstdarg>
#include <cstring>
#include <epoxy/gl.h>

namespace
{
// The position is the device number. Init forces software rendering for number 1, so this order
// and that test must agree, and kDeviceCount must match the length.
const char* const kDeviceNames[] = {"OpenGL", "Software Rendering"};
constexpr int32_t kDeviceCount = 2;
// Stream storage starts small and grows to what the frames use, up to the larger figure.
constexpr size_t kVertexStreamBytes = 1u << 20, kLargestVertexStream = 8u << 20;
// 256u << 10 is 262,144 bytes, room for 131,072 indices of 16 bits; the limit is eight times that.
constexpr size_t kIndexStreamBytes = 256u << 10, kLargestIndexStream = 2u << 20;
constexpr size_t kRecordStreamBytes = 256u << 10, kLargestRecordStream = 4u << 20;
} // namespace

GlDevice::GlDevice()
{
    // Pixels of the frame are read or written where the held draws have gone out.
    bitmapHost_->SetBeforeFrameAccess([this] { instances_.Flush(); });
    RowMatrix::Identity(world_);
    RowMatrix::Identity(view_);
    RowMatrix::Identity(projection_);
}

GlDevice::~GlDevice()
{
    Shutdown();
    // The callback captures this, and bitmaps sharing the host may outlive the device, so it is
    // dropped before the members go.
    bitmapHost_->SetBeforeFrameAccess(nullptr);
#if defined(TESK_DRIVER_1_31)
    if (effectScratch_)
        effectScratch_->Release();
#endif
    if (log_)
        std::fclose(log_);
}

int32_t GlDevice::GetDeviceCount()
{
    return kDeviceCount;
}

void GlDevice::GetDeviceInfo(int32_t index, DeviceInfo* out)
{
    if (!out)
        return;
    // Zeroed before the index is checked, so a number out of range yields an empty name and usable
    // 0.
    std::memset(out, 0, sizeof(*out));
    if (index < 0 || index >= kDeviceCount)
        return;
    std::snprintf(out->name, sizeof(out->name), "%s", kDeviceNames[index]);
    out->usable = 1;
}

int32_t GlDevice::GetDefaultDevice()
{
    return 0;
}

// Formats into a fixed buffer, cutting the text at 1023 characters, and replaces error_ only
// afterwards. The constant -1 lets a caller return the result directly.
int32_t GlDevice::Fail(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    error_ = text;
    return -1;
}

int32_t GlDevice::Init(WindowHandle window, int32_t device)
{
    // Whatever an earlier Init made goes first, so a failed call leaves no older context running.
    Shutdown();
    if (device == -1)
        device = GetDefaultDevice();
    if (device < 0 || device >= kDeviceCount)
        return Fail("No rendering device %d", device);
    if (!context_.Create(window, device == 1))
        return Fail("%s", context_.GetError().c_str());
    // In a core context the element buffer binding is part of the vertex array, so one is bound
    // before the index stream is made.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    if (!pipeline_.Create())
    {
        // The message is copied into error_ before ReleaseGl destroys the pipeline that supplied
        // it.
        Fail("Can't build the shaders: %s", pipeline_.GetError().c_str());
        ReleaseGl();
        return -1;
    }
    vertexStream_.Create(GL_ARRAY_BUFFER, kVertexStreamBytes, kLargestVertexStream);
    indexStream_.Create(GL_ELEMENT_ARRAY_BUFFER, kIndexStreamBytes, kLargestIndexStream);
    streamArrays_.Create(&vertexStream_, &indexStream_);
    records_.Create(kRecordStreamBytes, kLargestRecordStream);
    currentDevice_ = device;
    context_.GetSurfaceSize(&screenWidth_, &screenHeight_);
    bitmapHost_->ContextMade(screenWidth_, screenHeight_);
    viewport_[0] = viewport_[1] = 0;
    viewport_[2] = screenWidth_;
    viewport_[3] = screenHeight_;
    error_.clear();
    return 0;
}

// Held draws are dropped here, not drawn. It also runs when no context exists, as in the first
// Init, so GL deletions are confined to a valid context while the forgetting below happens either
// way.
void GlDevice::ReleaseGl()
{
    instances_.Clear();
#if defined(TESK_DRIVER_1_281)
    residentRecords_.Clear();
#endif
    alphaQueue_.Clear();
    if (context_.IsValid())
    {
        text_.Destroy();
        pipeline_.Destroy();
        streamArrays_.Destroy();
        records_.Destroy();
        vertexStream_.Destroy();
        indexStream_.Destroy();
        if (vertexArray_)
            glDeleteVertexArrays(1, &vertexArray_);
    }
    vertexArray_ = 0;
    streamArrays_.Forget();
    // Objects made on this context (bitmaps, primitives) learn that theirs went with it.
    bitmapHost_->ContextLost();
    context_.Destroy();
}

void GlDevice::Shutdown()
{
    // Effects may hold textures; they go while the context they were drawn on still exists.
    effects_.DestroyEffects();
    ReleaseGl();
#if defined(TESK_DRIVER_1_281)
    fullScreen_.reset(); // after the context made on it
#endif
    currentDevice_ = -1;
}

#if defined(TESK_DRIVER_1_31)
int32_t GlDevice::Start()
{
    return context_.IsValid() ? 0 : -1;
}
#endif

// Compares with the old size before replacing it. When 800 by 600 becomes 1024 by 768, a viewport
// of 0, 0, 800, 600 grows along, while one of 0, 0, 400, 600 stays as set.
void GlDevice::FollowSurfaceSize()
{
    int32_t width = 0, height = 0;
    context_.GetSurfaceSize(&width, &height);
    if (width == screenWidth_ && height == screenHeight_)
        return;
    // A viewport that covered the whole surface keeps covering it.
    if (viewport_[0] == 0 && viewport_[1] == 0 && viewport_[2] == screenWidth_ && viewport_[3] == screenHeight_)
    {
        viewport_[2] = width;
        viewport_[3] = height;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    bitmapHost_->SetSurfaceSize(width, height);
}

void GlDevice::BeginScene(int32_t clear)
{
    if (!context_.IsValid())
        return;
    // Whatever a scene left held goes into it, before the new one begins.
    instances_.Flush();
    ++frameNumber_;
#if defined(TESK_DRIVER_1_281)
    if (frameNumber_ % 64 == 0)
        residentRecords_.Trim(frameNumber_);
#endif
    FollowSurfaceSize();
    bitmapHost_->BeginFrame();
    clock_.BeginFrame();
    text_.Clear();
    framePolygons_ = 0;
    frameAlphaTriangles_ = 0;
    if (!clear)
        return;
    // Clearing obeys the write masks, so open them all.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is packed as ARGB: 0xFF336699 gives red 51/255 = 0.2, green 0.4, blue 0.6 and
    // alpha 1.
    glClearColor(
        static_cast<float>((background_ >> 16) & 0xFF) / 255.0f, static_cast<float>((background_ >> 8) & 0xFF) / 255.0f,
        static_cast<float>(background_ & 0xFF) / 255.0f, static_cast<float>((background_ >> 24) & 0xFF) / 255.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The masks were opened without the pipeline knowing. If it still remembered depth writes as
    // off, the next draw wanting them off would skip the call and write depth.
    pipeline_.Invalidate();
}

void GlDevice::FlushScene()
{
    if (!context_.IsValid())
        return;
    // Instances go first because they hold opaque draws, whose depth the blended triangles are
    // then tested against.
    instances_.Flush();
    const int32_t drawn = alphaQueue_.Flush(pipeline_, vertexStream_, streamArrays_, records_);
    frameAlphaTriangles_ += drawn;
    framePolygons_ += static_cast<uint32_t>(drawn);
}

void GlDevice::EndScene()
{
    if (!context_.IsValid())
        return;
    // The flush comes before the text, so that the text lies on top, and before the clock takes
    // the counts, since it adds the blended triangles to them.
    FlushScene();
    DrawQueuedText();
    clock_.EndFrame(framePolygons_, frameAlphaTriangles_);
    bitmapHost_->EndFrame();
    context_.Present();
    vertexStream_.EndFrame();
    indexStream_.EndFrame();
    records_.EndFrame();
}

void GlDevice::DebugLog(const char* format, ...)
{
    // Opened by the first call, which empties an older log; if opening fails, the next call tries
    // again.
    if (!log_)
        log_ = std::fopen("renderer.log", "w");
    if (!log_ || !format)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log_, format, arguments);
    va_end(arguments);
    std::fputc('\n', log_);
    // Flushed line by line, so the last message is in the file even if the program then crashes.
    std::fflush(log_);
}
