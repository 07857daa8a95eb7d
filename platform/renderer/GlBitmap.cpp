/*
 * Keeps a bitmap's pixels in memory, shared with other bitmaps until one of them writes, and turns
 * them into an OpenGL texture when BindTexture needs one. For an ordinary bitmap a change ends in
 * PixelsChanged, and the next BindTexture looks up a texture by a hash of the new contents. The
 * back buffer has no texture: ReadFrame fetches its pixels from the frame and WriteFrame puts them
 * back, at once for a drawing operation or at Unlock for a locked one.
 */
#include "GlBitmap.h"

#include "PictureCache.h"
#include "platform/renderer/pixels/FormatCodes.h"
#include "platform/renderer/pixels/PictureFile.h"
#include "platform/renderer/pixels/PixelOps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <epoxy/gl.h>
#include <vector>
#include <xxhash.h>

namespace
{

// How a layout goes to OpenGL as it is (format 0 for the block layouts, which go up
// compressed); layouts not listed are converted first.
struct UploadFormat
{
    PixelLayout layout;
    GLint internal;
    GLenum format;
    GLenum type;
};

// The _REV types put the first component of GL_BGRA, blue, in the lowest bits and alpha in the
// highest. The X layouts share format and type with their A partners but are stored as RGB, which
// drops the unused bits. Bc1 is stored without alpha as well.
constexpr UploadFormat kUploadFormats[] = {
    {PixelLayout::B8G8R8, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE},
    {PixelLayout::A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE},
    {PixelLayout::X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE},
    {PixelLayout::R5G6B5, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {PixelLayout::X1R5G5B5, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {PixelLayout::A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {PixelLayout::A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {PixelLayout::Bc1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0},
    {PixelLayout::Bc2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0},
    {PixelLayout::Bc3, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0},
};

UploadFormat UploadFormatOf(PixelLayout layout)
{
    for (const UploadFormat& entry : kUploadFormats)
        if (entry.layout == layout)
            return entry;
    return {layout, 0, 0, 0};
}

// Every bitmap this driver hands out is one of its own.
GlBitmap* AsGl(qBitmap* bitmap)
{
    return static_cast<GlBitmap*>(bitmap);
}

// Clamped before the cast, since converting a double outside the int range is undefined; 1e9 also
// leaves room for the small margins the callers add.
int Floor(double v)
{
    return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
}

int Ceil(double v)
{
    return static_cast<int>(std::clamp(std::ceil(v), -1e9, 1e9));
}

// An end coordinate (start plus size) kept inside the int range.
int End(int32_t start, int64_t size)
{
    // The sum is made in 64 bits: 2147483000 + 1000 would overflow an int and ends at 2147483647
    // instead.
    return static_cast<int>(std::clamp<int64_t>(int64_t(start) + size, INT32_MIN, INT32_MAX));
}

// Restores the OpenGL state that copies to and from the frame change.
class FrameStateGuard
{
public:
    // Alignment 1 matches rows without padding: five 3-byte pixels are 15 bytes, where alignment 4
    // would step 16. An enabled scissor test would clip the blit in WriteFrame. The texture
    // binding saved is that of the active unit, so the active unit must not change while the guard
    // lives.
    FrameStateGuard()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    ~FrameStateGuard()
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glPixelStorei(GL_PACK_ALIGNMENT, packAlignment_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
        glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
        if (scissor_)
            glEnable(GL_SCISSOR_TEST);
    }
    FrameStateGuard(const FrameStateGuard&) = delete;
    FrameStateGuard& operator=(const FrameStateGuard&) = delete;

private:
    GLint readFramebuffer_ = 0, drawFramebuffer_ = 0, texture_ = 0, packAlignment_ = 4, unpackAlignment_ = 4;
    GLboolean colourMask_[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean scissor_ = GL_FALSE;
};

} // namespace

// Other kinds hold the host alive, as their destructor still gives the texture back through host_.
// The back buffer keeps just the plain pointer, so the host must outlive it.
GlBitmap::GlBitmap(Kind kind, std::shared_ptr<BitmapHost> host)
    : kind_(kind), hostHold_(kind == Kind::BackBuffer ? nullptr : host), host_(host.get())
{
    if (IsBackBuffer())
        name_ = "BackBuffer";
}

GlBitmap::~GlBitmap()
{
    DeleteTexture();
}

int32_t GlBitmap::Fail(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    error_ = text;
    return -1;
}

int32_t GlBitmap::Succeed()
{
    error_.clear();
    return 0;
}

// An old context's name may belong to a different texture in the new one, so it is released only
// in the context it came from and merely forgotten otherwise. The host is told only when Release
// returns true.
void GlBitmap::DeleteTexture()
{
    // A texture of an earlier context went with it.
    if (texture_ && textureContext_ == host_->Context() && host_->Textures().Release(texture_))
        host_->TextureDeleted();
    texture_ = 0;
}

void GlBitmap::Adopt(PixelImage&& pixels, const char* name, int32_t flags)
{
    Adopt(std::make_shared<PixelImage>(std::move(pixels)), name, flags);
}

void GlBitmap::Adopt(std::shared_ptr<const PixelImage> pixels, const char* name, int32_t flags)
{
    pixels_ = std::move(pixels);
    name_ = name ? name : "";
    flags_ = flags;
    mipMapped_ = kind_ == Kind::Texture && !(flags & kBitmapNoMipMaps);
    PixelsChanged();
}

int32_t GlBitmap::Create(const char* name, int32_t width, int32_t height, int32_t format, int32_t flags)
{
    if (IsBackBuffer())
        return Fail("The back buffer can't be created again");
    const PixelLayout layout = LayoutOfFormat(format);
    if (layout == PixelLayout::Unknown)
        return Fail("Unsupported bitmap format %d", format);
    // Built aside and adopted at the end, so a failed call leaves the bitmap's old pixels in
    // place.
    PixelImage pixels;
    if (!pixels.Allocate(width, height, layout))
        return Fail("Can't create a bitmap of %dx%d in format %d", width, height, format);
    Adopt(std::move(pixels), name, flags);
    return Succeed();
}

int32_t GlBitmap::Load(const char* path, int32_t format, int32_t flags)
{
    if (IsBackBuffer())
        return Fail("The back buffer can't be loaded");
    if (!path)
        return Fail("No picture file named");
    const PixelLayout layout = LayoutOfFormat(format);
    if (format != 0 && layout == PixelLayout::Unknown)
        return Fail("Unsupported bitmap format %d", format);
    // A picture loaded a moment ago (for another placed object) is neither decoded nor
    // stored again: the bitmaps share its pixels until one of them writes to them.
    PictureCache::Stamp stamp;
    std::shared_ptr<const PixelImage> pixels = PictureCache::Shared().Find(path, format, &stamp);
    if (!pixels)
    {
        PixelImage loaded;
        std::string error;
        // The message goes through %s, so a percent sign in a path is not read as a format.
        if (!LoadPicture(path, loaded, error))
            return Fail("%s", error.c_str());
        if (format != 0 && !loaded.ConvertTo(layout))
            return Fail("Can't convert %s to format %d", path, format);
        pixels = std::make_shared<PixelImage>(std::move(loaded));
        PictureCache::Shared().Keep(path, format, stamp, pixels);
    }
    Adopt(std::move(pixels), path, flags);
    return Succeed();
}

int32_t GlBitmap::CreateFromBitmap(const char* name, qBitmap* source, int32_t format, int32_t flags)
{
    if (IsBackBuffer())
        return Fail("The back buffer can't be created again");
    if (!source)
        return Fail("No source bitmap");
    const PixelImage& from = AsGl(source)->Readable();
    if (from.Empty())
        return Fail("The source bitmap has no pixels");
    const PixelLayout layout = format == 0 ? from.Layout() : LayoutOfFormat(format);
    if (layout == PixelLayout::Unknown)
        return Fail("Unsupported bitmap format %d", format);
    // A full copy, so the source may be this bitmap itself: its old pixels are let go only when
    // Adopt replaces them.
    PixelImage pixels = from;
    if (!pixels.ConvertTo(layout))
        return Fail("Can't convert the bitmap to format %d", format);
    Adopt(std::move(pixels), name, flags);
    return Succeed();
}

qBitmap* GlBitmap::AddRef()
{
    ++refs_;
    return this;
}

void GlBitmap::Release()
{
    // The back buffer belongs to the device.
    if (IsBackBuffer())
        return;
    if (--refs_ <= 0)
        delete this;
}

int32_t GlBitmap::Reformat(int32_t format)
{
    const PixelLayout layout = LayoutOfFormat(format);
    if (layout == PixelLayout::Unknown)
        return Fail("Unsupported bitmap format %d", format);
    if (IsBackBuffer())
        return layout == PixelLayout::B8G8R8 ? Succeed() : Fail("The back buffer keeps its format");
    if (Pixels().Empty())
        return Fail("Bitmap has no pixels");
    if (!OwnPixels().ConvertTo(layout))
        return Fail("Can't convert %s to format %d", name_.c_str(), format);
    // Rebuilding applies changed flags, the mip levels among them.
    mipMapped_ = kind_ == Kind::Texture && !(flags_ & kBitmapNoMipMaps);
    PixelsChanged();
    return Succeed();
}

int32_t GlBitmap::SaveTGA(const char* path)
{
    if (!path)
        return Fail("No file named");
    const PixelImage& pixels = Readable();
    std::string error;
    if (!SavePicture(pixels, path, error))
        return Fail("%s", error.c_str());
    return Succeed();
}

int32_t GlBitmap::GetWidth()
{
    return IsBackBuffer() ? host_->SurfaceWidth() : Pixels().Width();
}

int32_t GlBitmap::GetHeight()
{
    return IsBackBuffer() ? host_->SurfaceHeight() : Pixels().Height();
}

int32_t GlBitmap::GetBytesPerPixel()
{
    return IsBackBuffer() ? 3 : TraitsOf(Pixels().Layout()).bytesPerPixel;
}

int32_t GlBitmap::GetPitch()
{
    return IsBackBuffer() ? host_->SurfaceWidth() * 3 : static_cast<int32_t>(Pixels().Pitch());
}

int32_t GlBitmap::GetFormat()
{
    return IsBackBuffer() ? kFormatRGB24 : FormatOfLayout(Pixels().Layout());
}

int32_t GlBitmap::GetFlags()
{
    // The alpha flag follows the current layout, whatever flags_ says: reformatting from R5G6B5 to
    // A4R4G4B4 turns it on.
    const bool alpha = !IsBackBuffer() && TraitsOf(Pixels().Layout()).hasAlpha;
    return (flags_ & ~kBitmapHasAlpha) | (alpha ? kBitmapHasAlpha : 0);
}

void* GlBitmap::Lock(int32_t mode)
{
    // The frame is read before locked_ is set, because Readable leaves a locked back buffer alone.
    // A second Lock therefore returns the pixels being edited instead of replacing them.
    if (IsBackBuffer() && !locked_)
        Readable();
    if (Pixels().Empty())
    {
        Fail("Bitmap has no pixels");
        return nullptr;
    }
    locked_ = true;
    return OwnPixels().Data();
}

void GlBitmap::Unlock()
{
    if (!locked_)
        return;
    // Locks are not counted: the first Unlock ends them all. It treats the pixels as changed even
    // if nothing was written.
    locked_ = false;
    PixelsChanged();
    if (IsBackBuffer() && !Pixels().Empty())
        WriteFrame({0, 0, Pixels().Width(), Pixels().Height()}, Pixels());
}

// For an unlocked back buffer each call reads the whole frame again and replaces pixels_, so a
// reference from an earlier call must not be used after it. A failed read gives an empty image.
const PixelImage& GlBitmap::Readable()
{
    if (IsBackBuffer() && !locked_)
    {
        PixelImage frame;
        if (!ReadFrame({0, 0, host_->SurfaceWidth(), host_->SurfaceHeight()}, frame))
            frame.Reset();
        pixels_ = std::make_shared<PixelImage>(std::move(frame));
    }
    return Pixels();
}

// When a bitmap is drawn onto itself, the pixels are copied into the caller's image first;
// otherwise overlapping areas would read what was just written. That image must live as long as
// the returned reference.
const PixelImage& GlBitmap::SourceFor(GlBitmap* target, PixelImage& copy)
{
    const PixelImage& pixels = Readable();
    if (target != this)
        return pixels;
    copy = pixels;
    return copy;
}

// edit gets an image and the bitmap position of that image's first pixel, which it has to subtract
// from its own coordinates. On a 16 by 16 bitmap the region (-5, 10, 20, 30) is clipped to (0, 10,
// 16, 16), ends exclusive; an empty result does nothing.
template <class Edit> void GlBitmap::EditPixels(Region region, Edit edit)
{
    const int width = GetWidth(), height = GetHeight();
    region = {std::max(region.x0, 0), std::max(region.y0, 0), std::min(region.x1, width), std::min(region.y1, height)};
    if (region.x1 <= region.x0 || region.y1 <= region.y0)
        return;
    if (!IsBackBuffer() || locked_)
    {
        edit(OwnPixels(), 0, 0);
        PixelsChanged();
        return;
    }
    // Only the region of the frame is read, changed and written back.
    PixelImage part;
    if (!ReadFrame(region, part))
        return;
    // With the region starting at (100, 50), bitmap pixel (110, 55) is pixel (10, 5) of part.
    edit(part, region.x0, region.y0);
    WriteFrame(region, part);
}

void GlBitmap::CopyWhole(int32_t x, int32_t y, qBitmap* target, std::optional<uint32_t> key)
{
    if (!target)
        return;
    GlBitmap* to = AsGl(target);
    PixelImage copy;
    const PixelImage& source = SourceFor(to, copy);
    to->EditPixels({x, y, End(x, source.Width()), End(y, source.Height())},
                   [&](PixelImage& pixels, int left, int top) { CopyPixels(source, pixels, x - left, y - top, key); });
}

void GlBitmap::CopyTo(int32_t x, int32_t y, qBitmap* target)
{
    CopyWhole(x, y, target, std::nullopt);
}

// Both rectangles are x, y, width, height.
void GlBitmap::BlitTo(qBitmap* target, const float source[4], const float destination[4], std::optional<uint32_t> key)
{
    if (!target || !source || !destination)
        return;
    GlBitmap* to = AsGl(target);
    PixelImage copy;
    const PixelImage& from = SourceFor(to, copy);
    const PixelRect fromRect{source[0], source[1], source[2], source[3]};
    const PixelRect toRect{destination[0], destination[1], destination[2], destination[3]};
    // Floor and Ceil take in partly covered pixels, and one more is added at the end: x 10.5 with
    // width 20 gives 10 to 31 + 1 = 32. A width of -20 from x 50 gives 50 to 31, which EditPixels
    // drops as empty.
    const Region region{Floor(toRect.x), Floor(toRect.y), Ceil(double(toRect.x) + toRect.w) + 1,
                        Ceil(double(toRect.y) + toRect.h) + 1};
    to->EditPixels(region,
                   [&](PixelImage& pixels, int left, int top)
                   {
                       PixelRect shifted{toRect.x - float(left), toRect.y - float(top), toRect.w, toRect.h};
                       BlitPixels(from, fromRect, pixels, shifted, key);
                   });
}

#if defined(TESK_DRIVER_1_31)
// (10, 20, 50, 80) becomes x 10, y 20, width 40, height 60, the form BlitTo takes.
void GlBitmap::Blit(const float source[4], const float destination[4], qBitmap* target)
{
    if (!source || !destination)
        return;
    // Rectangles arrive as (left, top, right, bottom).
    const float from[4] = {source[0], source[1], source[2] - source[0], source[3] - source[1]};
    const float to[4] = {destination[0], destination[1], destination[2] - destination[0],
                         destination[3] - destination[1]};
    BlitTo(target, from, to, std::nullopt);
}
#else
// The key belongs to the source: Blit and BlitRect pass it on, CopyTo does not.
void GlBitmap::SetColorKey(ARGB color)
{
    colorKey_ = color;
}

void GlBitmap::Blit(int32_t x, int32_t y, qBitmap* target)
{
    CopyWhole(x, y, target, colorKey_);
}

void GlBitmap::BlitRect(const float source[4], const float destination[4], qBitmap* target)
{
    BlitTo(target, source, destination, colorKey_);
}

void GlBitmap::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, ARGB color)
{
    if (width <= 0 || height <= 0)
        return;
    EditPixels({x, y, End(x, width), End(y, height)}, [&](PixelImage& pixels, int left, int top)
               { FillPixels(pixels, x - left, y - top, width, height, color); });
}

void GlBitmap::DrawLine(float x1, float y1, float x2, float y2, ARGB color)
{
    // The ends may come in any order. A margin is kept on both sides: x from 5.2 to 9.7 gives 4 up
    // to, but not including, 12.
    const Region region{Floor(std::fmin(x1, x2)) - 1, Floor(std::fmin(y1, y2)) - 1, Ceil(std::fmax(x1, x2)) + 2,
                        Ceil(std::fmax(y1, y2)) + 2};
    EditPixels(region,
               [&](PixelImage& pixels, int left, int top) {
                   DrawLinePixels(pixels, x1 - float(left), y1 - float(top), x2 - float(left), y2 - float(top), color);
               });
}
#endif

bool GlBitmap::ReadFrame(Region region, PixelImage& out) const
{
    const int width = region.x1 - region.x0, height = region.y1 - region.y0;
    if (!host_->Context() || !out.Allocate(width, height, PixelLayout::B8G8R8))
        return false;
    // Comes before the guard, so that the guard saves and restores the state as this call leaves
    // it.
    host_->BeforeFrameAccess();
    FrameStateGuard guard;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, host_->FrameBuffer());
    std::vector<uint8_t> rows(out.Size());
    // OpenGL counts rows from the bottom.
    glReadPixels(region.x0, host_->SurfaceHeight() - region.y1, width, height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
    // For rows 100 to 150 of a 480-row surface the read starts at OpenGL row 480 - 150 = 330, the
    // region's bottom row. The buffer's last row, 49, is therefore row 0 of out.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * out.Pitch(), out.Pitch(), out.Row(y));
    return true;
}

void GlBitmap::WriteFrame(Region region, const PixelImage& pixels) const
{
    if (!host_->Context() || pixels.Layout() != PixelLayout::B8G8R8)
        return;
    host_->BeforeFrameAccess();
    FrameStateGuard guard;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, pixels.Width(), pixels.Height(), 0, GL_BGR, GL_UNSIGNED_BYTE,
                 pixels.Data());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, host_->FrameBuffer());
    // The texture's first row is the region's top row: blitting turns it upside down.
    const int top = host_->SurfaceHeight() - region.y0;
    // With a 480-row surface, y0 100 and 50 rows, top is 380 and the target runs from 380 down to
    // 330; the reversed order is what flips the picture.
    glBlitFramebuffer(0, 0, pixels.Width(), pixels.Height(), region.x0, top, region.x0 + pixels.Width(),
                      top - pixels.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

// Returns 0, leaving the present binding as it is, for the back buffer, an empty bitmap or a
// missing context.
unsigned GlBitmap::BindTexture()
{
    if (IsBackBuffer() || Pixels().Empty() || !host_->Context())
        return 0;
    if (texture_ && textureContext_ != host_->Context())
        texture_ = 0; // it went with its context
    if (texture_ && !textureStale_)
    {
        glBindTexture(GL_TEXTURE_2D, texture_);
        return texture_;
    }
    // Textures are never changed once made: changed pixels find (or make) another one.
    DeleteTexture();
    // Upload writes to whatever texture is bound, so it relies on Acquire having bound the new one
    // before calling back.
    texture_ = host_->Textures().Acquire(ContentKey(), [this] { Upload(); });
    textureContext_ = host_->Context();
    textureStale_ = false;
    return texture_;
}

// Neither binds nor uploads; 0 means BindTexture has work to do or there is nothing to bind. The
// context is also tested by itself, as two zero contexts would compare equal.
unsigned GlBitmap::ReadyTexture() const
{
    if (!texture_ || textureStale_ || textureContext_ != host_->Context() || !host_->Context() || Pixels().Empty())
        return 0;
    return texture_;
}

// Edge clamping is kept out of the texture, as Upload sets no wrap mode, so bitmaps with the same
// pixels but different flags can share one.
int GlBitmap::SamplerBits() const
{
    return (flags_ & kBitmapOneColumn ? kSampleClampAcross : 0) | (flags_ & kBitmapOneRow ? kSampleClampAlong : 0) |
           (mipMapped_ ? kSampleMipMaps : 0);
}

// Hashing walks over all the pixels, so the result is kept until contentKnown_ is cleared. Equal
// keys count as equal contents; the pixels themselves are not compared.
const SharedTextures::Key& GlBitmap::ContentKey()
{
    if (contentKnown_)
        return content_;
    // Everything Upload reads: the pixels, their size and layout, and whether mip levels are made.
    XXH3_state_t* state = XXH3_createState();
    XXH3_128bits_reset(state);
    // Without the sizes a 4 by 2 and a 2 by 4 image with the same bytes would get one key.
    const int32_t header[4] = {Pixels().Width(), Pixels().Height(), static_cast<int32_t>(Pixels().Layout()),
                               mipMapped_ ? 1 : 0};
    XXH3_128bits_update(state, header, sizeof(header));
    XXH3_128bits_update(state, Pixels().Data(), Pixels().Size());
    const XXH128_hash_t hash = XXH3_128bits_digest(state);
    XXH3_freeState(state);
    content_ = SharedTextures::Key{hash.low64, hash.high64};
    contentKnown_ = true;
    return content_;
}

// Null, the back buffer and an empty bitmap give the default Identity, so it does not stand for
// one particular bitmap.
GlBitmap::Identity GlBitmap::IdentityOf(qBitmap* bitmap)
{
    GlBitmap* own = static_cast<GlBitmap*>(bitmap);
    if (!own || own->IsBackBuffer() || own->Pixels().Empty())
        return Identity{};
    return Identity{own->ContentKey(), own->SamplerBits()};
}

void GlBitmap::Upload()
{
    // Every upload of the driver says how its rows are packed, so nothing is asked back here
    // (a texture is uploaded in the middle of a frame).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const PixelLayout layout = Pixels().Layout();
    int levels = 1;
    if (IsBlockLayout(layout) && host_->HasBlockCompression())
    {
        // Block data goes up as it is; smaller levels are made here, as OpenGL does not make
        // them for compressed textures.
        const GLint internal = UploadFormatOf(layout).internal;
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internal, Pixels().Width(), Pixels().Height(), 0,
                               static_cast<GLsizei>(Pixels().Size()), Pixels().Data());
        PixelImage level = mipMapped_ ? HalveImage(Pixels()) : PixelImage();
        while (!level.Empty())
        {
            // The next level is halved from level and not from this encoded copy, so compression
            // losses do not add up from level to level.
            PixelImage encoded = level;
            if (!encoded.ConvertTo(layout))
                break;
            glCompressedTexImage2D(GL_TEXTURE_2D, levels++, internal, encoded.Width(), encoded.Height(), 0,
                                   static_cast<GLsizei>(encoded.Size()), encoded.Data());
            if (level.Width() == 1 && level.Height() == 1)
                break;
            level = HalveImage(level);
        }
    }
    else
    {
        const PixelImage* source = &Pixels();
        PixelImage converted;
        if (!UploadFormatOf(layout).internal || IsBlockLayout(layout))
        {
            // Alpha-only pixels and block data without compression support go up decoded.
            converted = Pixels();
            // Bc1 loses its alpha here just as in the compressed upload; other layouts keep
            // theirs.
            converted.ConvertTo(layout == PixelLayout::Bc1 ? PixelLayout::B8G8R8 : PixelLayout::A8R8G8B8);
            source = &converted;
        }
        const UploadFormat format = UploadFormatOf(source->Layout());
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, source->Width(), source->Height(), 0, format.format,
                     format.type, source->Data());
        if (mipMapped_)
        {
            glGenerateMipmap(GL_TEXTURE_2D);
            // A 300 by 200 image has 1 + 8 = 9 levels, their widths being 300, 150, 75, 37, 18, 9,
            // 4, 2 and 1.
            levels = 1 + static_cast<int>(std::log2(std::max(source->Width(), source->Height())));
        }
    }
    // levels counts what was really made, also when a conversion stopped the chain early. With a
    // mipmap filter, a level missing below this limit would make the texture incomplete, and it
    // would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
