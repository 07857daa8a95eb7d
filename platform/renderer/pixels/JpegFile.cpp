/*
 * Decodes a JPEG held in memory through TurboJPEG. The header is read first for the size, the size
 * is checked and storage allocated, and only then are the pixels decoded straight into that
 * storage, without a second copy.
 */
#include "platform/renderer/pixels/JpegFile.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>
#include <utility>

namespace
{
struct HandleFree
{
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Returns false so that a caller can fail in one statement. The handle must still be alive, since
// the library's message is read from it.
bool Fail(std::string& error, const char* what, tjhandle handle)
{
    error = std::string(what) + " (" + tjGetErrorStr2(handle) + ")";
    return false;
}
} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& out, std::string& error)
{
    // The library takes the length as unsigned long, which has only 32 bits on some platforms; the
    // casts below would cut a larger size short.
    if (size > static_cast<size_t>(ULONG_MAX))
    {
        error = "Picture file too large";
        return false;
    }
    std::unique_ptr<void, HandleFree> handle(tjInitDecompress());
    if (!handle)
    {
        error = "Out of memory for a JPEG decoder";
        return false;
    }
    tjhandle jpeg = handle.get();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(jpeg, data, static_cast<unsigned long>(size), &width, &height, &subsampling, &colorspace) !=
        0)
        return Fail(error, "Unknown or corrupt picture", jpeg);
    // A local image takes the pixels, so a decode that stops halfway never shows in out.
    PixelImage image;
    if (!PixelImage::Fits(width, height, PixelLayout::B8G8R8) || !image.Allocate(width, height, PixelLayout::B8G8R8))
    {
        error = "Picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // A warning means damaged coded data, which would otherwise decode as a grey or smeared
    // picture; a progressive file may hold more scans than any real one needs.
    if (tjDecompress2(jpeg, data, static_cast<unsigned long>(size), image.Data(), width,
                      static_cast<int>(image.Pitch()), height, TJPF_BGR, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return Fail(error, "Corrupt picture", jpeg);
    out = std::move(image);
    return true;
}
