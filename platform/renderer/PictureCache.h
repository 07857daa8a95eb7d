#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// The last pictures loaded, decoded and converted, by path and format, for as long as the
// path names the same file as it was (same file, size and modification time): an area loads
// one picture for each of thousands of placed objects. Small pictures only, and a few.
class PictureCache
{
public:
    // The one of the process (the driver is loaded once).
    static PictureCache& Shared();

    // Which file a path names now, and how it was last written.
    struct Stamp
    {
        uint64_t device = 0, inode = 0;
        int64_t size = 0;
        int64_t modified = 0; // nanoseconds
        bool known = false;   // the path names a readable file
        bool operator==(const Stamp& other) const
        {
            return known && other.known && device == other.device && inode == other.inode && size == other.size &&
                   modified == other.modified;
        }
    };

    // The pixels of the picture at path converted to format, when they are kept for the
    // file as it is now; else null, and stamp says what the file is now, to Keep what is
    // then loaded from it. The pixels are shared: whoever changes them copies them first.
    std::shared_ptr<const PixelImage> Find(const std::string& path, int32_t format, Stamp* stamp);
    // Keeps the pixels the file (as Find found it) gave in format.
    void Keep(const std::string& path, int32_t format, const Stamp& stamp, std::shared_ptr<const PixelImage> pixels);

private:
    struct Entry
    {
        std::string path;
        int32_t format = 0;
        Stamp stamp;
        std::shared_ptr<const PixelImage> pixels;
    };
    static Stamp StampOf(const std::string& path);

    std::list<Entry> entries_; // most recently used first
};
