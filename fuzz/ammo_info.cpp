// The ammunition file is data anyone can edit: any bytes read as "ammoinfo.txt" give records
// whose names end inside their field and that are found by their id.
#include "game/equipment/AmmoInfo.h"
#include "game/platform/DataFileRecords.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("ammoinfo.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    qList<AmmoInfo> ammo;
    ReadAmmoInfoFile(ammo, "ammoinfo.txt", &device);
    for (auto* node = ammo.head; node; node = node->next)
    {
        const AmmoInfo& info = *node->item;
        if (std::memchr(info.name, 0, AmmoInfo::kTextWidth) == nullptr)
            __builtin_trap();
        if (FindAmmoInfo(ammo, info.id) == nullptr)
            __builtin_trap();
    }
    DeleteDataRecords(ammo);
    return 0;
}
