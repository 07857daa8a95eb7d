/*
 * Converts the high-score table between memory and its file of fixed 268-byte records, where entry
 * n starts at byte n × 268. Load passes the bytes it got to Read, and Save hands the result of
 * Write to ReplaceFile. Both directions share the offsets below, so the layout does not depend on
 * how the compiler lays out ScoreEntry.
 */
#include "game/shell/ScoreTable.h"

#include "core/FileIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr size_t kWeightOffset = 256;
constexpr size_t kScoreOffset = 260;
constexpr size_t kTimeOffset = 264;

int32_t ReadInt32(const uint8_t* bytes)
{
    // The bytes are widened to unsigned before shifting, so a top byte of 128 or more does not
    // overflow a signed int.
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void WriteInt32(int32_t value, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}
} // namespace

ScoreTable::ScoreTable() : entries(kEntries) {}

ScoreTable::~ScoreTable() = default;

bool ScoreTable::Load(const char* path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file)
        return false;
    std::vector<uint8_t> bytes(kFileSize);
    // A short file gives a smaller count, and Read must get that count, not the buffer's size.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    Read(bytes.data(), got);
    return true;
}

bool ScoreTable::Save(const char* path, std::string* error) const
{
    const std::vector<uint8_t> bytes = Write();
    TeskError failure;
    if (ReplaceFile(path, bytes.data(), bytes.size(), failure))
        return true;
    if (error != nullptr)
        *error = failure.what();
    return false;
}

void ScoreTable::Read(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return;
    // An incomplete record at the end is ignored: 600 bytes give two entries.
    const size_t whole = std::min<size_t>(size / ScoreEntry::kSize, kEntries);
    for (size_t i = 0; i < whole; ++i)
    {
        const uint8_t* record = data + i * ScoreEntry::kSize;
        ScoreEntry& entry = entries[i];
        // Only 255 bytes are searched, so a name without a NUL is cut there and the last byte of
        // entry.name stays 0.
        const void* end = std::memchr(record, 0, ScoreEntry::kNameSize - 1);
        const size_t length =
            end != nullptr ? size_t(static_cast<const uint8_t*>(end) - record) : ScoreEntry::kNameSize - 1;
        // Clears what a longer earlier name would leave behind the new one.
        std::memset(entry.name, 0, sizeof entry.name);
        std::memcpy(entry.name, record, length);
        entry.weight = ReadInt32(record + kWeightOffset);
        entry.score = ReadInt32(record + kScoreOffset);
        entry.time = ReadInt32(record + kTimeOffset);
    }
}

std::vector<uint8_t> ScoreTable::Write() const
{
    std::vector<uint8_t> bytes(kFileSize, 0);
    for (int i = 0; i < kEntries; ++i)
    {
        uint8_t* record = bytes.data() + size_t(i) * ScoreEntry::kSize;
        const ScoreEntry& entry = entries[i];
        // The NUL is not copied; the zeroed buffer supplies it and the padding.
        std::memcpy(record, entry.name, strnlen(entry.name, ScoreEntry::kNameSize - 1));
        WriteInt32(entry.weight, record + kWeightOffset);
        WriteInt32(entry.score, record + kScoreOffset);
        WriteInt32(entry.time, record + kTimeOffset);
    }
    return bytes;
}
