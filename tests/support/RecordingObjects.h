#pragma once

#include "driver/qDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingDevice;

//! Bytes a pixel of a format takes (0 for block-compressed formats).
int32_t FormatBytesPerPixel(int32_t format);
//! Bytes a row of pixels (or of 4-pixel blocks) of a format takes.
int32_t FormatPitch(int32_t format, int32_t width);

//! A bitmap or texture of the recording device: pixels in memory, calls recorded in the
//! device's log under its name (or "bitmap#N" until it has one). Released bitmaps stay
//! alive until the device goes, so tests can inspect them; any use after the last
//! Release fails the running test.
class RecordingBitmap : public qBitmap
{
public:
    RecordingBitmap(RecordingDevice& device, std::string label, bool texture);

    RecordingDevice& device;
    std::string label;
    bool texture; //!< made by CreateTexture (textures have mip levels unless flagged off)
    std::string name;
    int32_t width = 0, height = 0, format = 0, flags = 0;
    bool mipMaps = false;
    bool hasAlpha = false;
    int refs = 1;
    bool locked = false;
    ARGB colorKey = 0;
    std::string error;
    std::vector<uint8_t> pixels;

    //! Status the next Reformat returns (then reset to 0); failing leaves the pixels alone.
    int32_t reformatStatus = 0;

    //! The name, or the label while it has none.
    std::string Label() const { return name.empty() ? label : name; }
    bool Freed() const { return refs <= 0; }

    int32_t Create(const char* name, int32_t width, int32_t height, int32_t format, int32_t flags) override;
    int32_t Load(const char* path, int32_t format, int32_t flags) override;
    int32_t CreateFromBitmap(const char* name, qBitmap* source, int32_t format, int32_t flags) override;
#if defined(TESK_DRIVER_1_281)
    void SetColorKey(ARGB color) override;
#endif
    qBitmap* AddRef() override;
    int32_t Reformat(int32_t format) override;
    int32_t SaveTGA(const char* path) override;
#if defined(TESK_DRIVER_1_281)
    void Blit(int32_t x, int32_t y, qBitmap* target) override;
#endif
    void CopyTo(int32_t x, int32_t y, qBitmap* target) override;
#if defined(TESK_DRIVER_1_31)
    void Blit(const float source[4], const float destination[4], qBitmap* target) override;
#else
    void BlitRect(const float source[4], const float destination[4], qBitmap* target) override;
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ARGB color) override;
    void DrawLine(float x1, float y1, float x2, float y2, ARGB color) override;
#endif
    void* Lock(int32_t mode) override;
    void Unlock() override;
    void Release() override;
    void SetFlags(int32_t flags) override;
    const char* GetName() override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    int32_t GetBytesPerPixel() override;
    int32_t GetPitch() override;
    int32_t GetFormat() override;
    bool HasMipMaps() override;
    int32_t GetFlags() override;
    const char* GetErrorString(int32_t unused) override;

    ~RecordingBitmap() override = default;

private:
    template <class... Args> void Record(const char* operation, const Args&... args);
    void Allocate();
};

#if defined(TESK_DRIVER_1_31)
//! A primitive of the recording device: buffers in memory, calls recorded under "primitive#N".
class RecordingPrimitive : public qPrimitive
{
public:
    RecordingPrimitive(RecordingDevice& device, std::string label);

    RecordingDevice& device;
    std::string label;
    VertexFormat format;
    int32_t createFlags = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    bool verticesLocked = false, indicesLocked = false;
    bool released = false;

    int32_t Create(int32_t primitiveType, int32_t vertexCount, int32_t indexCount, const VertexFormat* format,
                   int32_t flags) override;
    void Release() override;
    void* LockVertices(int32_t mode) override;
    void UnlockVertices() override;
    uint16_t* LockIndices(int32_t mode) override;
    void UnlockIndices() override;
    int32_t GetVertexCount() override;
    int32_t GetIndexCount() override;
    void GetFormat(VertexFormat* out) override;

    //! The vertices as MeshVertex records (the format's stride must be 44).
    MeshVertex* MeshVertices() { return reinterpret_cast<MeshVertex*>(vertices.data()); }

    ~RecordingPrimitive() override = default;

private:
    template <class... Args> void Record(const char* operation, const Args&... args);
    int32_t vertexCount = 0;
};
#endif

//! A light of the recording device; Commit records the public fields under "light#N".
class RecordingLight : public qLight
{
public:
    RecordingLight(RecordingDevice& device, std::string label);

    RecordingDevice& device;
    std::string label;
    bool enabled = false;
    bool released = false;
    const char* error = nullptr;

    void Commit() override;
    void Release() override;
    void Enable(bool on) override;
    const char* GetErrorString() override;

    ~RecordingLight() override = default;
};
