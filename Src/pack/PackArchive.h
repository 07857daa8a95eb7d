#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The archive cache of the file layer: every archive opened once stays open, with its member
// table, until the program ends.

//! One member of an archive's central directory.
struct PackEntry
{
    uint32_t nameHash;
    uint32_t localHeaderOffset;
    // The directory's sizes, used for members whose local header leaves them to a data descriptor.
    uint32_t compressedSize;
    uint32_t uncompressedSize;
};

//! An archive that has been opened, kept in a singly linked list (newest first).
struct PackArchive
{
    uint32_t nameHash = 0;
    std::string path; //!< the name it was opened by; tells apart archives whose hashes collide
    int32_t entryCount = 0;
    FILE* file = nullptr;
    uint64_t fileLength = 0;
    uint32_t centralDirectoryOffset = 0;
    uint32_t centralDirectorySize = 0;
    std::vector<PackEntry> entries; //!< sorted by name hash
    PackArchive* next = nullptr;
};

//! Longest archive extension, without its terminator.
constexpr size_t kPackExtensionLength = 4;
//! The archive extension, with its dot.
extern char PackExtension[kPackExtensionLength + 1];
//! Head of the archive list.
extern PackArchive* PackArchives;

//! The cached archive opened by this name (letter case aside), or null.
PackArchive* PackFindArchive(const char* path);
//! A new record with an entry table of entryCount members, put at the head of the list.
PackArchive* PackAddArchive(const char* path, int entryCount);
//! Orders two entries by name hash, as unsigned numbers: -1, 0 or 1.
int PackEntryCompare(const PackEntry& a, const PackEntry& b);
//! Closes every cached archive and empties the list.
void PackFreeArchives();

//! Reads the central directory of an archive just opened as file, and caches it under path.
//! On failure the file is closed, nothing stays cached, and null is returned.
PackArchive* PackLoadArchive(const char* path, FILE* file);
//! The entry whose name hashes to nameHash, or null.
const PackEntry* PackFindEntry(const PackArchive& archive, uint32_t nameHash);

//! PackNameHash of length bytes.
uint32_t PackHashBytes(const char* text, size_t length);

//! Little-endian fields of the archive's records.
inline uint32_t PackGet16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}
inline uint32_t PackGet32(const unsigned char* p)
{
    return PackGet16(p) | (PackGet16(p + 2) << 16);
}
