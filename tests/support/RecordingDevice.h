#pragma once

// A device for tests of engine code: it implements this build's driver interface in
// memory, records every call in `log`, answers queries from fields the test sets, and
// keeps what it was given (matrices, states, drawn arrays, log lines) for inspection.

#include "driver/qDevice.h"
#include "support/CallLog.h"
#include "support/RecordingObjects.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

//! A picture that qBitmap::Load finds by its path.
struct PictureFile
{
    int32_t width = 1;
    int32_t height = 1;
    int32_t format = kFormatRGB24; //!< the file's own format (Load with format 0 keeps it)
    bool hasAlpha = false;
};

//! Vertex and index arrays the device was asked to draw, copied at the call.
struct DrawnArrays
{
    std::string operation; //!< "DrawIndexed", "DrawPrimitive" or "DrawStreams"
    int32_t type = 0;
    int32_t vertexCount = 0;
    VertexFormat format;
    std::vector<uint8_t> vertices; //!< vertexCount × format.stride bytes (not for streams)
    std::vector<uint16_t> indices;
    qMaterial* material = nullptr;

    //! Vertex i read as the given record type.
    template <class Vertex> Vertex VertexAt(int i) const
    {
        Vertex v;
        std::memcpy(&v, vertices.data() + static_cast<size_t>(i) * format.stride, sizeof(Vertex));
        return v;
    }
};

class RecordingDevice : public qDevice
{
public:
    RecordingDevice();
    ~RecordingDevice() override;

    // ---- what the device answers (set by the test) ----
    int32_t screenWidth = 640, screenHeight = 480;
    int32_t frameTime = 0;  //!< GetFrameTime, ms
    int32_t frameCount = 1; //!< GetFrameCount
    uint32_t time = 1000;   //!< GetTime, ms
    int32_t fps = 60;
    int32_t stencilBits = 8;
    int32_t maxLights = 8;
    uint32_t polygonCount = 0;
    int32_t alphaTriangleCount = 0;
    std::vector<DeviceInfo> devices; //!< GetDeviceCount / GetDeviceInfo ("OpenGL", "Software Rendering")
    int32_t defaultDevice = 0;
    int32_t initStatus = 0;     //!< Init (and CreateFullScreen)
    int32_t registerStatus = 0; //!< RegisterEffect / UnregisterEffect
    std::string errorText;      //!< GetErrorString
    std::vector<int32_t> supportedFormats{1, 2, 3, 4, 5, 8, 10, 18, 19, 20, 22};
    int32_t backBufferFormat = kFormatARGB32;
    std::map<std::string, PictureFile> files; //!< what qBitmap::Load can read
    //! Asked for a path that files does not hold: true, with the picture, when it is there.
    bool (*findPicture)(const std::string& path, PictureFile* out) = nullptr;
    //! Pixels that qBitmap::Load gives a file of files when it keeps the file's format (rows
    //! top first); a file without an entry loads as all zero.
    std::map<std::string, std::vector<uint8_t>> filePixels;
#if defined(TESK_DRIVER_1_281)
    std::vector<ModeInfo> modes; //!< every device's modes (640x480, 800x600, 1024x768 at 16 and 32 bits)
    uint32_t systemMemory = 256u << 20, textureMemory = 64u << 20, videoMemory = 64u << 20;
    bool autoDetect = true;
    WindowHandle window = 0; //!< GetWindowHandle; Init stores the host's window here
#endif

    // ---- what the device was given (read by the test) ----
    CallLog log;
    std::vector<std::string> debugLines; //!< DebugLog, formatted
    std::vector<std::string> drawnTexts; //!< DrawText, formatted
    std::vector<DrawnArrays> draws;
    std::vector<std::pair<std::string, EffectFactory>> effects; //!< registered, in order
    float world[16], view[16], projection[16];
    qMaterial* material = nullptr;
    qCamera* camera = nullptr;
    bool depthTest = true, lighting = true, depthWrite = true, clipping = true;
    bool fogEnable = false, stencilEnable = false;
    ARGB ambient = 0, background = 0, fogColor = 0;
    float fogStart = 0, fogEnd = 0;
    int32_t alphaRef = 0;
    int32_t viewportX = 0, viewportY = 0;
    int32_t viewportWidth = -1, viewportHeight = -1; //!< -1: the screen's size
    int32_t currentDevice = -1;
    qBitmap* textures[2] = {nullptr, nullptr};
#if defined(TESK_DRIVER_1_31)
    int32_t fillMode = 3;
#else
    bool alphaBlend = false, overlayState = true;
    float depthMin = 0, depthMax = 1;
#endif

    // Everything the device made, alive until the device goes (released or not).
    std::vector<std::unique_ptr<RecordingBitmap>> bitmaps;
    std::vector<std::unique_ptr<RecordingLight>> lights;
#if defined(TESK_DRIVER_1_31)
    std::vector<std::unique_ptr<RecordingPrimitive>> primitives;
#endif

    // ---- conveniences ----
    //! Moves on one frame: frame number + 1, frame time ms, clock + ms.
    void NextFrame(int32_t ms);
    //! The factory registered under the name, or null.
    EffectFactory Effect(const std::string& name) const;
    //! The first bitmap with this name (or label), or null.
    RecordingBitmap* FindBitmap(const std::string& name) const;
    //! A texture made and loaded (or created) directly, without a recorded call; the test
    //! holds its one reference.
    RecordingBitmap* MakeTexture(const std::string& name, int32_t width, int32_t height, int32_t format,
                                 bool mipMaps = true);
#if defined(TESK_DRIVER_1_31)
    //! A primitive made and filled directly, without recorded calls.
    RecordingPrimitive* MakePrimitive(int32_t type, const VertexFormat& format, const void* vertices,
                                      int32_t vertexCount, qMaterial* material = nullptr);
#endif
    //! The registered names in order.
    std::vector<std::string> EffectNames() const;

    // ---- qDevice ----
    int32_t GetDeviceCount() override;
    void GetDeviceInfo(int32_t index, DeviceInfo* out) override;
    int32_t GetDefaultDevice() override;
#if defined(TESK_DRIVER_1_281)
    int32_t GetCurrentDevice() override;
    int32_t GetModeCount(int32_t device) override;
    void GetModeInfo(int32_t device, int32_t mode, ModeInfo* out) override;
    bool SupportsAutoDetect() override;
    int32_t CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device) override;
#endif
    int32_t Init(WindowHandle window, int32_t device) override;
    void Shutdown() override;
#if defined(TESK_DRIVER_1_281)
    uint32_t GetSystemMemory() override;
    uint32_t GetTextureMemory() override;
    uint32_t GetVideoMemory() override;
#endif
    void BeginScene(int32_t clear) override;
    void EndScene() override;
    void FlushScene() override;
#if defined(TESK_DRIVER_1_281)
    int32_t SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device) override;
    void ResetFrameTimer() override;
#endif
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    void GetWorldMatrix(float out[16]) override;
#if defined(TESK_DRIVER_1_281)
    void GetProjectionMatrix(float out[16]) override;
#endif
    void ProjectPoint(float out[4], const float point[3]) override;
    void SetMaterial(qMaterial* material, int32_t flag) override;
    qCamera* GetCamera() override;
    void SetCamera(qCamera* camera) override;
    void SetDepthTest(bool on) override;
    void SetLighting(bool on) override;
#if defined(TESK_DRIVER_1_281)
    void SetAlphaBlend(bool on) override;
#endif
    void SetDepthWrite(bool on) override;
#if defined(TESK_DRIVER_1_281)
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
#endif
    void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override;
    void SetBackgroundColor(ARGB color) override;
#if defined(TESK_DRIVER_1_281)
    void SetDepthRange(float minimum, float maximum) override;
#endif
#if defined(TESK_DRIVER_1_31)
    void SetFillMode(int32_t mode) override;
    int32_t Start() override;
#endif
    int32_t GetStencilBits() override;
    void SetStencilEnable(bool on) override;
    void SetStencilFunc(int32_t compare) override;
    void SetStencilRef(int32_t value) override;
    void SetStencilMask(uint32_t mask) override;
    void SetStencilWriteMask(uint32_t mask) override;
    void SetStencilFail(int32_t operation) override;
    void SetStencilZFail(int32_t operation) override;
    void SetStencilPass(int32_t operation) override;
    void CreateLight(qLight** out) override;
    int32_t GetMaxLights() override;
    void SetAmbientColor(ARGB color) override;
    void GetAmbientColor(ARGB* out) override;
    void SetFogEnable(bool on) override;
    bool GetFogEnable() override;
    void SetFogColor(ARGB color) override;
    void SetFogStart(float distance) override;
    void SetFogEnd(float distance) override;
#if defined(TESK_DRIVER_1_31)
    void CreatePrimitive(qPrimitive** out) override;
    void DrawPrimitive(qPrimitive* primitive) override;
#else
    void DrawPrimitive(const MeshPrimitive* primitive) override;
#endif
    void DrawIndexed(int32_t primitiveType, const void* vertices, int32_t vertexCount, const VertexFormat* format,
                     const uint16_t* indices, int32_t indexCount, qMaterial* material) override;
#if defined(TESK_DRIVER_1_281)
    void DrawStreams(const StreamPrimitive* primitive) override;
#endif
    void CreateBitmap(qBitmap** out) override;
    void CreateTexture(qBitmap** out) override;
    void SetTexture(qBitmap* texture, int32_t stage) override;
#if defined(TESK_DRIVER_1_281)
    void ResetStage(int32_t value, int32_t stage) override;
    void SetOverlayState(bool on) override;
    bool GetOverlayState() override;
#endif
    void SetAlphaRef(int32_t value) override;
    int32_t GetAlphaRef() override;
    bool SupportsTextureFormat(int32_t format) override;
    int32_t RegisterEffect(EffectFactory factory, const char* name) override;
#if defined(TESK_DRIVER_1_31)
    int32_t UnregisterEffect(const char* name) override;
    void SetEffectParam(const char* effect, int32_t index, const char* text) override;
#endif
    int32_t GetScreenWidth() override;
    int32_t GetScreenHeight() override;
    int32_t GetFPS() override;
    int32_t GetFrameTime() override;
    int32_t GetFrameCount() override;
    uint32_t GetPolygonCount() override;
#if defined(TESK_DRIVER_1_31)
    int32_t GetAlphaTriangleCount() override;
#endif
    qBitmap* GetBackBuffer() override;
    void SetClipping(bool on) override;
    bool GetClipping() override;
#if defined(TESK_DRIVER_1_31)
    void DrawText(int32_t x, int32_t y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
#endif
    uint32_t GetTime() override;
#if defined(TESK_DRIVER_1_281)
    WindowHandle GetWindowHandle() override;
#endif
    const char* GetErrorString() override;
    void DebugLog(const char* format, ...) override __attribute__((format(printf, 2, 3)));

private:
    template <class... Args> void Record(const char* operation, const Args&... args)
    {
        log.Add("", operation, ArgList(args...));
    }
    RecordingBitmap* NewBitmap(bool texture);
    RecordingBitmap* backBuffer = nullptr;
};
