/*
 * Stands in for a graphics driver in tests: each qDevice method writes one entry to the call log,
 * then answers from a public field or stores what it was given. Nothing is rendered; draw calls
 * end as DrawnArrays copies that a test can compare later. Bitmaps, lights and primitives are
 * owned by vectors in the device, and callers get bare pointers into them. Their labels come from
 * the vector sizes, so the order of creation decides the names seen in the log. A test normally
 * sets the answer fields first, runs the engine code, moves the clock with NextFrame and then
 * inspects the log and fields.
 */
#include "support/RecordingDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Formats in two passes: the first measures, the second writes. For "fps %d" with 60 the measured
// length is 6, the buffer gets 7 bytes for the terminator, and the final resize cuts it back to 6
// characters. A formatting error gives an empty string.
std::string FormatText(const char* format, va_list args)
{
    va_list copy;
    // vsnprintf uses up the va_list it is handed, so the measuring pass works on a copy and leaves
    // args fresh for the writing pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

DeviceInfo MakeDeviceInfo(const char* name)
{
    // Value initialisation zeroes the fields not set below, so tests see the same contents on each
    // run. A name too long for the array is cut short but still terminated.
    DeviceInfo info{};
    std::snprintf(info.name, sizeof(info.name), "%s", name);
    info.usable = 1;
    return info;
}
} // namespace

RecordingDevice::RecordingDevice()
{
    // The order matters: defaultDevice starts at 0, which makes the OpenGL entry the default.
    devices = {MakeDeviceInfo("OpenGL"), MakeDeviceInfo("Software Rendering")};
#if defined(TESK_DRIVER_1_281)
    // Depth is the outer loop, so indices 0 to 2 are the 16-bit modes and 3 to 5 the 32-bit ones;
    // index 4, for example, is 800x600x32.
    for (int32_t bits : {16, 32})
    {
        for (auto [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}})
        {
            ModeInfo mode{};
            std::snprintf(mode.text, sizeof(mode.text), "%dx%dx%d", w, h, bits);
            mode.width = w;
            mode.height = h;
            mode.bits = bits;
            modes.push_back(mode);
        }
    }
#endif
    // The three matrices have no initialiser in the class, so they must be filled here before
    // ProjectPoint or a matrix getter reads them.
    std::memcpy(world, kIdentity, sizeof(world));
    std::memcpy(view, kIdentity, sizeof(view));
    std::memcpy(projection, kIdentity, sizeof(projection));
}

RecordingDevice::~RecordingDevice() = default;

// The only place here that moves the clock. From the initial state, NextFrame(16) gives frame
// count 2, frame time 16 and time 1016. It leaves the log and the recorded draws alone, so a test
// that wants them per frame has to clear them itself.
void RecordingDevice::NextFrame(int32_t ms)
{
    ++frameCount;
    frameTime = ms;
    time += static_cast<uint32_t>(ms);
}

// Searches in order of registration, so when a name was registered twice the earlier factory is
// the one returned.
EffectFactory RecordingDevice::Effect(const std::string& name) const
{
    for (const auto& [effectName, factory] : effects)
    {
        if (effectName == name)
            return factory;
    }
    return nullptr;
}

std::vector<std::string> RecordingDevice::EffectNames() const
{
    std::vector<std::string> names;
    for (const auto& effect : effects)
        names.push_back(effect.first);
    return names;
}

// Searches in order of creation and returns a pointer the device still owns; the caller must not
// delete it.
RecordingBitmap* RecordingDevice::FindBitmap(const std::string& name) const
{
    for (const auto& bitmap : bitmaps)
    {
        if (bitmap->Label() == name)
            return bitmap.get();
    }
    return nullptr;
}

RecordingBitmap* RecordingDevice::NewBitmap(bool texture)
{
    // The number is the size before the insertion, so the first bitmap is bitmap#0. Plain bitmaps,
    // textures, MakeTexture results and back buffers share this one count, and an extra creation
    // of any of them shifts the labels that follow.
    std::string label = "bitmap#" + std::to_string(bitmaps.size());
    bitmaps.push_back(std::make_unique<RecordingBitmap>(*this, label, texture));
    return bitmaps.back().get();
}

RecordingBitmap* RecordingDevice::MakeTexture(const std::string& name, int32_t width, int32_t height, int32_t format,
                                              bool mipMaps)
{
    RecordingBitmap* bitmap = NewBitmap(true);
    bitmap->name = name;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->format = format;
    bitmap->flags = mipMaps ? 0 : kBitmapNoMipMaps;
    bitmap->hasAlpha = FormatHasAlpha(format);
    bitmap->mipMaps = mipMaps;
    // The buffer holds one pitch per row and starts as zeros. The pitch comes from the format and
    // width, so both must be settled before this size is worked out.
    bitmap->pixels.assign(static_cast<size_t>(FormatPitch(format, width)) * height, 0);
    return bitmap;
}

#if defined(TESK_DRIVER_1_31)
RecordingPrimitive* RecordingDevice::MakePrimitive(int32_t type, const VertexFormat& format, const void* vertices,
                                                   int32_t vertexCount, qMaterial* withMaterial)
{
    // Shares its numbering with CreatePrimitive, so primitives made by the test also advance the
    // labels given to the engine's own.
    std::string label = "primitive#" + std::to_string(primitives.size());
    primitives.push_back(std::make_unique<RecordingPrimitive>(*this, label));
    RecordingPrimitive* primitive = primitives.back().get();
    // Create sizes the vertex buffer that is filled below, so it has to run before the copy. The
    // pop that follows removes exactly one log entry and so relies on Create adding exactly one.
    primitive->Create(type, vertexCount, 0, &format, 0);
    log.calls.pop_back(); // made for the test, not by the code under test
    primitive->material = withMaterial;
    // The number of bytes copied is the buffer size Create chose, so the caller's array must be at
    // least that long. With a count of 0 the vertices pointer is not read and may be null.
    if (vertexCount > 0)
        std::memcpy(primitive->vertices.data(), vertices, primitive->vertices.size());
    return primitive;
}
#endif

// ---- qDevice ----

int32_t RecordingDevice::GetDeviceCount()
{
    Record("GetDeviceCount");
    return static_cast<int32_t>(devices.size());
}

void RecordingDevice::GetDeviceInfo(int32_t index, DeviceInfo* out)
{
    Record("GetDeviceInfo", index);
    // An index outside the list gives a zeroed entry instead of reading past the vector.
    if (index >= 0 && index < static_cast<int32_t>(devices.size()))
        *out = devices[index];
    else
        *out = DeviceInfo{};
}

int32_t RecordingDevice::GetDefaultDevice()
{
    Record("GetDefaultDevice");
    return defaultDevice;
}

#if defined(TESK_DRIVER_1_281)
int32_t RecordingDevice::GetCurrentDevice()
{
    Record("GetCurrentDevice");
    return currentDevice;
}

int32_t RecordingDevice::GetModeCount(int32_t device)
{
    // The device argument is only logged: one mode list serves all devices, here and in
    // GetModeInfo.
    Record("GetModeCount", device);
    return static_cast<int32_t>(modes.size());
}

void RecordingDevice::GetModeInfo(int32_t device, int32_t mode, ModeInfo* out)
{
    Record("GetModeInfo", device, mode);
    if (mode >= 0 && mode < static_cast<int32_t>(modes.size()))
        *out = modes[mode];
    else
        *out = ModeInfo{};
}

bool RecordingDevice::SupportsAutoDetect()
{
    Record("SupportsAutoDetect");
    return autoDetect;
}

int32_t RecordingDevice::CreateFullScreen(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    Record("CreateFullScreen", width, height, bits, device);
    // A negative initStatus plays a failed start: the call is logged and the status returned, but
    // screen size and device stay as they were. The bit depth is kept only in the log.
    if (initStatus >= 0)
    {
        screenWidth = width;
        screenHeight = height;
        // A negative device number asks for the default, so -1 with defaultDevice 0 stores 0.
        currentDevice = device < 0 ? defaultDevice : device;
    }
    return initStatus;
}
#endif

int32_t RecordingDevice::Init(WindowHandle handle, int32_t device)
{
    Record("Init", static_cast<uint32_t>(handle), device);
    // As in CreateFullScreen, a negative status leaves the device state untouched, so a test can
    // tell a refused start from an accepted one by currentDevice.
    if (initStatus >= 0)
    {
        currentDevice = device < 0 ? defaultDevice : device;
#if defined(TESK_DRIVER_1_281)
        window = handle;
#endif
    }
    return initStatus;
}

void RecordingDevice::Shutdown()
{
    // Only logged. Objects, states and recorded draws stay readable after the engine has shut
    // down.
    Record("Shutdown");
}

#if defined(TESK_DRIVER_1_281)
uint32_t RecordingDevice::GetSystemMemory()
{
    Record("GetSystemMemory");
    return systemMemory;
}

uint32_t RecordingDevice::GetTextureMemory()
{
    Record("GetTextureMemory");
    return textureMemory;
}

uint32_t RecordingDevice::GetVideoMemory()
{
    Record("GetVideoMemory");
    return videoMemory;
}
#endif

void RecordingDevice::BeginScene(int32_t clear)
{
    // The clear value is only logged: the back buffer's pixels are not touched, and draws from
    // earlier scenes remain in the list.
    Record("BeginScene", clear);
}

void RecordingDevice::EndScene()
{
    Record("EndScene");
}

void RecordingDevice::FlushScene()
{
    Record("FlushScene");
}

#if defined(TESK_DRIVER_1_281)
int32_t RecordingDevice::SetDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t device)
{
    // Reports success whatever initStatus says, and leaves currentDevice alone; the bit depth and
    // device appear only in the log.
    Record("SetDisplayMode", width, height, bits, device);
    screenWidth = width;
    screenHeight = height;
    return 0;
}

void RecordingDevice::ResetFrameTimer()
{
    Record("ResetFrameTimer");
}
#endif

void RecordingDevice::SetWorldMatrix(const float matrix[16])
{
    Record("SetWorldMatrix", MatrixText(matrix).c_str());
    // The size is taken from the member because an array parameter is really a pointer, whose
    // sizeof would be that of an address, not of 16 floats. The other matrix methods do the same.
    std::memcpy(world, matrix, sizeof(world));
}

void RecordingDevice::SetViewMatrix(const float matrix[16])
{
    Record("SetViewMatrix", MatrixText(matrix).c_str());
    std::memcpy(view, matrix, sizeof(view));
}

void RecordingDevice::SetProjectionMatrix(const float matrix[16])
{
    Record("SetProjectionMatrix", MatrixText(matrix).c_str());
    std::memcpy(projection, matrix, sizeof(projection));
}

void RecordingDevice::GetWorldMatrix(float out[16])
{
    Record("GetWorldMatrix");
    std::memcpy(out, world, sizeof(world));
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::GetProjectionMatrix(float out[16])
{
    Record("GetProjectionMatrix");
    std::memcpy(out, projection, sizeof(projection));
}
#endif

// Turns a point into viewport pixels plus depth and 1/w. With identity matrices and the full
// 640x480 screen, (0.5, 0.5, 0) gives x = 1.5 * 0.5 * 640 = 480 and y = 0.5 * 0.5 * 480 = 120,
// with depth 0 and 1/w 1. Y is flipped because screen rows count downwards.
void RecordingDevice::ProjectPoint(float out[4], const float point[3])
{
    Record("ProjectPoint", point[0], point[1], point[2]);
    // p · world · view · projection, row vectors
    float v[4] = {point[0], point[1], point[2], 1.0f};
    for (const float* m : {world, view, projection})
    {
        // Each result component needs all four old ones, so the product is built in r and copied
        // back only when complete. Writing into v directly would mix new and old values.
        float r[4];
        for (int c = 0; c < 4; ++c)
            r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
        std::memcpy(v, r, sizeof(v));
    }
    // Reads the fields instead of calling GetViewport, which would add a second entry to the log.
    // A negative size stands for the whole screen.
    int32_t x, y, w, h;
    x = viewportX;
    y = viewportY;
    w = viewportWidth < 0 ? screenWidth : viewportWidth;
    h = viewportHeight < 0 ? screenHeight : viewportHeight;
    // A w of 0 gives 0 here instead of a division by zero, and the point then lands in the middle
    // of the viewport at depth 0.
    float rhw = v[3] != 0.0f ? 1.0f / v[3] : 0.0f;
    out[0] = static_cast<float>(x) + (v[0] * rhw + 1.0f) * 0.5f * static_cast<float>(w);
    out[1] = static_cast<float>(y) + (1.0f - v[1] * rhw) * 0.5f * static_cast<float>(h);
    out[2] = v[2] * rhw;
    out[3] = rhw;
}

void RecordingDevice::SetMaterial(qMaterial* newMaterial, int32_t flag)
{
    Record("SetMaterial", newMaterial, flag);
    material = newMaterial;
}

qCamera* RecordingDevice::GetCamera()
{
    Record("GetCamera");
    return camera;
}

void RecordingDevice::SetCamera(qCamera* newCamera)
{
    // Logs a fixed word, not an address, so the text is the same on each run. To tell two cameras
    // apart, compare the camera field.
    Record("SetCamera", newCamera != nullptr ? "camera" : "null");
    camera = newCamera;
}

void RecordingDevice::SetDepthTest(bool on)
{
    Record("SetDepthTest", on);
    depthTest = on;
}

void RecordingDevice::SetLighting(bool on)
{
    Record("SetLighting", on);
    lighting = on;
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::SetAlphaBlend(bool on)
{
    Record("SetAlphaBlend", on);
    alphaBlend = on;
}
#endif

void RecordingDevice::SetDepthWrite(bool on)
{
    Record("SetDepthWrite", on);
    depthWrite = on;
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record("SetViewport", x, y, width, height);
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
}
#endif

// The size is resolved at the time of the call: while the viewport size is still -1, the answer
// follows a later change of the screen size.
void RecordingDevice::GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    Record("GetViewport");
    *x = viewportX;
    *y = viewportY;
    *width = viewportWidth < 0 ? screenWidth : viewportWidth;
    *height = viewportHeight < 0 ? screenHeight : viewportHeight;
}

void RecordingDevice::SetBackgroundColor(ARGB color)
{
    Record("SetBackgroundColor", color);
    background = color;
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::SetDepthRange(float minimum, float maximum)
{
    Record("SetDepthRange", minimum, maximum);
    depthMin = minimum;
    depthMax = maximum;
}
#endif

#if defined(TESK_DRIVER_1_31)
void RecordingDevice::SetFillMode(int32_t mode)
{
    Record("SetFillMode", mode);
    fillMode = mode;
}

int32_t RecordingDevice::Start()
{
    Record("Start");
    return 0;
}
#endif

int32_t RecordingDevice::GetStencilBits()
{
    Record("GetStencilBits");
    return stencilBits;
}

void RecordingDevice::SetStencilEnable(bool on)
{
    Record("SetStencilEnable", on);
    stencilEnable = on;
}

// This setter and the stencil setters after it keep no field, unlike SetStencilEnable; their
// values can be checked only through the log.
void RecordingDevice::SetStencilFunc(int32_t compare)
{
    Record("SetStencilFunc", compare);
}

void RecordingDevice::SetStencilRef(int32_t value)
{
    Record("SetStencilRef", value);
}

void RecordingDevice::SetStencilMask(uint32_t mask)
{
    Record("SetStencilMask", mask);
}

void RecordingDevice::SetStencilWriteMask(uint32_t mask)
{
    Record("SetStencilWriteMask", mask);
}

void RecordingDevice::SetStencilFail(int32_t operation)
{
    Record("SetStencilFail", operation);
}

void RecordingDevice::SetStencilZFail(int32_t operation)
{
    Record("SetStencilZFail", operation);
}

void RecordingDevice::SetStencilPass(int32_t operation)
{
    Record("SetStencilPass", operation);
}

void RecordingDevice::CreateLight(qLight** out)
{
    // The label is built before the insertion so that the log entry and the new light carry the
    // same number. maxLights is only an answer and does not limit how many are made.
    std::string label = "light#" + std::to_string(lights.size());
    Record("CreateLight", label.c_str());
    lights.push_back(std::make_unique<RecordingLight>(*this, label));
    *out = lights.back().get();
}

int32_t RecordingDevice::GetMaxLights()
{
    Record("GetMaxLights");
    return maxLights;
}

void RecordingDevice::SetAmbientColor(ARGB color)
{
    Record("SetAmbientColor", color);
    ambient = color;
}

void RecordingDevice::GetAmbientColor(ARGB* out)
{
    Record("GetAmbientColor");
    *out = ambient;
}

void RecordingDevice::SetFogEnable(bool on)
{
    Record("SetFogEnable", on);
    fogEnable = on;
}

bool RecordingDevice::GetFogEnable()
{
    Record("GetFogEnable");
    return fogEnable;
}

void RecordingDevice::SetFogColor(ARGB color)
{
    Record("SetFogColor", color);
    fogColor = color;
}

void RecordingDevice::SetFogStart(float distance)
{
    Record("SetFogStart", distance);
    fogStart = distance;
}

void RecordingDevice::SetFogEnd(float distance)
{
    Record("SetFogEnd", distance);
    fogEnd = distance;
}

#if defined(TESK_DRIVER_1_31)
void RecordingDevice::CreatePrimitive(qPrimitive** out)
{
    std::string label = "primitive#" + std::to_string(primitives.size());
    Record("CreatePrimitive", label.c_str());
    primitives.push_back(std::make_unique<RecordingPrimitive>(*this, label));
    *out = primitives.back().get();
}

void RecordingDevice::DrawPrimitive(qPrimitive* primitive)
{
    // A primitive of some other class is still logged, under a plain word, but has no arrays to
    // copy and adds nothing to draws. The pointer itself must not be null, since its material is
    // read either way.
    auto* recorded = dynamic_cast<RecordingPrimitive*>(primitive);
    Record("DrawPrimitive", recorded != nullptr ? recorded->label.c_str() : "primitive", primitive->material);
    if (recorded == nullptr)
        return;
    DrawnArrays drawn;
    drawn.operation = "DrawPrimitive";
    drawn.type = recorded->type;
    // The count is worked out from the stored bytes: 96 bytes at a stride of 32 are 3 vertices. A
    // stride of 0 gives 0, which also avoids dividing by it.
    drawn.vertexCount =
        recorded->format.stride > 0 ? static_cast<int32_t>(recorded->vertices.size() / recorded->format.stride) : 0;
    drawn.format = recorded->format;
    // Copies, so a primitive refilled for its next draw does not change what was recorded for this
    // one.
    drawn.vertices = recorded->vertices;
    drawn.indices = recorded->indices;
    drawn.material = primitive->material;
    draws.push_back(std::move(drawn));
}
#else
void RecordingDevice::DrawPrimitive(const MeshPrimitive* primitive)
{
    Record("DrawPrimitive", primitive->type, primitive->vertexCount, primitive->indexCount, primitive->material);
    DrawnArrays drawn;
    drawn.operation = "DrawPrimitive";
    drawn.type = primitive->type;
    drawn.vertexCount = primitive->vertexCount;
    // Mesh vertices have one fixed layout. VertexAt steps by this format's stride while the copy
    // below uses sizeof(MeshVertex), so the two must agree.
    drawn.format = MeshVertexFormat();
    if (primitive->vertices != nullptr && primitive->vertexCount > 0)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(primitive->vertices);
        drawn.vertices.assign(bytes, bytes + sizeof(MeshVertex) * static_cast<size_t>(primitive->vertexCount));
    }
    if (primitive->indices != nullptr && primitive->indexCount > 0)
        drawn.indices.assign(primitive->indices, primitive->indices + primitive->indexCount);
    drawn.material = primitive->material;
    draws.push_back(std::move(drawn));
}
#endif

void RecordingDevice::DrawIndexed(int32_t primitiveType, const void* vertices, int32_t vertexCount,
                                  const VertexFormat* format, const uint16_t* indices, int32_t indexCount,
                                  qMaterial* withMaterial)
{
    Record("DrawIndexed", primitiveType, vertexCount, indexCount, withMaterial);
    DrawnArrays drawn;
    drawn.operation = "DrawIndexed";
    drawn.type = primitiveType;
    drawn.vertexCount = vertexCount;
    if (format != nullptr)
        drawn.format = *format;
    // Without a positive stride the byte length cannot be known, so the vertices stay empty while
    // vertexCount still holds the caller's number. Four vertices at stride 24 would copy 96 bytes.
    if (vertices != nullptr && vertexCount > 0 && drawn.format.stride > 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
        drawn.vertices.assign(bytes, bytes + static_cast<size_t>(vertexCount) * drawn.format.stride);
    }
    if (indices != nullptr && indexCount > 0)
        drawn.indices.assign(indices, indices + indexCount);
    drawn.material = withMaterial;
    draws.push_back(std::move(drawn));
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::DrawStreams(const StreamPrimitive* primitive)
{
    Record("DrawStreams", primitive->type, primitive->vertexCount, primitive->indexCount, primitive->material);
    // Only counts, indices and material are kept for streams. The vertices vector stays empty even
    // when vertexCount is positive, so VertexAt must not be used on this record.
    DrawnArrays drawn;
    drawn.operation = "DrawStreams";
    drawn.type = primitive->type;
    drawn.vertexCount = primitive->vertexCount;
    if (primitive->indices != nullptr && primitive->indexCount > 0)
        drawn.indices.assign(primitive->indices, primitive->indices + primitive->indexCount);
    drawn.material = primitive->material;
    draws.push_back(std::move(drawn));
}
#endif

void RecordingDevice::CreateBitmap(qBitmap** out)
{
    // The bitmap is made before the call is logged because the entry contains its label.
    RecordingBitmap* bitmap = NewBitmap(false);
    Record("CreateBitmap", bitmap->label.c_str());
    *out = bitmap;
}

void RecordingDevice::CreateTexture(qBitmap** out)
{
    RecordingBitmap* bitmap = NewBitmap(true);
    Record("CreateTexture", bitmap->label.c_str());
    *out = bitmap;
}

void RecordingDevice::SetTexture(qBitmap* texture, int32_t stage)
{
    Record("SetTexture", texture, stage);
    // Only stages 0 and 1 have a slot; a call for another stage shows up in the log alone.
    if (stage >= 0 && stage < 2)
        textures[stage] = texture;
}

#if defined(TESK_DRIVER_1_281)
void RecordingDevice::ResetStage(int32_t value, int32_t stage)
{
    Record("ResetStage", value, stage);
    // Clears the slot under the same stage limits as SetTexture; value is only logged.
    if (stage >= 0 && stage < 2)
        textures[stage] = nullptr;
}

void RecordingDevice::SetOverlayState(bool on)
{
    Record("SetOverlayState", on);
    overlayState = on;
}

bool RecordingDevice::GetOverlayState()
{
    Record("GetOverlayState");
    return overlayState;
}
#endif

void RecordingDevice::SetAlphaRef(int32_t value)
{
    Record("SetAlphaRef", value);
    alphaRef = value;
}

int32_t RecordingDevice::GetAlphaRef()
{
    Record("GetAlphaRef");
    return alphaRef;
}

bool RecordingDevice::SupportsTextureFormat(int32_t format)
{
    Record("SupportsTextureFormat", format);
    // Answers from the list the test may edit. Format 6, for example, is not in the initial list
    // and gives false.
    return std::find(supportedFormats.begin(), supportedFormats.end(), format) != supportedFormats.end();
}

int32_t RecordingDevice::RegisterEffect(EffectFactory factory, const char* name)
{
    Record("RegisterEffect", name);
    // The entry is added whatever registerStatus holds, so a test can return an error and still
    // look at what was offered. A null name is stored as an empty string, because std::string
    // cannot be built from null.
    effects.emplace_back(name != nullptr ? name : "", factory);
    return registerStatus;
}

#if defined(TESK_DRIVER_1_31)
int32_t RecordingDevice::UnregisterEffect(const char* name)
{
    Record("UnregisterEffect", name);
    // Removes at most one entry, the earliest with that name; a later duplicate then becomes the
    // one Effect finds. A null name matches nothing.
    auto it = std::find_if(effects.begin(), effects.end(),
                           [&](const auto& effect) { return name != nullptr && effect.first == name; });
    if (it != effects.end())
        effects.erase(it);
    return registerStatus;
}

void RecordingDevice::SetEffectParam(const char* effect, int32_t index, const char* text)
{
    Record("SetEffectParam", effect, index, text);
}
#endif

int32_t RecordingDevice::GetScreenWidth()
{
    Record("GetScreenWidth");
    return screenWidth;
}

int32_t RecordingDevice::GetScreenHeight()
{
    Record("GetScreenHeight");
    return screenHeight;
}

int32_t RecordingDevice::GetFPS()
{
    Record("GetFPS");
    return fps;
}

int32_t RecordingDevice::GetFrameTime()
{
    Record("GetFrameTime");
    return frameTime;
}

int32_t RecordingDevice::GetFrameCount()
{
    Record("GetFrameCount");
    return frameCount;
}

uint32_t RecordingDevice::GetPolygonCount()
{
    Record("GetPolygonCount");
    // A fixed answer set by the test, not a sum over the recorded draws.
    return polygonCount;
}

#if defined(TESK_DRIVER_1_31)
int32_t RecordingDevice::GetAlphaTriangleCount()
{
    Record("GetAlphaTriangleCount");
    return alphaTriangleCount;
}
#endif

qBitmap* RecordingDevice::GetBackBuffer()
{
    Record("GetBackBuffer");
    // The same bitmap is returned until the screen size or format changes. Then a new one is made,
    // and the old one stays in the bitmaps vector, so pointers handed out earlier remain valid.
    if (backBuffer == nullptr || backBuffer->width != screenWidth || backBuffer->height != screenHeight ||
        backBuffer->format != backBufferFormat)
    {
        backBuffer = NewBitmap(false);
        // Replaces the numbered label, but the number stays used: if this was bitmap#2, the next
        // bitmap made is bitmap#3.
        backBuffer->label = "backbuffer";
        backBuffer->width = screenWidth;
        backBuffer->height = screenHeight;
        backBuffer->format = backBufferFormat;
        backBuffer->pixels.assign(static_cast<size_t>(FormatPitch(backBufferFormat, screenWidth)) * screenHeight, 0);
    }
    return backBuffer;
}

void RecordingDevice::SetClipping(bool on)
{
    Record("SetClipping", on);
    clipping = on;
}

bool RecordingDevice::GetClipping()
{
    Record("GetClipping");
    return clipping;
}

#if defined(TESK_DRIVER_1_31)
void RecordingDevice::DrawText(int32_t x, int32_t y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The arguments are turned into text first, so the log and drawnTexts hold what would appear
    // on screen and not the format string.
    std::string text = FormatText(format, args);
    va_end(args);
    Record("DrawText", x, y, text.c_str());
    drawnTexts.push_back(text);
}
#endif

uint32_t RecordingDevice::GetTime()
{
    Record("GetTime");
    // Reading the time does not advance it. Code that loops until GetTime changes will not finish
    // unless something calls NextFrame or sets the field.
    return time;
}

#if defined(TESK_DRIVER_1_281)
WindowHandle RecordingDevice::GetWindowHandle()
{
    Record("GetWindowHandle");
    return window;
}
#endif

const char* RecordingDevice::GetErrorString()
{
    Record("GetErrorString");
    // Points into errorText itself, so the result is good only until the test changes that string.
    return errorText.c_str();
}

void RecordingDevice::DebugLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatted once and then used twice: in the log, where its order among other calls shows, and
    // in debugLines for checks on the text alone.
    std::string text = FormatText(format, args);
    va_end(args);
    Record("DebugLog", text.c_str());
    debugLines.push_back(text);
}
