#pragma once

#include <cstdint>

//! The six kinds of hunter a profile can be, 0..5; the career record keeps the number.
inline constexpr int32_t kHunterKinds = 6;
//! The three display stats of a kind, each 0..3 (a stat bar picture each).
inline constexpr int kHunterStats = 3;
inline constexpr int32_t kStatBars = 4;

//! "Young Man" ... "Older Lady"; "Unknown" for a number outside 0..5.
const char* HunterKindName(int32_t kind);
//! Stat 0, 1 or 2 (A, B, C) of the kind, 0..3; 0 for a kind or stat outside the table.
int32_t HunterStat(int32_t kind, int stat);
//! The kind's portrait file name in the lodge ("HunterLog-ymale.tga") and on the new-hunter
//! screen ("HunterNew-ymale.tga"); null for a number outside 0..5.
const char* LodgePortraitName(int32_t kind);
const char* NewHunterPortraitName(int32_t kind);
