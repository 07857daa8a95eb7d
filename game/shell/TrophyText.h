#pragma once

#include <cstdint>
#include <string>

struct TrophyRecord;

//! A trophy's breakdown, one item a line: the species, the weight (with the antler points
//! when the species has them), the distance in yards, the bonuses, the penalties and the
//! total score.
std::string TrophyText(const TrophyRecord& trophy, const char* speciesName);

//! Hits of the shots as a whole percentage ("38%"); "0%" when no shot was fired.
std::string HitPercentageText(int32_t shots, int32_t hits);
