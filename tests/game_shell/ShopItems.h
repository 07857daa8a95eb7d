#pragma once

// An item list with the shop's real categories for the ids 0..76, for the outfitter's tests.

#include "game/shell/ItemList.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

inline constexpr int32_t kShopItemCount = 77;

//! Odd prices, so a half refund shows its rounding.
inline int32_t ShopPrice(int32_t id)
{
    return 10 * id + 1;
}

inline int32_t ShopCategory(int32_t id)
{
    static constexpr int32_t optics[] = {0, 1, 15, 16};
    static constexpr int32_t weapons[] = {3, 12, 13, 17, 18, 19, 20, 40, 48, 49, 50, 51, 52, 59, 62, 65, 66};
    static constexpr int32_t ammo[] = {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41,
                                       42, 53, 54, 55, 56, 57, 58, 60, 61, 63, 64, 67};
    auto in = [id](const auto& list) { return std::find(std::begin(list), std::end(list), id) != std::end(list); };
    if (in(optics))
        return 2;
    if (id >= 6 && id <= 9)
        return 1;
    if (in(weapons))
        return 4;
    if (in(ammo))
        return 5;
    if ((id >= 21 && id <= 25) || (id >= 43 && id <= 46) || id >= 68)
        return 3;
    return 0;
}

//! The list in memory.
inline void FillShopItems(ItemList& list)
{
    list.count = kShopItemCount;
    for (int32_t id = 0; id < kShopItemCount; ++id)
    {
        ItemInfo& item = list.items[id];
        std::snprintf(item.name, sizeof item.name, "Item%d", id);
        std::snprintf(item.folder, sizeof item.folder, "F%d", id);
        std::snprintf(item.description, sizeof item.description, "Gear %d", id);
        item.price = ShopPrice(id);
        item.category = ShopCategory(id);
    }
}

//! The same list as the file the game reads.
inline void WriteShopItems()
{
    std::ofstream items("GameData/Items/iteminfo.txt");
    for (int32_t id = 0; id < kShopItemCount; ++id)
        items << "Item" << id << "," << ShopPrice(id) << ",F" << id << "," << ShopCategory(id) << ",Gear " << id
              << "\n";
}
