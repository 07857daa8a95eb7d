/*
 * Opens a path either as an ordinary file or as a member of a zip archive standing in for one of
 * its folders, and reads both through the same calls. Ordinary files go straight to the C library;
 * members are copied or inflated from the archive's stream. That stream is shared by the open
 * members, so each member keeps its own input and output positions and seeks before it reads. Once
 * a member is marked broken, its reads deliver nothing more until a seek restarts it, which only
 * the game build can do.
 */
#include "pack/PackFile.h"

#include "pack/PackArchive.h"
#include "pack/PackPath.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint32_t kInputBufferSize = 65535;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint32_t kFlagEncrypted = 1;
constexpr uint32_t kFlagDataDescriptor = 8;

// Leaves the stream just past the bytes read; OpenMember relies on this to read the name that
// follows the header.
bool ReadAt(FILE* file, uint64_t offset, void* out, size_t length)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(out, 1, length, file) == length;
}

// Negative window bits select raw deflate data, since zip members carry no zlib header. After a
// failure the record is cleared, so its null state tells the other functions that there is nothing
// to inflate or release.
bool StartInflate(PackFile& file)
{
    file.inflateStream = z_stream{};
    if (inflateInit2(&file.inflateStream, -MAX_WBITS) == Z_OK)
        return true;
    file.inflateStream = z_stream{};
    return false;
}

// The state is tested first, so this may be called for a stream that never started or has already
// ended.
void EndInflate(PackFile& file)
{
    if (file.inflateStream.state)
        inflateEnd(&file.inflateStream);
    file.inflateStream = z_stream{};
}

// Members of one archive share its stream, so each read first goes back to where this
// member's next compressed byte lies.
bool SeekInput(PackFile& file)
{
    // inputTaken counts bytes fetched from the archive, not bytes inflated so far. With data at
    // 1000 and one full buffer of 65535 taken, the next read starts at 66535.
    long target = static_cast<long>(file.dataOffset) + static_cast<long>(file.inputTaken);
    return std::ftell(file.archiveFile) == target || std::fseek(file.archiveFile, target, SEEK_SET) == 0;
}

// The length is found by seeking to the end, so a stream that cannot seek is refused.
PackFile* OpenPlain(const std::string& path, const char* mode)
{
    FILE* stream = PackOpenFile(path, mode);
    if (!stream)
        return nullptr;
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        length = std::ftell(stream);
    // Sizes are 32-bit throughout the system.
    if (length < 0 || static_cast<unsigned long>(length) > UINT32_MAX || std::fseek(stream, 0, SEEK_SET) != 0)
    {
        std::fclose(stream);
        return nullptr;
    }
    auto* file = new PackFile;
    file->plainFile = stream;
    file->compressedSize = static_cast<uint32_t>(length);
    file->uncompressedSize = static_cast<uint32_t>(length);
    return file;
}

PackFile* OpenMember(PackArchive& archive, const std::string& name)
{
    const PackEntry* entry = PackFindEntry(archive, PackNameHash(name.c_str()));
    if (!entry)
        return nullptr;
    unsigned char header[kLocalHeaderSize];
    uint64_t headerOffset = entry->localHeaderOffset;
    // The 64-bit offset keeps the sum from wrapping when the header lies near the 4 GiB mark.
    if (headerOffset + kLocalHeaderSize > archive.fileLength ||
        !ReadAt(archive.file, headerOffset, header, kLocalHeaderSize) || PackGet32(header) != kLocalHeaderSignature)
        return nullptr;
    uint32_t flags = PackGet16(header + 6);
    uint16_t method = static_cast<uint16_t>(PackGet16(header + 8));
    uint32_t compressedSize = PackGet32(header + 18);
    uint32_t uncompressedSize = PackGet32(header + 22);
    size_t nameLength = PackGet16(header + 26);
    size_t extraLength = PackGet16(header + 28);
    // Encrypted data would be delivered as if it were the file.
    if ((flags & kFlagEncrypted) || (method != kStored && method != kDeflated) || nameLength != name.size())
        return nullptr;
    // Streaming writers leave the local sizes zero and give them in the directory.
    if (flags & kFlagDataDescriptor)
    {
        compressedSize = entry->compressedSize;
        uncompressedSize = entry->uncompressedSize;
    }
    // The hash alone would take another member whose name hashes alike for this one.
    std::string stored(nameLength, '\0');
    if (std::fread(stored.data(), 1, nameLength, archive.file) != nameLength || !PackSameName(stored, name))
        return nullptr;
    // Uses the lengths in the local header, as its extra field may differ from the directory's. A
    // header at 100 with a 9-byte name and no extra field puts the data at 100 + 30 + 9 = 139.
    uint64_t dataOffset = headerOffset + kLocalHeaderSize + nameLength + extraLength;
    if (dataOffset + compressedSize > archive.fileLength)
        return nullptr;
    // ReadStored stops at the compressed size and PackEof tests the uncompressed one, so for
    // stored data the two must agree.
    if (method == kStored && compressedSize != uncompressedSize)
        return nullptr;

    auto* file = new PackFile;
    // Borrowed: the archive record keeps ownership, and closing the member leaves the stream open.
    file->archiveFile = archive.file;
    file->localHeaderOffset = entry->localHeaderOffset;
    file->dataOffset = static_cast<uint32_t>(dataOffset);
    file->compressedSize = compressedSize;
    file->uncompressedSize = uncompressedSize;
    file->method = method;
    if (method == kDeflated)
    {
        if (!StartInflate(*file))
        {
            delete file;
            return nullptr;
        }
        file->inputBuffer.reset(new unsigned char[kInputBufferSize]);
    }
    std::fseek(archive.file, static_cast<long>(dataOffset), SEEK_SET);
    return file;
}

// A short read still hands over the bytes it got; only later reads return 0.
size_t ReadStored(PackFile& file, unsigned char* out, size_t request)
{
    size_t length = std::min<size_t>(request, file.compressedSize - file.inputTaken);
    if (length == 0 || file.broken)
        return 0;
    size_t got = SeekInput(file) ? std::fread(out, 1, length, file.archiveFile) : 0;
    // The archive was cut short beneath the open member.
    if (got < length)
        file.broken = true;
    file.inputTaken += static_cast<uint32_t>(got);
    file.position += static_cast<uint32_t>(got);
    return got;
}

// How a call to Inflate stopped. Filled is also the answer when the data ends exactly as the
// output fills up, so streamEnded has to be looked at as well.
enum class InflateResult
{
    Filled,
    Ended,
    Failed
};

// Inflates into out until space bytes are produced, the deflate data ends or fails.
InflateResult Inflate(PackFile& file, unsigned char* out, uint32_t space, uint32_t& produced)
{
    z_stream& stream = file.inflateStream;
    stream.next_out = out;
    stream.avail_out = space;
    InflateResult result = InflateResult::Filled;
    while (stream.avail_out > 0)
    {
        if (file.streamEnded)
        {
            result = InflateResult::Ended;
            break;
        }
        if (stream.avail_in == 0)
        {
            // A refill is limited to what is left of this member's compressed bytes, so the
            // archive's next record is never fed to zlib.
            uint32_t left = file.compressedSize - file.inputTaken;
            size_t got = 0;
            if (left > 0 && SeekInput(file))
                got = std::fread(file.inputBuffer.get(), 1, std::min(left, kInputBufferSize), file.archiveFile);
            if (got == 0)
            {
                result = InflateResult::Failed;
                break;
            }
            file.inputTaken += static_cast<uint32_t>(got);
            stream.next_in = file.inputBuffer.get();
            stream.avail_in = static_cast<uInt>(got);
        }
        int status = inflate(&stream, Z_SYNC_FLUSH);
        if (status == Z_STREAM_END)
            file.streamEnded = true;
        else if (status != Z_OK)
        {
            result = InflateResult::Failed;
            break;
        }
    }
    produced = space - stream.avail_out;
    // The output belongs to the caller and may be gone by the next call, so no pointer to it is
    // kept. Unused input stays in the stream for that call.
    stream.next_out = nullptr;
    stream.avail_out = 0;
    return result;
}

size_t ReadDeflated(PackFile& file, unsigned char* out, size_t request)
{
    // Clamped to what the header still promises: at position 990 of 1000, a request for 64 bytes
    // becomes 10.
    uint32_t space = static_cast<uint32_t>(std::min<size_t>(request, file.uncompressedSize - file.position));
    if (space == 0 || file.broken || !file.inflateStream.state)
        return 0;
    uint32_t produced = 0;
    InflateResult result = Inflate(file, out, space, produced);
    if (result == InflateResult::Failed)
    {
        // Bytes may already have been written to the caller's buffer, but they are not counted and
        // the position does not move.
        file.broken = true;
        return 0;
    }
    file.position += produced;
    if (result == InflateResult::Ended)
    {
        // The data ends before the size its header claims: the caller gets a short read.
        file.broken = true;
    }
    else if (file.position == file.uncompressedSize && !file.streamEnded)
    {
        // All the header promised has been delivered, so the data must end here as well;
        // more output means the header understated the size.
        unsigned char extra;
        uint32_t more = 0;
        if (Inflate(file, &extra, 1, more) != InflateResult::Ended || more != 0)
        {
            file.broken = true;
            return 0;
        }
    }
    return produced;
}

#if defined(TESK_BUILD_GAME)
// Back to the member's first byte, with a fresh inflate stream for deflated data.
bool RestartMember(PackFile& file)
{
    // Ending the stream also drops the input it had buffered. With inputTaken back at 0, the next
    // SeekInput returns to the first data byte. Clearing the broken mark gives a damaged member
    // another try.
    EndInflate(file);
    file.inputTaken = 0;
    file.position = 0;
    file.streamEnded = false;
    file.broken = false;
    if (file.method == kDeflated && !StartInflate(file))
    {
        file.broken = true;
        return false;
    }
    return true;
}

// Seeks by reading and discarding, so the cost grows with the distance. SEEK_END is refused, and
// SEEK_SET restarts even when the target lies ahead. At position 100, SEEK_CUR with -30 gives
// target 70: the member restarts and 70 bytes are skipped. Returns 0 on success, 1 on failure.
int SeekMember(PackFile& file, long offset, int origin)
{
    if (origin != SEEK_SET && origin != SEEK_CUR)
        return 1;
    long long target = origin == SEEK_SET ? offset : static_cast<long long>(file.position) + offset;
    if (target < 0)
        return 1;
    // A member is read forward only: going back means reading it again from its start.
    if ((origin == SEEK_SET || target < file.position) && !RestartMember(file))
        return 1;
    // Must come after the restart, which sets the position back to 0; before it, a backward seek
    // would make this unsigned difference wrap.
    unsigned long long skip = static_cast<unsigned long long>(target) - file.position;
    unsigned char scratch[16384];
    while (skip > 0)
    {
        size_t step = static_cast<size_t>(std::min<unsigned long long>(skip, sizeof(scratch)));
        // Running out of data before the target makes the seek fail, with the position left where
        // reading stopped.
        if (PackRead(scratch, 1, step, &file) != step)
            return 1;
        skip -= step;
    }
    return 0;
}
#endif
} // namespace

int PackSetExtension(const char* extension)
{
    // The new text may be no longer than the one in place, so it always fits the array.
    if (!extension || std::strlen(extension) > std::strlen(PackExtension))
        return 0;
    std::strcpy(PackExtension, extension);
    return 1;
}

// An ordinary file wins over an archived one. The mode applies to that file alone; archives are
// opened for binary reading whatever it says.
PackFile* PackOpen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    // Worked on as a copy: callers pass literals.
    std::string name = PackSlashPath(path);
    if (PackFile* plain = OpenPlain(name, mode))
        return plain;

    // Archive k stands in place of the first k folders of the path.
    std::vector<size_t> folderEnds = PackFolderEnds(name);
    // For data/car.bin with a folder end at 4 and the extension .zip, the candidate is data.zip
    // and the member looked up is car.bin.
    auto candidate = [&](size_t k) { return name.substr(0, folderEnds[k]) + PackExtension; };
    // An archive already read wins over the others, even over a shorter candidate.
    PackArchive* archive = nullptr;
    size_t used = 0;
    for (size_t k = 0; k < folderEnds.size() && !archive; ++k)
    {
        archive = PackFindArchive(candidate(k).c_str());
        // Set on each pass, but the loop stops as soon as an archive is found, so it ends up
        // naming that archive's folder.
        used = k;
    }
    for (size_t k = 0; k < folderEnds.size() && !archive; ++k)
    {
        std::string archivePath = candidate(k);
        if (FILE* stream = PackOpenFile(archivePath, "rb"))
        {
            // The first that opens is the one used, even when it proves unusable.
            archive = PackLoadArchive(archivePath.c_str(), stream);
            if (!archive)
                return nullptr;
            used = k;
        }
    }
    if (!archive)
        return nullptr;
    // Only the archive chosen is searched, even when a longer candidate holds the member.
    size_t memberStart = name.find_first_not_of('/', folderEnds[used]);
    if (memberStart == std::string::npos)
        return nullptr;
    return OpenMember(*archive, name.substr(memberStart));
}

// Counts whole items, as fread does. With 10 bytes left, asking for three 4-byte items returns 2,
// yet all 10 bytes are written and the position moves by 10.
size_t PackRead(void* destination, size_t itemSize, size_t itemCount, PackFile* file)
{
    if (!file || !destination)
        return 0;
    size_t request;
    // A product too large for size_t becomes the largest request, which the member readers then
    // cut down to what is left.
    if (__builtin_mul_overflow(itemSize, itemCount, &request))
        request = SIZE_MAX;
    // Also keeps a zero item size from reaching the division at the end.
    if (request == 0)
        return 0;
    if (file->plainFile)
        return std::fread(destination, itemSize, itemCount, file->plainFile);
    auto* out = static_cast<unsigned char*>(destination);
    size_t delivered = file->method == kDeflated ? ReadDeflated(*file, out, request) : ReadStored(*file, out, request);
    return delivered / itemSize;
}

// Reads in 64 KiB pieces until one comes up short, so a file of exactly 65536 bytes takes a
// second, empty read. A null file gives an empty result, and a read error looks the same as the
// end.
std::vector<uint8_t> PackReadAll(PackFile* file)
{
    std::vector<uint8_t> bytes;
    constexpr size_t kPiece = 64 * 1024;
    for (;;)
    {
        const size_t at = bytes.size();
        bytes.resize(at + kPiece);
        const size_t got = PackRead(bytes.data() + at, 1, kPiece, file);
        bytes.resize(at + got);
        if (got < kPiece)
            return bytes;
    }
}

// Follows fgets: the newline is kept, and at most capacity - 1 characters are stored before the
// terminator. For a member, null means that no character was read, and the buffer then holds an
// empty string.
char* PackGets(char* destination, int capacity, PackFile* file)
{
    if (!file || !destination || capacity <= 0)
        return nullptr;
    if (file->plainFile)
        return std::fgets(destination, capacity, file->plainFile);
    int count = 0;
    while (count < capacity - 1)
    {
        char c;
        if (PackRead(&c, 1, 1, file) != 1)
            break;
        destination[count++] = c;
        if (c == '\n')
            break;
    }
    destination[count] = '\0';
    return count > 0 ? destination : nullptr;
}

// A member reports its end as soon as the last byte is delivered, while an ordinary file does so
// only after a read has run past the end. A broken member counts as ended, so loops that test this
// will stop.
int PackEof(PackFile* file)
{
    if (!file)
        return 1;
    if (file->plainFile)
        return std::feof(file->plainFile);
    return file->position >= file->uncompressedSize || file->broken;
}

// Returns 0 on success, like fseek. Seeking within a member works only in the game build;
// elsewhere it fails and leaves the position alone.
int PackSeek(PackFile* file, long offset, int origin)
{
    if (!file)
        return 1;
    if (file->plainFile)
        return std::fseek(file->plainFile, offset, origin);
#if defined(TESK_BUILD_GAME)
    return SeekMember(*file, offset, origin);
#else
    return 1;
#endif
}

// For a member this frees the inflate state and the record, but not the archive's stream, which
// other members may be using.
int PackClose(PackFile* file)
{
    if (!file)
        return -1;
    int result = 0;
    if (file->plainFile)
        result = std::fclose(file->plainFile);
    else
        EndInflate(*file);
    delete file;
    return result;
}
