#pragma once

#include "AlphaQueue.h"
#include "BitmapHost.h"
#include "DisplayModes.h"
#include "DrawState.h"
#include "EffectTable.h"
#include "FrameClock.h"
#include "FullScreenWindow.h"
#include "GlContext.h"
#include "GlPipeline.h"
#include "InstanceQueue.h"
#include "LightSet.h"
#include "RecordBuffer.h"
#include "ResidentRecords.h"
#include "StreamBuffer.h"
#include "TextRenderer.h"
#include "VertexLayout.h"
#include "driver/qDevice.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The OpenGL device. Its operations are spread over files by concern:
//   GlDevice.cpp         start, shutdown, frames, errors and the log
//   DeviceTransforms.cpp matrices, viewport, projection of points, camera
//   DeviceStates.cpp     render states and the current material
//   DeviceDrawing.cpp    drawing from engine memory and from primitives
//   DeviceLights.cpp     lights
//   DeviceEffects.cpp    effect registration and effects around draws
//   DeviceText.cpp       text over the frame
//   DeviceBitmaps.cpp    bitmaps, textures, the back buffer, texture formats
//   DeviceGame.cpp       the operations only interface 1.281 has
class GlDevice final : public qDevice
{
public:
    GlDevice();
    ~GlDevice() override;

    // GlDevice.cpp
    int32_t GetDeviceCount() override;
    void GetDeviceInfo(int32_t index, DeviceInfo* out) override;
    int32_t GetDefaultDevice() override;
    int32_t Init(WindowHandle window, int32_t device) override;
    void Shutdown() override;
    void BeginScene(int32_t clear) override;
    void EndScene() override;
    void FlushScene() override;
    int32_t GetScreenWidth() override { return screenWidth_; }
    int32_t GetScreenHeight() override { return screenHeight_; }
    int32_t GetFPS() override { return clock_.GetFPS(); }
    int32_t GetFrameTime() override { return clock_.GetFrameTime(); }
    int32_t GetFrameCount() override { return clock_.GetFrameCount(); }
    uint32_t GetPolygonCount() override { return clock_.GetPolygonCount(); }
    uint32_t GetTime() override { return clock_.Now(); }
    const char* GetErrorString() override { return error_.c_str(); }
    void DebugLog(const char* format, ...) override __attribute__((format(printf, 2, 3)));
#if defined(TESK_DRIVER_1_31)
    int32_t Start() override;
    int32_t GetAlphaTriangleCount() override
    {
        return clock_.GetAlphaTriangleCount();
    }
    void DrawText(int32_t x, int32_t y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
#endif

    // DeviceTransforms.cpp
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetWorldMatrix(float out[16]) override;
    void ProjectPoint(float out[4], const float point[3]) override;
    void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    qCamera* GetCamera() override
    {
        return camera_;
    }
    void SetCamera(qCamera* camera) override
    {
        camera_ = camera;
    }
#if defined(TESK_DRIVER_1_281)
    void GetProjectionMatrix(float out[16]) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetDepthRange(float minimum, float maximum) override;
#endif

    // DeviceStates.cpp
    void SetMaterial(qMaterial* material, int32_t flag) override;
    void SetDepthTest(bool on) override;
    void SetLighting(bool on) override;
    void SetDepthWrite(bool on) override;
    void SetBackgroundColor(ARGB color) override;
    int32_t GetStencilBits() override;
    void SetStencilEnable(bool on) override;
    void SetStencilFunc(int32_t compare) override;
    void SetStencilRef(int32_t value) override;
    void SetStencilMask(uint32_t mask) override;
    void SetStencilWriteMask(uint32_t mask) override;
    void SetStencilFail(int32_t operation) override;
    void SetStencilZFail(int32_t operation) override;
    void SetStencilPass(int32_t operation) override;
    void SetAmbientColor(ARGB color) override;
    void GetAmbientColor(ARGB* out) override;
    void SetFogEnable(bool on) override;
    bool GetFogEnable() override;
    void SetFogColor(ARGB color) override;
    void SetFogStart(float distance) override;
    void SetFogEnd(float distance) override;
    void SetTexture(qBitmap* texture, int32_t stage) override;
    void SetAlphaRef(int32_t value) override;
    int32_t GetAlphaRef() override;
    void SetClipping(bool on) override;
    bool GetClipping() override;
#if defined(TESK_DRIVER_1_31)
    void SetFillMode(int32_t mode) override;
#else
    void SetAlphaBlend(bool on) override;
#endif

    // DeviceDrawing.cpp
    void DrawIndexed(int32_t primitiveType, const void* vertices, int32_t vertexCount, const VertexFormat* format,
                     const uint16_t* indices, int32_t indexCount, qMaterial* material) override;
#if defined(TESK_DRIVER_1_31)
    void CreatePrimitive(qPrimitive** out) override;
    void DrawPrimitive(qPrimitive* primitive) override;
#else
    void DrawPrimitive(const MeshPrimitive* primitive) override;
#endif

    // DeviceBitmaps.cpp
    void CreateBitmap(qBitmap** out) override;
    void CreateTexture(qBitmap** out) override;
    qBitmap* GetBackBuffer() override;
    bool SupportsTextureFormat(int32_t format) override;

    // DeviceLights.cpp
    void CreateLight(qLight** out) override;
    int32_t GetMaxLights() override;

    // DeviceEffects.cpp
    int32_t RegisterEffect(EffectFactory factory, const char* name) override;
#if defined(TESK_DRIVER_1_31)
    int32_t UnregisterEffect(const char* name) override;
    void SetEffectParam(const char* effect, int32_t index, const char* text) override;
#endif

#if defined(TESK_DRIVER_1_281)
    // DeviceGame.cpp
    int32_t GetCurrentDevice() override
    {
        return currentDevice_;
    }
    int32_t GetModeCount(int32_t device) override;
    void GetModeInfo(int32_t device, int32_t mode, ModeInfo* out) override;
    bool SupportsAutoDetect() override;
    int32_t CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device) override;
    uint32_t GetSystemMemory() override;
    uint32_t GetTextureMemory() override;
    uint32_t GetVideoMemory() override;
    int32_t SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device) override;
    void ResetFrameTimer() override
    {
        clock_.Reset();
    }
    void DrawStreams(const StreamPrimitive* primitive) override;
    void ResetStage(int32_t value, int32_t stage) override;
    void SetOverlayState(bool on) override;
    bool GetOverlayState() override
    {
        return overlay_;
    }
    WindowHandle GetWindowHandle() override
    {
        return context_.GetWindow();
    }
#endif

private:
    // A draw as it reaches the device, from whichever operation.
    struct Draw
    {
        int32_t type = 0;
        const uint8_t* vertices = nullptr;
        int32_t vertexCount = 0;
        const VertexFormat* format = nullptr;
        const uint16_t* indices = nullptr;
        int32_t indexCount = 0;
        const qMaterial* material = nullptr;
        bool indicesChecked = false; // every index is known to name a vertex
        // The arrays are copied for this draw (not kept by the driver), so the triangles that
        // can't show may be left out.
        bool streamed = false;
    };

    // GlDevice.cpp
    int32_t Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ReleaseGl();
    void FollowSurfaceSize();

    // While 2D overlays draw (the overlay switch off), draws go out at once and in order,
    // over everything drawn before them.
    bool DrawingOverlay() const
    {
#if defined(TESK_DRIVER_1_281)
        return !overlay_;
#else
        return false;
#endif
    }

    // DeviceStates.cpp: the state a draw with this material gets.
    void MakeDrawState(DrawState* state, const qMaterial* material, bool preTransformed) const;

    // DeviceDrawing.cpp
    // Draws the caller's arrays under the current states, with no effect.
    void DrawArrays(int32_t primitiveType, const void* vertices, int32_t vertexCount, const VertexFormat* format,
                    const uint16_t* indices, int32_t indexCount, const qMaterial* material);
    bool CheckDraw(const Draw& draw);
    // Issues the draw at once, or queues its triangles when it blends. The bind callback
    // makes the vertices (and indices) current and returns the vertex base offset.
    // Resident geometry's opaque draws may be held back to go out instanced.
    template <class BindBuffers> void Submit(const Draw& draw, BindBuffers bind, ResidentGeometry* resident = nullptr);
    // The draw with the triangles left out that can't show a pixel (its indices then in
    // culledCorners_); false when none of them can.
    bool CullTriangles(const Draw& draw, const DrawState& state, bool queued, Draw* kept);
    void CountPrimitives(int32_t type, int32_t corners);

    // DeviceEffects.cpp: draws a copy of the caller's arrays between the effect's Apply
    // and Restore, so the effect may change the copy and the caller's arrays stay as they are.
    void DrawArraysWithEffect(qShader* effect, int32_t primitiveType, const void* vertices, int32_t vertexCount,
                              const VertexFormat* format, const uint16_t* indices, int32_t indexCount,
                              qMaterial* material);

    // DeviceText.cpp: draws the text queued this frame over everything else.
    void DrawQueuedText();

    GlContext context_;
    GlPipeline pipeline_;
    StreamBuffer vertexStream_;
    StreamBuffer indexStream_;
    AlphaQueue alphaQueue_;
    FrameClock clock_;
    StreamVertexArrays streamArrays_;
    RecordBuffer records_;
    InstanceQueue instances_{pipeline_, records_, vertexStream_};
    unsigned vertexArray_ = 0; // for text, which sets its own attributes
    unsigned texturesDeletedSeen_ = 0;
    // Shared with the bitmaps made here, which may outlive the device.
    std::shared_ptr<BitmapHost> bitmapHost_ = std::make_shared<BitmapHost>();
    std::string error_;
    std::FILE* log_ = nullptr;
    bool warnedBadDraw_ = false;
    std::vector<uint16_t> culledCorners_; // the corners of a draw's triangles that can show
    int32_t currentDevice_ = -1;

    // Surface and transforms.
    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    int32_t viewport_[4] = {0, 0, 0, 0};
    float depthMin_ = 0.0f;
    float depthMax_ = 1.0f;
    float world_[16];
    float view_[16];
    float projection_[16];
    qCamera* camera_ = nullptr;

    // Render states.
    qMaterial currentMaterial_;
    qBitmap* stageTextures_[2] = {nullptr, nullptr};
    ARGB background_ = 0xFF000000;
    bool depthTest_ = true;
    bool depthWrite_ = true;
    bool lighting_ = true;
    bool clipping_ = true;
    bool alphaBlend_ = true;
    int32_t fillMode_ = 3;
    int32_t alphaRef_ = 0;
    ARGB ambient_ = 0;
    bool fog_ = false;
    ARGB fogColor_ = 0xFFFFFFFF;
    float fogStart_ = 0.0f;
    float fogEnd_ = 1.0f;
    StencilState stencil_;
    bool overlay_ = true;
#if defined(TESK_DRIVER_1_281)
    // The window of a full-screen start; it goes after the context made on it.
    std::unique_ptr<FullScreenWindow> fullScreen_;
    // The display modes as last listed.
    std::vector<DisplayMode> modes_;
#endif

#if defined(TESK_DRIVER_1_281)
    // The driver's copies of engine-side records that keep their arrays.
    ResidentRecords residentRecords_{bitmapHost_};
#endif

    // Statistics of the frame being drawn.
    uint32_t frameNumber_ = 0;
    uint32_t framePolygons_ = 0;
    int32_t frameAlphaTriangles_ = 0;

    // Lights switched on; shared with the lights, which may outlive the device.
    std::shared_ptr<LightSet> lights_ = std::make_shared<LightSet>();

    // Registered effects and the effect of each material drawn.
    EffectTable effects_;
#if defined(TESK_DRIVER_1_31)
    // Holds copies of DrawIndexed arrays for effects, which work on primitives.
    qPrimitive* effectScratch_ = nullptr;
#endif

    // Text of DrawText, and whether the font was looked for.
    TextRenderer text_;
    bool fontTried_ = false;
};
