/*
 * Turns picture files into PixelImage pixels and back. LoadPicture finds the file, reads it whole
 * and hands the bytes to DecodePicture, which refuses incomplete ones and picks a decoder by
 * content, not by file name. PNG, JPEG and 16-bit TGA pictures go to their own decoders, and
 * DecodeOther takes the rest. SavePicture picks the encoder by the file name and writes through a
 * temporary file.
 */
#include "platform/renderer/pixels/PictureFile.h"

#include "platform/renderer/pixels/BmpFile.h"
#include "platform/renderer/pixels/JpegFile.h"
#include "platform/renderer/pixels/PictureChecks.h"
#include "platform/renderer/pixels/PngFile.h"
#include "platform/renderer/pixels/TgaFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// The TGA and BMP decoders are compiled into this file alone, with internal linkage, so they
// never clash with another copy in the process; pictures larger than a bitmap may be are
// refused before anything is allocated for them. PNG and JPEG files, the compressed ones,
// go to decoders made for untrusted input.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
// Pictures are decoded on the thread that draws. Thread storage in a library that is let go
// again outlives it in the threads' tables, where the leak checker trips over it at exit.
#define STBI_NO_THREAD_LOCALS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

// The decoder's own limit must not be the tighter one, or it would refuse sides that
// PixelImage::Fits accepts.
static_assert(PixelImage::kMaxSide <= STBI_MAX_DIMENSIONS);

namespace
{

std::string SizeText(int w, int h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

// Owns the decoder's buffer and frees it on every way out of DecodeOther. Don't copy it: two
// copies would free the same buffer.
struct StbPixels
{
    stbi_uc* pixels = nullptr;
    ~StbPixels() { stbi_image_free(pixels); }
};

bool DecodeOther(const uint8_t* data, size_t size, PixelImage& out, std::string& error)
{
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (size > size_t(INT32_MAX))
    {
        error = "Picture file too large";
        return false;
    }
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    {
        error = std::string("Unknown or corrupt picture (") + stbi_failure_reason() + ")";
        return false;
    }
    // Two channels are grey with alpha and four are colour with alpha; one and three carry no
    // alpha, so three bytes a pixel are enough.
    const PixelLayout layout = channels == 2 || channels == 4 ? PixelLayout::A8R8G8B8 : PixelLayout::B8G8R8;
    // Checked at 4 bytes a pixel whichever layout was picked, as the decoder's buffer can need
    // that much. A 10000x8000 picture is refused even without alpha: 320,000,000 bytes against a
    // limit of 268,435,456.
    if (!PixelImage::Fits(width, height, PixelLayout::A8R8G8B8))
    {
        error = "Picture too large: " + SizeText(width, height);
        return false;
    }
    StbPixels decoded;
    decoded.pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 0);
    if (!decoded.pixels)
    {
        error = std::string("Corrupt picture (") + stbi_failure_reason() + ")";
        return false;
    }
    // The decoder may learn the real size only while decoding; trust what it delivered.
    if (channels < 1 || channels > 4 || !out.Allocate(width, height, layout))
    {
        error = "Picture too large: " + SizeText(width, height);
        return false;
    }
    // The decoder delivers its rows top first and without padding, so one pointer can walk the
    // whole buffer.
    const stbi_uc* in = decoded.pixels;
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = out.Row(y);
        for (int x = 0; x < width; ++x, in += channels)
        {
            // Grey pictures repeat their one value in all three colours, and alpha stays 0xFF
            // where the file has none. The grey and alpha pair 0x80, 0x40 becomes 0x40808080.
            uint32_t r = in[0], g = in[0], b = in[0], a = 0xFF;
            if (channels >= 3)
            {
                g = in[1];
                b = in[2];
            }
            if (channels == 2)
                a = in[1];
            if (channels == 4)
                a = in[3];
            EncodePixel(layout, row + size_t(x) * TraitsOf(layout).bytesPerPixel, a << 24 | r << 16 | g << 8 | b);
        }
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Finds the file when its name or a folder of it is written in another letter case.
std::string ResolvePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // An exact match is taken at once, so it beats names that differ only in case.
    if (path.empty() || Exists(path))
        return path;
    std::string resolved;
    size_t start = 0;
    if (path[0] == '/')
    {
        resolved = "/";
        start = 1;
    }
    // Corrects one part at a time, because a folder's real name is needed before it can be
    // searched. With data/tex.tga on disk, Data/Tex.TGA becomes data/ and then data/tex.tga. The
    // <= lets a path that ends in a slash finish with an empty part.
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::string folder = resolved.empty() ? "." : resolved;
        std::string candidate = resolved + part;
        if (!part.empty() && !Exists(candidate))
        {
            if (DIR* dir = opendir(folder.c_str()))
            {
                while (dirent* entry = readdir(dir))
                {
                    // When several names differ only in case, the first one readdir returns wins.
                    if (strcasecmp(entry->d_name, part.c_str()) == 0)
                    {
                        candidate = resolved + entry->d_name;
                        break;
                    }
                }
                closedir(dir);
            }
        }
        // Without a match the part stays as written, and opening the file then fails in
        // LoadPicture.
        resolved = candidate;
        if (slash == std::string::npos)
            break;
        resolved += '/';
        start = slash + 1;
    }
    return resolved;
}

} // namespace

bool DecodePicture(const uint8_t* data, size_t size, PixelImage& out, std::string& error)
{
    if (!data || size == 0)
    {
        error = "Empty picture file";
        return false;
    }
    if (!IsComplete(data, size))
    {
        error = "Truncated picture file";
        return false;
    }
    if (IsPng(data, size))
        return DecodePng(data, size, out, error);
    if (IsJpeg(data, size))
        return DecodeJpeg(data, size, out, error);
    TgaHeader tga;
    // TGA files have no signature at their start, so they are tried after the kinds that do, and a
    // bitmap is ruled out before its bytes are read as a TGA header.
    if (!IsBmp(data, size) && ReadTgaHeader(data, size, tga) && IsTga16(tga))
        return DecodeTga16(tga, data, size, out, error);
    return DecodeOther(data, size, out, error);
}

bool LoadPicture(const std::string& path, PixelImage& out, std::string& error)
{
    const std::string resolved = ResolvePath(path);
    FILE* file = std::fopen(resolved.c_str(), "rb");
    if (!file)
    {
        error = "Can't open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    bool ok = true;
    // A picture file is never larger than the biggest bitmap plus its headers.
    const size_t limit = PixelImage::kMaxBytes + (size_t(1) << 20);
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    {
        // Tested before the append, so the buffer stays within 257 MiB however long the file is.
        if (bytes.size() + got > limit)
        {
            ok = false;
            error = "Picture file too large: " + path;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
    // half-read file is not decoded.
    if (ok && std::ferror(file))
    {
        ok = false;
        error = "Error reading " + path;
    }
    std::fclose(file);
    return ok && DecodePicture(bytes.data(), bytes.size(), out, error);
}

bool SavePicture(const PixelImage& image, const std::string& path, std::string& error)
{
    if (image.Empty())
    {
        error = "Bitmap has no pixels";
        return false;
    }
    std::string target = path;
    // Unlike LoadPicture, this looks up no other letter case: the file gets the name as given.
    std::replace(target.begin(), target.end(), '\\', '/');
    const bool bmp = target.size() >= 4 && strcasecmp(target.c_str() + target.size() - 4, ".bmp") == 0;
    const std::vector<uint8_t> bytes = bmp ? EncodeBmp(image) : EncodeTga(image);
    // Kept in the target's folder because rename can't move a file to another file system.
    const std::string temporary = target + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        error = "Can't create " + path;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes the
    // last buffered bytes, so a full disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "Error writing " + path;
        return false;
    }
    return true;
}
