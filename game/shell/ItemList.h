#pragma once

#include <cstdint>

class qDevice;

//! One line of the item list: what the shop sells and the hubs price.
struct ItemInfo
{
    char name[256] = {};
    char description[1024] = {};
    int32_t price = 0;
    //! The icon is "GameData/Items/<folder>/icon.tga".
    char folder[260] = {};
    //! 0 camping, 1 clothing, 2 optics, 3 hunting, 4 weapon, 5 ammunition.
    int32_t category = 0;
};

//! The item list file: one item a line, the line number (from 0) its id. Fields are split at
//! commas and line ends: name, price, folder, category, then the rest of the line as the
//! description. The list ends at the end of the file or at the first line without a field.
class ItemList
{
public:
    static constexpr int32_t kMaxItems = 128;
    static constexpr const char* kPath = "GameData/Items/iteminfo.txt";

    //! Reads the list at path (through the file layer, so it may sit in a ".za" archive),
    //! replacing what was held. Throws TeskError "Can't open <path>". Lines past 128 items
    //! are left out, and over-long lines and fields are cut, each with a "Warning: " line in
    //! the log (when there is one): ids must stay the line numbers.
    void Read(const char* path, qDevice* log);

    //! The item of the id; null for an id outside the list (ids come from saved records).
    const ItemInfo* Get(int32_t id) const;
    //! The id's price; 0 for an empty slot (-1) or an id outside the list.
    int32_t Price(int32_t id) const;

    int32_t count = 0;
    ItemInfo items[kMaxItems];
};
