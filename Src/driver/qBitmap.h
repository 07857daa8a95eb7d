#pragma once

#include "driver/DriverApi.h"
#include "driver/TextureFormat.h"

#include <cstdint>

//! A bitmap or texture of the driver (qDevice::CreateBitmap makes off-screen images,
//! qDevice::CreateTexture textures). Reference counted: the creator holds the first
//! reference, AddRef adds one, Release drops one and the last frees it. Statuses are >= 0
//! on success; GetErrorString then explains a failure. Texts returned belong to the bitmap.
class TESK_DRIVER_API qBitmap
{
public:
    //! An empty picture of the size, format (TextureFormat.h) and flag word.
    virtual int32_t Create(const char* name, int32_t width, int32_t height, int32_t format, int32_t flags) = 0;
    //! Reads an image file, converted to the format (0 keeps the file's); flags as SetFlags.
    virtual int32_t Load(const char* path, int32_t format, int32_t flags) = 0;
    //! A copy of another bitmap in the format, with the flag word.
    virtual int32_t CreateFromBitmap(const char* name, qBitmap* source, int32_t format, int32_t flags) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Pixels of this colour are not copied by Blit and BlitRect.
    virtual void SetColorKey(ARGB color) = 0;
#endif
    //! One more holder; returns this bitmap.
    virtual qBitmap* AddRef() = 0;
    //! Converts the pixels to the format; the same format rebuilds it with changed flags.
    virtual int32_t Reformat(int32_t format) = 0;
    //! Writes the picture as a TGA file.
    virtual int32_t SaveTGA(const char* path) = 0;
#if defined(TESK_DRIVER_1_281)
    //! Copies the whole picture to (x, y) of the target, skipping colour-keyed pixels.
    virtual void Blit(int32_t x, int32_t y, qBitmap* target) = 0;
#endif
    //! Copies the whole picture into the target at (x, y), converting to the target's format.
    virtual void CopyTo(int32_t x, int32_t y, qBitmap* target) = 0;
#if defined(TESK_DRIVER_1_31)
    //! Copies the source rectangle into the target's rectangle, each (left, top, right, bottom).
    virtual void Blit(const float source[4], const float destination[4], qBitmap* target) = 0;
#else
    //! Copies with scaling, each rectangle (left, top, width, height); skips colour-keyed pixels.
    virtual void BlitRect(const float source[4], const float destination[4], qBitmap* target) = 0;
    //! Fills a rectangle of pixels with the colour.
    virtual void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ARGB color) = 0;
    //! Draws a one-pixel line.
    virtual void DrawLine(float x1, float y1, float x2, float y2, ARGB color) = 0;
#endif
    //! The pixels (rows GetPitch bytes apart) until Unlock; the engine passes mode 2.
    virtual void* Lock(int32_t mode) = 0;
    //! Ends a Lock.
    virtual void Unlock() = 0;
    //! Drops one holder; the last one frees the bitmap.
    virtual void Release() = 0;
    //! Replaces the flag word (kBitmapNoMipMaps and the others of TextureFormat.h); takes
    //! effect at the next Reformat or Load.
    virtual void SetFlags(int32_t flags) = 0;
    //! The name or path it was created or loaded with.
    virtual const char* GetName() = 0;
    //! Width in pixels.
    virtual int32_t GetWidth() = 0;
    //! Height in pixels.
    virtual int32_t GetHeight() = 0;
    //! Bytes a pixel takes in the locked memory (0 for block-compressed formats).
    virtual int32_t GetBytesPerPixel() = 0;
    //! Bytes per row of the locked pixels.
    virtual int32_t GetPitch() = 0;
    //! The format code (-128..127).
    virtual int32_t GetFormat() = 0;
    //! Whether the texture has mip levels.
    virtual bool HasMipMaps() = 0;
    //! The flag word, with kBitmapHasAlpha when the picture has alpha.
    virtual int32_t GetFlags() = 0;
    //! Text of the last failure (the engine passes 0).
    virtual const char* GetErrorString(int32_t unused) = 0;

protected:
    //! Destroyed only by the last Release.
    virtual ~qBitmap() = default;
};
