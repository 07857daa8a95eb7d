// The gun file is data anyone can edit: any bytes read as "guninfo.txt" give records whose
// gun number fits the career's per-gun arrays, whose texts end inside their fields and whose
// paths stay inside the data folder.
#include "game/equipment/GunInfo.h"
#include "game/platform/DataFileRecords.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("guninfo.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    qList<GunInfo> guns;
    ReadGunInfoFile(guns, "guninfo.txt", &device);
    for (auto* node = guns.head; node; node = node->next)
    {
        const GunInfo& gun = *node->item;
        if (gun.gunNumber < 0 || gun.gunNumber >= GunInfo::kGunNumbers)
            __builtin_trap();
        for (const char* text : {gun.name, gun.icon, gun.modelPath, gun.fireSound})
            if (std::memchr(text, 0, GunInfo::kTextWidth) == nullptr)
                __builtin_trap();
        // Paths never leave the data folder.
        for (const char* path : {gun.icon, gun.modelPath, gun.fireSound})
        {
            if (path[0] == '/' || path[0] == '\\')
                __builtin_trap();
            for (const char* part = path; *part;)
            {
                const size_t length = std::strcspn(part, "/\\");
                if (length == 2 && part[0] == '.' && part[1] == '.')
                    __builtin_trap();
                part += length + (part[length] ? 1 : 0);
            }
        }
    }
    DeleteDataRecords(guns);
    return 0;
}
