/*
 * Implements bitmaps, primitives and lights that log their calls and keep their state in memory
 * instead of drawing. Bitmap and primitive methods go through Record, which first reports use
 * after release and then adds the operation and its arguments to the device's log; lights write to
 * that log directly. A bitmap's size, format and flags must be set before Allocate, which derives
 * the pixel buffer from them. Releasing changes only a count or a flag, so the object's state
 * stays readable.
 */
#include "support/RecordingObjects.h"

#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

int32_t FormatBytesPerPixel(int32_t format)
{
    switch (format)
    {
    case kFormatRGB24:
        return 3;
    case kFormatRGB565:
    case kFormatXRGB1555:
    case kFormatARGB1555:
    case kFormatARGB4444:
        return 2;
    case kFormatA8:
        return 1;
    // Zero doubles as the mark of a block format: RowCount tests for it to count rows of blocks
    // instead of rows of pixels.
    case kFormatBC1:
    case kFormatBC2:
    case kFormatBC3:
        return 0;
    default:
        return 4;
    }
}

int32_t FormatPitch(int32_t format, int32_t width)
{
    // Partial blocks count as whole ones: a width of 5 gives (5 + 3) / 4 = 2 blocks, so a BC1 row
    // takes 16 bytes and a BC2 or BC3 row 32.
    int32_t blocks = (width + 3) / 4;
    switch (format)
    {
    case kFormatBC1:
        return blocks * 8;
    case kFormatBC2:
    case kFormatBC3:
        return blocks * 16;
    default:
        return width * FormatBytesPerPixel(format);
    }
}

namespace
{
// Must round the same way as FormatPitch, since the buffer size is the product of the two.
int32_t RowCount(int32_t format, int32_t height)
{
    return FormatBytesPerPixel(format) == 0 ? (height + 3) / 4 : height;
}
} // namespace

// ---- RecordingBitmap ----

RecordingBitmap::RecordingBitmap(RecordingDevice& device, std::string label, bool texture)
    : device(device), label(std::move(label)), texture(texture)
{
}

// The check runs before the caller changes anything, so the last valid Release passes and the next
// call fails. ADD_FAILURE is nonfatal: the call is still logged and carried out. Label() is read
// here too, so a Create or Load that names the bitmap is logged under the previous name.
template <class... Args> void RecordingBitmap::Record(const char* operation, const Args&... args)
{
    if (Freed())
        ADD_FAILURE() << operation << " on " << Label() << " after its last Release";
    device.log.Add(Label(), operation, ArgList(args...));
}

// Drops the old contents and fills the new buffer with zeros. A 16 by 8 bitmap takes 32 * 8 = 256
// bytes in RGB565, but 32 * 2 = 64 in BC1, where each row covers four lines of pixels.
void RecordingBitmap::Allocate()
{
    mipMaps = texture && (flags & kBitmapNoMipMaps) == 0;
    size_t size = static_cast<size_t>(FormatPitch(format, width)) * RowCount(format, height);
    pixels.assign(size, 0);
}

// The size is checked before any field is set, so a refused call leaves the earlier name, size and
// pixels as they were and changes only the error text.
int32_t RecordingBitmap::Create(const char* newName, int32_t newWidth, int32_t newHeight, int32_t newFormat,
                                int32_t newFlags)
{
    Record("Create", newName, newWidth, newHeight, newFormat, newFlags);
    if (newWidth <= 0 || newHeight <= 0)
    {
        error = "Invalid size";
        return -1;
    }
    name = newName != nullptr ? newName : "";
    width = newWidth;
    height = newHeight;
    format = newFormat;
    flags = newFlags;
    hasAlpha = FormatHasAlpha(format);
    Allocate();
    return 0;
}

int32_t RecordingBitmap::Load(const char* path, int32_t newFormat, int32_t newFlags)
{
    Record("Load", path, newFormat, newFlags);
    // The registered files are tried first and the findPicture callback only when they have no
    // match. A null path is looked up as an empty key because a std::string can't be built from
    // null.
    auto it = device.files.find(path != nullptr ? path : "");
    PictureFile found;
    if (it != device.files.end())
        found = it->second;
    else if (path == nullptr || device.findPicture == nullptr || !device.findPicture(path, &found))
    {
        error = std::string("Can't open ") + ArgText(path);
        return -1;
    }
    name = path;
    width = found.width;
    height = found.height;
    // Zero asks for the picture's own format; any other value converts to that format.
    format = newFormat != 0 ? newFormat : found.format;
    flags = newFlags;
    // Alpha known from the picture counts even when the chosen format has none.
    hasAlpha = found.hasAlpha || FormatHasAlpha(format);
    Allocate();
    // Stored bytes are used only if no conversion took place and their count matches the buffer
    // exactly; otherwise the pixels stay zero.
    auto stored = device.filePixels.find(path);
    if (stored != device.filePixels.end() && format == found.format && stored->second.size() == pixels.size())
        pixels = stored->second;
    return 0;
}

// Takes only the size from the source; the new pixels are zero. The size is read through the
// source's own methods, so its log gains GetWidth and GetHeight entries and a released source
// fails the test.
int32_t RecordingBitmap::CreateFromBitmap(const char* newName, qBitmap* source, int32_t newFormat, int32_t newFlags)
{
    Record("CreateFromBitmap", newName, source, newFormat, newFlags);
    if (source == nullptr)
    {
        error = "No source";
        return -1;
    }
    name = newName != nullptr ? newName : "";
    width = source->GetWidth();
    height = source->GetHeight();
    format = newFormat;
    flags = newFlags;
    hasAlpha = FormatHasAlpha(format);
    Allocate();
    return 0;
}

#if defined(TESK_DRIVER_1_281)
void RecordingBitmap::SetColorKey(ARGB color)
{
    Record("SetColorKey", color);
    colorKey = color;
}
#endif

// Hands back this same object, and each added reference needs its own Release before the bitmap
// counts as freed.
qBitmap* RecordingBitmap::AddRef()
{
    Record("AddRef");
    ++refs;
    return this;
}

int32_t RecordingBitmap::Reformat(int32_t newFormat)
{
    Record("Reformat", newFormat);
    // The preset status is cleared before it is used, so it affects one call only: with -1 set,
    // the first Reformat fails and the second succeeds.
    int32_t status = reformatStatus;
    reformatStatus = 0;
    if (status < 0)
    {
        error = "Reformat failed";
        return status;
    }
    format = newFormat;
    Allocate();
    return 0;
}

// Only logged: no file is written, and success is always reported.
int32_t RecordingBitmap::SaveTGA(const char* path)
{
    Record("SaveTGA", path);
    return 0;
}

#if defined(TESK_DRIVER_1_281)
void RecordingBitmap::Blit(int32_t x, int32_t y, qBitmap* target)
{
    Record("Blit", x, y, target);
}
#endif

// Only logged; the target's pixels do not change, so tests check the call and not the picture.
void RecordingBitmap::CopyTo(int32_t x, int32_t y, qBitmap* target)
{
    Record("CopyTo", x, y, target);
}

#if defined(TESK_DRIVER_1_31)
void RecordingBitmap::Blit(const float source[4], const float destination[4], qBitmap* target)
{
    Record("Blit", source[0], source[1], source[2], source[3], destination[0], destination[1], destination[2],
           destination[3], target);
}
#else
void RecordingBitmap::BlitRect(const float source[4], const float destination[4], qBitmap* target)
{
    Record("BlitRect", source[0], source[1], source[2], source[3], destination[0], destination[1], destination[2],
           destination[3], target);
}

void RecordingBitmap::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, ARGB color)
{
    Record("FillRect", x, y, w, h, color);
}

void RecordingBitmap::DrawLine(float x1, float y1, float x2, float y2, ARGB color)
{
    Record("DrawLine", x1, y1, x2, y2, color);
}
#endif

// The pointer leads straight into the pixel vector, so writes through it are what tests later see.
// Allocate may move that storage, so don't keep the pointer across Create, Load or Reformat. Null
// is returned while nothing has been allocated.
void* RecordingBitmap::Lock(int32_t mode)
{
    Record("Lock", mode);
    locked = true;
    return pixels.empty() ? nullptr : pixels.data();
}

void RecordingBitmap::Unlock()
{
    Record("Unlock");
    locked = false;
}

// Extra calls take the count below zero, which Freed() still treats as released.
void RecordingBitmap::Release()
{
    Record("Release");
    --refs;
}

// Leaves mipMaps alone: that is worked out only in Allocate, so a changed kBitmapNoMipMaps shows
// in HasMipMaps after the next allocation.
void RecordingBitmap::SetFlags(int32_t newFlags)
{
    Record("SetFlags", newFlags);
    flags = newFlags;
}

const char* RecordingBitmap::GetName()
{
    Record("GetName");
    return name.c_str();
}

int32_t RecordingBitmap::GetWidth()
{
    Record("GetWidth");
    return width;
}

int32_t RecordingBitmap::GetHeight()
{
    Record("GetHeight");
    return height;
}

int32_t RecordingBitmap::GetBytesPerPixel()
{
    Record("GetBytesPerPixel");
    return FormatBytesPerPixel(format);
}

int32_t RecordingBitmap::GetPitch()
{
    Record("GetPitch");
    return FormatPitch(format, width);
}

int32_t RecordingBitmap::GetFormat()
{
    Record("GetFormat");
    return format;
}

bool RecordingBitmap::HasMipMaps()
{
    Record("HasMipMaps");
    return mipMaps;
}

// Alpha is kept apart from the flags the caller passed and merged in here, so the result can hold
// a bit that was never set by the caller.
int32_t RecordingBitmap::GetFlags()
{
    Record("GetFlags");
    return flags | (hasAlpha ? kBitmapHasAlpha : 0);
}

// Holds the text of the latest failure; a later success does not clear it.
const char* RecordingBitmap::GetErrorString(int32_t unused)
{
    Record("GetErrorString", unused);
    return error.c_str();
}

// ---- RecordingPrimitive ----

#if defined(TESK_DRIVER_1_31)
RecordingPrimitive::RecordingPrimitive(RecordingDevice& device, std::string label)
    : device(device), label(std::move(label))
{
}

// Primitives have no reference count, so a single Release makes every later recorded call a
// failure.
template <class... Args> void RecordingPrimitive::Record(const char* operation, const Args&... args)
{
    if (released)
        ADD_FAILURE() << operation << " on " << label << " after its Release";
    device.log.Add(label, operation, ArgList(args...));
}

// Rejects bad arguments before changing any field. Counts of zero are accepted and leave empty
// buffers, for which the lock methods return null. The format is copied, so the caller's structure
// need not outlive the call.
int32_t RecordingPrimitive::Create(int32_t primitiveType, int32_t newVertexCount, int32_t indexCount,
                                   const VertexFormat* newFormat, int32_t flags)
{
    Record("Create", primitiveType, newVertexCount, indexCount, flags);
    if (newVertexCount < 0 || indexCount < 0 || newFormat == nullptr)
        return -1;
    type = static_cast<uint8_t>(primitiveType);
    format = *newFormat;
    createFlags = flags;
    vertexCount = newVertexCount;
    vertices.assign(static_cast<size_t>(newVertexCount) * format.stride, 0);
    indices.assign(indexCount, 0);
    return 0;
}

void RecordingPrimitive::Release()
{
    Record("Release");
    released = true;
}

void* RecordingPrimitive::LockVertices(int32_t mode)
{
    Record("LockVertices", mode);
    verticesLocked = true;
    return vertices.empty() ? nullptr : vertices.data();
}

void RecordingPrimitive::UnlockVertices()
{
    Record("UnlockVertices");
    verticesLocked = false;
}

uint16_t* RecordingPrimitive::LockIndices(int32_t mode)
{
    Record("LockIndices", mode);
    indicesLocked = true;
    return indices.empty() ? nullptr : indices.data();
}

void RecordingPrimitive::UnlockIndices()
{
    Record("UnlockIndices");
    indicesLocked = false;
}

int32_t RecordingPrimitive::GetVertexCount()
{
    Record("GetVertexCount");
    return vertexCount;
}

int32_t RecordingPrimitive::GetIndexCount()
{
    // The index vector has one element per index, while the vertex vector holds bytes, which is
    // why the vertex count has a field of its own.
    Record("GetIndexCount");
    return static_cast<int32_t>(indices.size());
}

void RecordingPrimitive::GetFormat(VertexFormat* out)
{
    Record("GetFormat");
    *out = format;
}
#endif

// ---- RecordingLight ----

RecordingLight::RecordingLight(RecordingDevice& device, std::string label) : device(device), label(std::move(label)) {}

// Logs the fields as they stand at this moment; later changes reach the log only with another
// Commit.
void RecordingLight::Commit()
{
    device.log.Add(
        label, "Commit",
        ArgList(type, color, position[0], position[1], position[2], direction[0], direction[1], direction[2], range));
}

void RecordingLight::Release()
{
    // Tested before the flag is set, so the first call passes and a second one fails the test.
    if (released)
        ADD_FAILURE() << label << " released twice";
    device.log.Add(label, "Release", {});
    released = true;
}

void RecordingLight::Enable(bool on)
{
    device.log.Add(label, "Enable", ArgList(on));
    enabled = on;
}

const char* RecordingLight::GetErrorString()
{
    device.log.Add(label, "GetErrorString", {});
    return error;
}
