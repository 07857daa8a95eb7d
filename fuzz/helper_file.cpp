// The hint file is data anyone can edit: whatever bytes it holds give records whose titles
// and bodies end within their fields, bodies without a dash, no more records than dashes,
// and the same records whether read from memory or through the file layer.
#include "game/hunt/HintRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<HintRecord> records = ParseHintRecords(text);
    if (records.size() > static_cast<size_t>(std::count(text.begin(), text.end(), '-')))
        __builtin_trap();
    for (const HintRecord& record : records)
        if (record.title.size() > HintRecord::kTitleSize - 1 || record.body.size() > HintRecord::kBodySize - 2 ||
            record.body.find('-') != std::string::npos)
            __builtin_trap();
    {
        std::ofstream out("helper.txt", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(size));
    }
    std::vector<HintRecord> read;
    if (!ReadHintFile("helper.txt", &read) || read.size() != records.size())
        __builtin_trap();
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i].portrait != records[i].portrait || read[i].title != records[i].title ||
            read[i].body != records[i].body)
            __builtin_trap();
    return 0;
}
