// The item list is data anyone can edit: any bytes read as "iteminfo.txt" give at most 128
// items whose texts end inside their fields, and ids outside the list price nothing.
#include "game/shell/ItemList.h"
#include "support/RecordingDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out("iteminfo.txt", std::ios::binary | std::ios::trunc);
        if (size)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RecordingDevice device;
    auto list = std::make_unique<ItemList>();
    list->Read("iteminfo.txt", &device);
    if (list->count < 0 || list->count > ItemList::kMaxItems)
        __builtin_trap();
    for (int32_t id = 0; id < list->count; ++id)
    {
        const ItemInfo& item = list->items[id];
        if (std::memchr(item.name, 0, sizeof item.name) == nullptr ||
            std::memchr(item.folder, 0, sizeof item.folder) == nullptr ||
            std::memchr(item.description, 0, sizeof item.description) == nullptr)
            __builtin_trap();
    }
    if (list->Get(list->count) != nullptr || list->Price(-1) != 0 || list->Price(ItemList::kMaxItems) != 0)
        __builtin_trap();
    return 0;
}
