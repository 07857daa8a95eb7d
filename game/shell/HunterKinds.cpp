/*
 * Holds the fixed table of hunter kinds and answers questions about a kind by its number. Each
 * lookup goes through one bounds check, so a bad number gives a neutral answer instead of reading
 * past the table.
 */
#include "game/shell/HunterKinds.h"

namespace
{
struct HunterKind
{
    const char* name;
    int32_t stats[kHunterStats];
    const char* lodgePortrait;
    const char* newHunterPortrait;
};

// A row's position is the kind number kept in the career record, so reordering the rows would turn
// saved hunters into other kinds.
constexpr HunterKind kKinds[kHunterKinds] = {
    {"Young Man", {1, 3, 0}, "HunterLog-ymale.tga", "HunterNew-ymale.tga"},
    {"Middle-aged Man", {3, 2, 1}, "HunterLog-mmale.tga", "HunterNew-mmale.tga"},
    {"Older Man", {1, 1, 2}, "HunterLog-omale.tga", "HunterNew-omale.tga"},
    {"Young Lady", {1, 2, 1}, "HunterLog-yfemale.tga", "HunterNew-yfemale.tga"},
    {"Middle-aged Lady", {2, 1, 2}, "HunterLog-mfemale.tga", "HunterNew-mfemale.tga"},
    {"Older Lady", {0, 0, 3}, "HunterLog-ofemale.tga", "HunterNew-ofemale.tga"},
};

//! The table's entry, or null: the number comes from a profile file.
const HunterKind* Find(int32_t kind)
{
    return kind >= 0 && kind < kHunterKinds ? &kKinds[kind] : nullptr;
}
} // namespace

const char* HunterKindName(int32_t kind)
{
    const HunterKind* found = Find(kind);
    return found != nullptr ? found->name : "Unknown";
}

int32_t HunterStat(int32_t kind, int stat)
{
    const HunterKind* found = Find(kind);
    // Kind 1 with stat 0 gives 3; kind 6 or stat 3 gives 0.
    return found != nullptr && stat >= 0 && stat < kHunterStats ? found->stats[stat] : 0;
}

const char* LodgePortraitName(int32_t kind)
{
    const HunterKind* found = Find(kind);
    return found != nullptr ? found->lodgePortrait : nullptr;
}

const char* NewHunterPortraitName(int32_t kind)
{
    const HunterKind* found = Find(kind);
    return found != nullptr ? found->newHunterPortrait : nullptr;
}
