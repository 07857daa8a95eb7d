/*
 * Reads a whole file into memory and replaces a whole file on disk through POSIX calls. Both
 * functions return false with error filled in on failure, and build the message before a later
 * call can change errno. ReplaceFile sends its bytes through WriteAll into a temporary file, and
 * only one that is completely written, synced and closed is renamed over the old file.
 */
#include "core/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked: if 60 of 100 go out, data moves on by 60 and the
        // loop tries the remaining 40.
        ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
} // namespace

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes, TeskError& error)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = TeskError("Can't open %s: %s", path, std::strerror(errno));
        return false;
    }
    // Cleared only after a successful open, so a failed open leaves the caller's bytes alone,
    // while a failed read leaves the part read so far.
    bytes.clear();
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<size_t>(info.st_size));
    // Read to the end rather than trusting the size: some files report none.
    uint8_t chunk[65536];
    for (;;)
    {
        ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = TeskError("Can't read %s: %s", path, std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

bool ReplaceFile(const char* path, const void* data, size_t size, TeskError& error)
{
    // The name extends the target's own path because rename cannot move a file across file
    // systems.
    std::string temporary = std::string(path) + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
    {
        error = TeskError("Can't create %s: %s", path, std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; give it the mode a plain create would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Kept because close may overwrite errno; the message uses this value when writing or syncing
    // failed, and close's own otherwise.
    int writeErrno = errno;
    bool closed = ::close(fd) == 0;
    if (!written || !closed)
    {
        error = TeskError("Can't write %s: %s", path, std::strerror(written ? errno : writeErrno));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path) != 0)
    {
        error = TeskError("Can't replace %s: %s", path, std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
