/*
 * Keeps recently used decoded pictures in memory, keyed by path and format. Find stamps the file
 * and returns an entry only while its stamp still matches; Keep adds one at the front and drops
 * the last when there are too many.
 */
#include "PictureCache.h"

#include <sys/stat.h>

namespace
{
constexpr size_t kKeptPictures = 16;
// Compared with Size(): 1 << 20 is 1048576, and a picture of exactly that size is still kept.
constexpr size_t kLargestKept = size_t(1) << 20;
} // namespace

PictureCache& PictureCache::Shared()
{
    static PictureCache cache;
    return cache;
}

PictureCache::Stamp PictureCache::StampOf(const std::string& path)
{
    Stamp stamp;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<int64_t>(info.st_size);
    // Whole nanoseconds: 5 s and 7 ns become 5000000007.
    stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.known = true;
    return stamp;
}

std::shared_ptr<const PixelImage> PictureCache::Find(const std::string& path, int32_t format, Stamp* stamp)
{
    *stamp = StampOf(path);
    for (auto at = entries_.begin(); at != entries_.end(); ++at)
    {
        if (at->path != path || at->format != format)
            continue;
        if (!(at->stamp == *stamp))
        {
            entries_.erase(at);
            return nullptr;
        }
        // Moves the entry to the front without copying; the iterator stays valid for the return
        // below.
        entries_.splice(entries_.begin(), entries_, at);
        return at->pixels;
    }
    return nullptr;
}

void PictureCache::Keep(const std::string& path, int32_t format, const Stamp& stamp,
                        std::shared_ptr<const PixelImage> pixels)
{
    if (!stamp.known || !pixels || pixels->Size() > kLargestKept)
        return;
    entries_.push_front(Entry{path, format, stamp, std::move(pixels)});
    // Hits move to the front, so the last entry is the one unused for longest.
    if (entries_.size() > kKeptPictures)
        entries_.pop_back();
}
