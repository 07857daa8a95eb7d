#pragma once

// Shared by the octree and particle fuzz targets: the loaders take paths, so the input is
// handed to them as an in-memory file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

//! An anonymous in-memory file holding the bytes, reachable by path while it lives.
class FuzzInputFile
{
public:
    FuzzInputFile(const uint8_t* data, size_t size) : fd(memfd_create("fuzz-loader-input", 0))
    {
        if (fd >= 0 && size > 0 && write(fd, data, size) != static_cast<ssize_t>(size))
        {
            close(fd);
            fd = -1;
        }
        if (fd >= 0)
            path = "/proc/self/fd/" + std::to_string(fd);
    }
    ~FuzzInputFile()
    {
        if (fd >= 0)
            close(fd);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    bool Ready() const { return fd >= 0; }
    //! Where the loader finds the bytes.
    std::string path;

private:
    int fd;
};
