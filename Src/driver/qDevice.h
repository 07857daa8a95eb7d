#pragma once

// The renderer device: the one object through which the engine draws. Its operations are
// the interface this build speaks (1.31 for the editor, 1.281 for the game and the
// configuration tool); DriverApi.h selects it.

#include "driver/DriverApi.h"
#include "driver/MeshPrimitive.h"
#include "driver/TextureFormat.h"
#include "driver/VertexFormat.h"
#include "driver/qBitmap.h"
#include "driver/qLight.h"
#include "driver/qMaterial.h"
#include "driver/qPrimitive.h"
#include "driver/qShader.h"

#include <cstdint>

//! One rendering device as qDevice::GetDeviceInfo describes it.
struct DeviceInfo
{
    char name[256];
    uint8_t usable; //!< non-zero when the device can be used
};

#if defined(TESK_DRIVER_1_281)
//! One display mode as qDevice::GetModeInfo describes it.
struct ModeInfo
{
    char text[256];
    int32_t width;
    int32_t height;
    int32_t bits; //!< bits per pixel
};
#endif

//! The device made by CreateDevice and destroyed by DestroyDevice; owns the back buffer, the
//! render states, the current matrices and camera, the registered effects and the frame
//! statistics. Matrices are 16 floats, row by row, for row vectors. Colours are ARGB words.
//! Statuses are >= 0 on success; GetErrorString explains a failure. Objects made by the
//! Create operations belong to the caller until their own Release. Texts returned belong
//! to the device.
class TESK_DRIVER_API qDevice
{
public:
    //! Number of rendering devices.
    virtual int32_t GetDeviceCount() = 0;
    //! Describes device index.
    virtual void GetDeviceInfo(int32_t index, DeviceInfo* out) = 0;
    //! Index of the default device.
    virtual int32_t GetDefaultDevice() = 0;
#if defined(TESK_DRIVER_1_281)
    //! Index of the device Init or CreateFullScreen chose.
    virtual int32_t GetCurrentDevice() = 0;
    //! Number of display modes of a device.
    virtual int32_t GetModeCount(int32_t device) = 0;
    //! Describes one display mode of a device.
    virtual void GetModeInfo(int32_t device, int32_t mode, ModeInfo* out) = 0;
    //! Whether the game may detect its settings on a first run.
    virtual bool SupportsAutoDetect() = 0;
    //! Full-screen start in a window the driver makes and owns (GetWindowHandle).
    virtual int32_t CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device) = 0;
#endif
    //! Windowed start on the host's window; device -1 selects the default.
    virtual int32_t Init(WindowHandle window, int32_t device) = 0;
    //! Releases the rendering state; the last call before the driver is unbound.
    virtual void Shutdown() = 0;
#if defined(TESK_DRIVER_1_281)
    //! Bytes of system memory (saturated at 0xFFFFFFFF).
    virtual uint32_t GetSystemMemory() = 0;
    //! Bytes of texture memory (saturated at 0xFFFFFFFF).
    virtual uint32_t GetTextureMemory() = 0;
    //! Bytes of video memory (saturated at 0xFFFFFFFF).
    virtual uint32_t GetVideoMemory() = 0;
#endif
    //! Starts a frame; a non-zero flag clears the back buffer to the background colour.
    virtual void BeginScene(int32_t clear) = 0;
    //! Ends the frame and shows it.
    virtual void EndScene() = 0;
    //! Draws everything queued so far (alpha-blended triangles among it).
    virtual void FlushScene() = 0;
#if defined(TESK_DRIVER_1_281)
    //! Switches the display mode; bitmaps made for the old mode must be made again.
    virtual int32_t SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device) = 0;
    //! Restarts the frame timing (the next frame time does not count the pause).
    virtual void ResetFrameTimer() = 0;
#endif
    //! World matrix of the following draws.
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    //! View matrix (the inverse of the camera's world matrix).
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    //! Projection matrix (depth 0 at the near plane, 1 at the far plane).
    virtual void SetProjectionMatrix(const float matrix[16]) = 0;
    //! The matrix last set by SetWorldMatrix.
    virtual void GetWorldMatrix(float out[16]) = 0;
#if defined(TESK_DRIVER_1_281)
    //! The matrix last set by SetProjectionMatrix.
    virtual void GetProjectionMatrix(float out[16]) = 0;
#endif
    //! The point under the current world, view and projection matrices: x, y in pixels of
    //! the viewport, depth 0 (near) .. 1 (far), and the reciprocal of the clip-space w.
    virtual void ProjectPoint(float out[4], const float point[3]) = 0;
    //! Makes the material current for the following draws (textures, blending, effect), or
    //! clears it with null; flag 1 when clearing before textures are released.
    virtual void SetMaterial(qMaterial* material, int32_t flag) = 0;
    //! The camera last passed to SetCamera.
    virtual qCamera* GetCamera() = 0;
    //! The current camera; the device keeps the pointer and never reads it.
    virtual void SetCamera(qCamera* camera) = 0;
    //! Depth comparison on or off.
    virtual void SetDepthTest(bool on) = 0;
    //! Lighting on or off.
    virtual void SetLighting(bool on) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Alpha blending of the following draws on or off.
    virtual void SetAlphaBlend(bool on) = 0;
#endif
    //! Depth writes on or off.
    virtual void SetDepthWrite(bool on) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Confines 3D drawing to a rectangle of the screen, in pixels.
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
#endif
    //! The 3D viewport in pixels (the whole screen unless SetViewport confined it).
    virtual void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = 0;
    //! The colour BeginScene clears to.
    virtual void SetBackgroundColor(ARGB color) = 0;
#if defined(TESK_DRIVER_1_281)
    //! The depth range of the viewport within 0..1.
    virtual void SetDepthRange(float minimum, float maximum) = 0;
#endif
#if defined(TESK_DRIVER_1_31)
    //! 2 wireframe, 3 solid.
    virtual void SetFillMode(int32_t mode) = 0;
    //! Called once right after a successful Init; its result means nothing.
    virtual int32_t Start() = 0;
#endif
    //! Bits of the stencil buffer.
    virtual int32_t GetStencilBits() = 0;
    //! Stencil test and writes on or off.
    virtual void SetStencilEnable(bool on) = 0;
    //! Compare code: 8 always, 4 less-or-equal.
    virtual void SetStencilFunc(int32_t compare) = 0;
    //! Stencil reference value.
    virtual void SetStencilRef(int32_t value) = 0;
    //! Mask of the stencil comparison.
    virtual void SetStencilMask(uint32_t mask) = 0;
    //! Mask of stencil writes.
    virtual void SetStencilWriteMask(uint32_t mask) = 0;
    //! Stencil operations: 1 keep, 4 increment and saturate, 5 decrement and saturate.
    virtual void SetStencilFail(int32_t operation) = 0;
    //! Operation where the stencil test passes and the depth test fails.
    virtual void SetStencilZFail(int32_t operation) = 0;
    //! Operation where both tests pass.
    virtual void SetStencilPass(int32_t operation) = 0;
    //! Writes a new light (never null); its GetErrorString is null when it was made well.
    virtual void CreateLight(qLight** out) = 0;
    //! Lights that can be on at once.
    virtual int32_t GetMaxLights() = 0;
    //! Ambient light colour.
    virtual void SetAmbientColor(ARGB color) = 0;
    //! The colour last set.
    virtual void GetAmbientColor(ARGB* out) = 0;
    //! Distance fog of the following draws on or off.
    virtual void SetFogEnable(bool on) = 0;
    //! The switch last set.
    virtual bool GetFogEnable() = 0;
    //! Fog colour.
    virtual void SetFogColor(ARGB color) = 0;
    //! View distance where fog begins.
    virtual void SetFogStart(float distance) = 0;
    //! View distance of full fog.
    virtual void SetFogEnd(float distance) = 0;
#if defined(TESK_DRIVER_1_31)
    //! Writes a new, empty primitive (never null).
    virtual void CreatePrimitive(qPrimitive** out) = 0;
    //! Draws it with its material under the current states.
    virtual void DrawPrimitive(qPrimitive* primitive) = 0;
#else
    //! Draws the engine-side record with its material under the current states.
    virtual void DrawPrimitive(const MeshPrimitive* primitive) = 0;
#endif
    //! Draws vertices from engine memory with the material (null: the current states); with
    //! null indices and count 0 the vertices are drawn in order.
    virtual void DrawIndexed(int32_t primitiveType, const void* vertices, int32_t vertexCount,
                             const VertexFormat* format, const uint16_t* indices, int32_t indexCount,
                             qMaterial* material) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Draws indexed triangles from the separate arrays of the record's VertexStreams.
    virtual void DrawStreams(const StreamPrimitive* primitive) = 0;
#endif
    //! Writes a new, empty off-screen image (never null).
    virtual void CreateBitmap(qBitmap** out) = 0;
    //! Writes a new, empty texture (never null).
    virtual void CreateTexture(qBitmap** out) = 0;
    //! Binds a texture to a stage (0 or 1); null unbinds it.
    virtual void SetTexture(qBitmap* texture, int32_t stage) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Returns a texture stage to its defaults, releasing its binding (value 0).
    virtual void ResetStage(int32_t value, int32_t stage) = 0;
    //! The switch 2D overlays turn off before they draw and on again after.
    virtual void SetOverlayState(bool on) = 0;
    //! The switch last set.
    virtual bool GetOverlayState() = 0;
#endif
    //! Alpha-test reference, 0..255.
    virtual void SetAlphaRef(int32_t value) = 0;
    //! The value last set.
    virtual int32_t GetAlphaRef() = 0;
    //! Whether textures of the format can be made.
    virtual bool SupportsTextureFormat(int32_t format) = 0;
    //! Materials that ask for the effect name get objects from the factory.
    virtual int32_t RegisterEffect(EffectFactory factory, const char* name) = 0;
#if defined(TESK_DRIVER_1_31)
    //! Forgets the factory of the name.
    virtual int32_t UnregisterEffect(const char* name) = 0;
    //! Sets parameter index of an effect the driver provides itself.
    virtual void SetEffectParam(const char* effect, int32_t index, const char* text) = 0;
#endif
    //! Size of the drawing surface in pixels.
    virtual int32_t GetScreenWidth() = 0;
    //! Height of the drawing surface in pixels.
    virtual int32_t GetScreenHeight() = 0;
    //! Frames per second, for display.
    virtual int32_t GetFPS() = 0;
    //! Milliseconds the last frame took.
    virtual int32_t GetFrameTime() = 0;
    //! Number of the current frame; changes once per frame.
    virtual int32_t GetFrameCount() = 0;
    //! Polygons drawn in the last frame.
    virtual uint32_t GetPolygonCount() = 0;
#if defined(TESK_DRIVER_1_31)
    //! Alpha-blended triangles drawn in the last frame.
    virtual int32_t GetAlphaTriangleCount() = 0;
#endif
    //! The back buffer as a bitmap the device keeps (do not Release it); its size is the screen's.
    virtual qBitmap* GetBackBuffer() = 0;
    //! Off while drawing geometry that lies wholly inside the view.
    virtual void SetClipping(bool on) = 0;
    //! The switch last set.
    virtual bool GetClipping() = 0;
#if defined(TESK_DRIVER_1_31)
    //! Draws formatted text at pixel (x, y) of the frame.
    virtual void DrawText(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5))) = 0;
#endif
    //! A millisecond clock.
    virtual uint32_t GetTime() = 0;
#if defined(TESK_DRIVER_1_281)
    //! The window the device renders into (the one CreateFullScreen made).
    virtual WindowHandle GetWindowHandle() = 0;
#endif
    //! Text of the last device failure.
    virtual const char* GetErrorString() = 0;
    //! Writes one formatted line to the driver's log.
    virtual void DebugLog(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

protected:
    //! Destroyed only through DestroyDevice.
    virtual ~qDevice() = default;
};
