// Fuzz target: the detail-object file reader, over a table of 16 tiles and three library
// groups.
#include "terrain/DetailObjFile.h"
#include "terrain/FixedText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int32_t kTiles = 16;
    static char names[3][kAreaTextSize];
    SetFixedText(names[0], "Grass");
    SetFixedText(names[1], "Rocks");
    SetFixedText(names[2], "Flowers");

    // Lines as fgets hands them out of the input.
    size_t at = 0;
    const DetailLineSource lines = [&](char* line, int capacity)
    {
        if (at >= size)
            return false;
        int length = 0;
        while (at < size && length < capacity - 1)
        {
            const char c = static_cast<char>(data[at++]);
            line[length++] = c;
            if (c == '\n')
                break;
        }
        line[length] = '\0';
        return true;
    };
    float radius = 50.0f;
    std::vector<DetailRecord> records;
    ReadDetailObjFile(lines, kTiles, names, 3, radius, records, [](const char* text) { (void)std::strlen(text); });

    // Whatever it reads, every strewn tile names a group there is, and the radius is a number.
    if (records.size() != kTiles || !std::isfinite(radius))
        __builtin_trap();
    for (const DetailRecord& record : records)
        if (record.density > 0.0f && (record.group < 0 || record.group >= 3))
            __builtin_trap();
        else if (!(record.density > 0.0f) && record.density != 0.0f)
            __builtin_trap();
    return 0;
}
