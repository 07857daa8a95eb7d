// Mission files are data anyone can edit: any bytes give a record whose numbers index the
// area, season and weather tables within their ranges and whose texts stay within bounds.
#include "game/shell/MissionRecord.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingDevice device;
    MissionRecord record;
    record.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &device);
    if (record.map < 0 || record.map >= MissionRecord::kAreas || record.season < 0 || record.season > 2 ||
        record.weather < 0 || record.weather > 2)
        __builtin_trap();
    if (record.name.size() > MissionRecord::kNameMax || record.description.size() > MissionRecord::kDescriptionMax)
        __builtin_trap();
    return 0;
}
