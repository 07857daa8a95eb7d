/*
 * Keeps opened zip archives in a global linked list and finds their members by name hash. Loading
 * reads the end record at the file's tail, follows it to the central directory and turns each
 * directory record into a table entry. The table is then sorted by hash, which the binary search
 * for a member depends on. A record owns its stream, which stays open until the list is freed, at
 * the latest at program exit.
 */
#include "pack/PackArchive.h"

#include "pack/PackFile.h"
#include "pack/PackPath.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

char PackExtension[kPackExtensionLength + 1] = ".zip";
PackArchive* PackArchives = nullptr;

namespace
{
constexpr uint32_t kEndRecordSignature = 0x06054b50;
constexpr uint32_t kDirectorySignature = 0x02014b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryEntrySize = 46;

// Walks the links rather than the records, so removing the head needs no special case. The record
// itself is not freed.
void Unlink(PackArchive* archive)
{
    for (PackArchive** link = &PackArchives; *link; link = &(*link)->next)
        if (*link == archive)
        {
            *link = archive->next;
            return;
        }
}

// Reads the central directory into the archive's entry table; false when it is not usable.
bool ReadDirectory(PackArchive& archive)
{
    unsigned char end[kEndRecordSize];
    // The length is tested first because the subtraction below it is unsigned and would wrap for a
    // file under 22 bytes.
    if (archive.fileLength < kEndRecordSize ||
        std::fseek(archive.file, static_cast<long>(archive.fileLength - kEndRecordSize), SEEK_SET) != 0 ||
        std::fread(end, 1, kEndRecordSize, archive.file) != kEndRecordSize)
        return false;
    // The end record must fill the last 22 bytes: an archive with a comment is not used.
    if (PackGet32(end) != kEndRecordSignature)
        return false;
    archive.entryCount = static_cast<int32_t>(PackGet16(end + 10));
    archive.centralDirectorySize = PackGet32(end + 12);
    archive.centralDirectoryOffset = PackGet32(end + 16);
    // Added in 64 bits, since two 32-bit fields can wrap: 0xFFFFFFF0 + 0x20 would come out as 0x10
    // and pass the check.
    uint64_t directoryEnd = uint64_t(archive.centralDirectoryOffset) + archive.centralDirectorySize;
    if (directoryEnd > archive.fileLength - kEndRecordSize)
        return false;

    std::vector<unsigned char> directory(archive.centralDirectorySize);
    if (std::fseek(archive.file, static_cast<long>(archive.centralDirectoryOffset), SEEK_SET) != 0 ||
        std::fread(directory.data(), 1, directory.size(), archive.file) != directory.size())
        return false;

    archive.entries.resize(static_cast<size_t>(archive.entryCount));
    size_t at = 0;
    for (PackEntry& entry : archive.entries)
    {
        // The offset never passes the directory's size, because each record is checked in full
        // before it is stepped over, so this subtraction cannot wrap.
        if (directory.size() - at < kDirectoryEntrySize)
            return false;
        const unsigned char* record = directory.data() + at;
        if (PackGet32(record) != kDirectorySignature)
            return false;
        size_t nameLength = PackGet16(record + 28);
        // The name, extra field and comment follow the fixed part. With a 9-byte name and neither
        // of the others, the next record starts 46 + 9 = 55 bytes on.
        size_t recordSize = kDirectoryEntrySize + nameLength + PackGet16(record + 30) + PackGet16(record + 32);
        if (directory.size() - at < recordSize)
            return false;
        // The whole name is hashed, however long, so no name is cut short to fit a buffer.
        entry.nameHash = PackHashBytes(reinterpret_cast<const char*>(record + kDirectoryEntrySize), nameLength);
        entry.localHeaderOffset = PackGet32(record + 42);
        entry.compressedSize = PackGet32(record + 20);
        entry.uncompressedSize = PackGet32(record + 24);
        at += recordSize;
    }
    std::sort(archive.entries.begin(), archive.entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return PackEntryCompare(a, b) < 0; });
    // Names are found by hash alone, so two that hash alike (among them names that differ only
    // in letter case) make the archive unusable.
    auto same = std::adjacent_find(archive.entries.begin(), archive.entries.end(),
                                   [](const PackEntry& a, const PackEntry& b) { return a.nameHash == b.nameHash; });
    return same == archive.entries.end();
}
} // namespace

// Multiplies by 31 and adds each byte, wrapping at 32 bits, with A to Z lowered first: "Ab" gives
// 97 * 31 + 98 = 3105, the same as "ab".
uint32_t PackHashBytes(const char* text, size_t length)
{
    uint32_t hash = 0;
    for (size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // Bytes above 127 count negative, as the archives' keys were always made.
        hash = hash * 31 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return hash;
}

uint32_t PackNameHash(const char* text)
{
    return text ? PackHashBytes(text, std::strlen(text)) : 0;
}

PackArchive* PackFindArchive(const char* path)
{
    uint32_t hash = PackNameHash(path);
    // The hash rules out most records cheaply; the name comparison settles collisions.
    for (PackArchive* archive = PackArchives; archive; archive = archive->next)
        if (archive->nameHash == hash && PackSameName(archive->path, path))
            return archive;
    return nullptr;
}

PackArchive* PackAddArchive(const char* path, int entryCount)
{
    static bool freedAtExit = false;
    if (!freedAtExit)
    {
        std::atexit(PackFreeArchives);
        freedAtExit = true;
    }
    auto* archive = new PackArchive;
    archive->nameHash = PackNameHash(path);
    archive->path = path;
    archive->entryCount = entryCount;
    // A negative count gives an empty table instead of a huge size.
    archive->entries.resize(static_cast<size_t>(std::max(entryCount, 0)));
    archive->next = PackArchives;
    PackArchives = archive;
    return archive;
}

int PackEntryCompare(const PackEntry& a, const PackEntry& b)
{
    if (a.nameHash < b.nameHash)
        return -1;
    return a.nameHash > b.nameHash ? 1 : 0;
}

// The head moves on before its record is deleted, so the list stays valid throughout. Open members
// borrow these streams and must not be read afterwards.
void PackFreeArchives()
{
    while (PackArchive* archive = PackArchives)
    {
        PackArchives = archive->next;
        if (archive->file)
            std::fclose(archive->file);
        delete archive;
    }
}

// Takes over the stream whatever the outcome: the cached record owns it on success, and it is
// closed on failure.
PackArchive* PackLoadArchive(const char* path, FILE* file)
{
    PackArchive* archive = PackAddArchive(path, 0);
    archive->file = file;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    archive->fileLength = length > 0 ? static_cast<uint64_t>(length) : 0;
    if (length >= 0 && ReadDirectory(*archive))
        return archive;
    // Dropped from the cache, so a later open reads it afresh.
    Unlink(archive);
    std::fclose(file);
    delete archive;
    return nullptr;
}

const PackEntry* PackFindEntry(const PackArchive& archive, uint32_t nameHash)
{
    PackEntry key{nameHash, 0, 0, 0};
    auto found = std::lower_bound(archive.entries.begin(), archive.entries.end(), key,
                                  [](const PackEntry& a, const PackEntry& b) { return PackEntryCompare(a, b) < 0; });
    // The search stops at the first hash not below the one sought, which may be a larger one:
    // among 10, 20 and 40, looking for 30 lands on 40. The pointer returned points into the
    // archive's own table.
    if (found == archive.entries.end() || found->nameHash != nameHash)
        return nullptr;
    return &*found;
}
