#pragma once

#include "BitmapHost.h"
#include "driver/qBitmap.h"
#include "platform/renderer/pixels/PixelImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A bitmap or texture of the driver. Its pixels live in memory (the master copy that Lock
// hands out and the blits work on); a texture follows them into OpenGL when it is drawn.
// The back buffer is a bitmap of this class too, whose pixels are the frame's.
class GlBitmap final : public qBitmap
{
public:
    enum class Kind
    {
        Bitmap,  // an off-screen image
        Texture, // a picture to draw with; mip levels unless its flags say otherwise
        BackBuffer,
    };
    GlBitmap(Kind kind, std::shared_ptr<BitmapHost> host);

    int32_t Create(const char* name, int32_t width, int32_t height, int32_t format, int32_t flags) override;
    int32_t Load(const char* path, int32_t format, int32_t flags) override;
    int32_t CreateFromBitmap(const char* name, qBitmap* source, int32_t format, int32_t flags) override;
    qBitmap* AddRef() override;
    int32_t Reformat(int32_t format) override;
    int32_t SaveTGA(const char* path) override;
    void CopyTo(int32_t x, int32_t y, qBitmap* target) override;
#if defined(TESK_DRIVER_1_31)
    void Blit(const float source[4], const float destination[4], qBitmap* target) override;
#else
    void SetColorKey(ARGB color) override;
    void Blit(int32_t x, int32_t y, qBitmap* target) override;
    void BlitRect(const float source[4], const float destination[4], qBitmap* target) override;
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ARGB color) override;
    void DrawLine(float x1, float y1, float x2, float y2, ARGB color) override;
#endif
    void* Lock(int32_t mode) override;
    void Unlock() override;
    void Release() override;
    void SetFlags(int32_t flags) override
    {
        flags_ = flags;
    }
    const char* GetName() override
    {
        return name_.c_str();
    }
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    int32_t GetBytesPerPixel() override;
    int32_t GetPitch() override;
    int32_t GetFormat() override;
    bool HasMipMaps() override
    {
        return mipMapped_;
    }
    int32_t GetFlags() override;
    const char* GetErrorString(int32_t unused) override
    {
        return error_.c_str();
    }

    // For drawing: binds the texture of the pixels to the active texture unit, uploading
    // them first when they changed, with wrapping set from the flags. Returns 0 (and binds
    // nothing) when there is nothing to draw with.
    unsigned BindTexture();
    // The name BindTexture would bind when it has nothing to upload first, else 0: lets a
    // caller that remembers what is bound skip binding it again.
    unsigned ReadyTexture() const;
    // How the texture is sampled (0..7): clamped across (a tile in one column), clamped
    // along (in one row), filtered between mip levels.
    static constexpr int kSampleClampAcross = 1;
    static constexpr int kSampleClampAlong = 2;
    static constexpr int kSampleMipMaps = 4;
    int SamplerBits() const;
    // What the texture shows: bitmaps of equal identity draw the same (same pixels going
    // up, sampled alike). Null bitmaps and bitmaps without pixels sample white alike.
    struct Identity
    {
        SharedTextures::Key content;
        int sampler = 0;
        bool operator==(const Identity& other) const { return content == other.content && sampler == other.sampler; }
    };
    static Identity IdentityOf(qBitmap* bitmap);

private:
    friend class BitmapHost; // deletes the back buffer
    ~GlBitmap() override;

    struct Region
    {
        int x0, y0, x1, y1; // x1, y1 exclusive
    };

    bool IsBackBuffer() const
    {
        return kind_ == Kind::BackBuffer;
    }
    int32_t Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t Succeed();
    // Takes over new pixels with their name and flags.
    void Adopt(PixelImage&& pixels, const char* name, int32_t flags);
    void Adopt(std::shared_ptr<const PixelImage> pixels, const char* name, int32_t flags);
    // The pixels to read, and to write: a bitmap that shares its pixels gets a copy of its
    // own before it writes to them.
    const PixelImage& Pixels() const
    {
        return *pixels_;
    }
    PixelImage& OwnPixels()
    {
        if (pixels_.use_count() != 1)
            pixels_ = std::make_shared<PixelImage>(*pixels_);
        // Every image here was made writable; only its sharing keeps it from being written.
        return const_cast<PixelImage&>(*pixels_);
    }
    // The pixels as they are now; the back buffer's are read from the frame first.
    const PixelImage& Readable();
    // Lets edit change the pixels of the region (clipped to the bitmap); edit gets the
    // pixels and the position of their top-left corner in this bitmap.
    template <class Edit> void EditPixels(Region region, Edit edit);
    // Reads a source for copying into this bitmap (a copy of it when it is this bitmap).
    const PixelImage& SourceFor(GlBitmap* target, PixelImage& copy);
    void CopyWhole(int32_t x, int32_t y, qBitmap* target, std::optional<uint32_t> key);
    void BlitTo(qBitmap* target, const float source[4], const float destination[4], std::optional<uint32_t> key);
    void DeleteTexture();
    void Upload();
    // The pixels changed: the texture follows them at its next bind.
    void PixelsChanged()
    {
        textureStale_ = true;
        contentKnown_ = false;
    }
    // The hash of what goes up for the pixels as they are.
    const SharedTextures::Key& ContentKey();

    // The back buffer's pixels in the frame: rows top first, B8G8R8.
    bool ReadFrame(Region region, PixelImage& out) const;
    void WriteFrame(Region region, const PixelImage& pixels) const;

    Kind kind_;
    std::shared_ptr<BitmapHost> hostHold_; // null for the back buffer, which the host owns
    BitmapHost* host_;
    int refs_ = 1;
    std::string name_;
    std::string error_;
    // Shared with the picture cache and other bitmaps of the same picture until written.
    std::shared_ptr<const PixelImage> pixels_ = std::make_shared<PixelImage>();
    int32_t flags_ = 0;
    std::optional<uint32_t> colorKey_;
    bool locked_ = false;
    bool mipMapped_ = false;

    unsigned texture_ = 0;
    unsigned textureContext_ = 0; // the context the texture was made on
    bool textureStale_ = true;    // the pixels changed since the texture was found
    SharedTextures::Key content_;
    bool contentKnown_ = false;
};
