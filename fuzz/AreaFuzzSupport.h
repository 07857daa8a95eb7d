#pragma once

// Shared by the area document's fuzz targets.
#include "terrain/AreaFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

//! Calls read with the path of an in-memory file holding data: the readers take paths,
//! and this gives them one without touching the disk.
template <typename Read> void WithMemoryFile(const uint8_t* data, size_t size, Read read)
{
    int fd = memfd_create("fuzz-input", 0);
    if (fd < 0)
        return;
    if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size))
        read(("/proc/self/fd/" + std::to_string(fd)).c_str());
    close(fd);
}

//! Traps unless every library and entry index of the document points at something.
inline void CheckAreaIndices(const AreaFile& area)
{
    int entries = 0;
    for (AreaEntry* entry = area.entries; entry; entry = entry->next, ++entries)
        if (entry->library < 0 || entry->library >= area.libraryCount)
            __builtin_trap();
    for (AreaInstance* instance = area.instances; instance; instance = instance->next)
        if (instance->entry < 0 || instance->entry >= entries)
            __builtin_trap();
}
