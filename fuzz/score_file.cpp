// "scores.bin" is outside input: any bytes fill only the entries they hold whole, every name
// stays terminated inside its field, what is read writes back and reads again unchanged, and
// entering a score keeps a sorted list sorted.
#include "game/shell/EncodedScore.h"
#include "game/shell/ScoreLists.h"
#include "game/shell/ScoreTable.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScoreTable table;
    table.Read(data, size);
    for (const ScoreEntry& entry : table.entries)
        if (std::memchr(entry.name, 0, ScoreEntry::kNameSize) == nullptr)
            __builtin_trap();
    const std::vector<uint8_t> bytes = table.Write();
    ScoreTable again;
    again.Read(bytes.data(), bytes.size());
    if (bytes.size() != ScoreTable::kFileSize || again.Write() != bytes)
        __builtin_trap();

    const int32_t list = size > 0 ? data[0] % ScoreTable::kLists : 1;
    bool sorted = true;
    for (int32_t place = 1; place < ScoreTable::kPlaces; ++place)
        sorted = sorted && table.At(list, place - 1).score >= table.At(list, place).score;
    const int32_t last = table.At(list, ScoreTable::kPlaces - 1).score;
    const int32_t score = last < INT32_MAX ? last + 1 : last;
    const int32_t place = EnterScore(table, list, table.At(list, 0).name, 1, score, 2);
    if (place != kNoPlace && (place / ScoreTable::kPlaces != list || table.At(list, place % 10).score != score))
        __builtin_trap();
    for (int32_t p = 1; sorted && p < ScoreTable::kPlaces; ++p)
        if (table.At(list, p - 1).score < table.At(list, p).score)
            __builtin_trap();
    if (EncodeScore("ScoreKey01", table.At(list, 0).score, table.At(list, 0).time).size() != 16)
        __builtin_trap();
    return 0;
}
