/*
 * Formats hunt results as plain text from the values passed in, with no state kept between calls.
 */
#include "game/shell/TrophyText.h"

#include "game/hunt/CareerRecord.h"

#include <cstdio>

namespace
{
//! Feet per yard: distances are kept in feet.
constexpr int32_t kFeetPerYard = 3;
} // namespace

std::string TrophyText(const TrophyRecord& trophy, const char* speciesName)
{
    char text[512];
    // Passing null to %s is undefined, so a missing name becomes an empty first line.
    const char* name = speciesName != nullptr ? speciesName : "";
    // Integer division drops the odd feet: 100 feet read as 33 yards.
    const int32_t yards = trophy.distance / kFeetPerYard;
    // Negative points leave out the bracketed part, while 0 still prints it.
    if (trophy.points >= 0)
        std::snprintf(text, sizeof text,
                      "%s\n%d lbs (%d point)\nDistance: %d yards\n%d Clean kill bonus\n%d Weather bonus\n%d "
                      "Difficulty Penalty\n%d Overpower penalty\n%d Total Score",
                      name, trophy.weight, trophy.points, yards, trophy.cleanBonus, trophy.weatherBonus,
                      trophy.difficultyPenalty, trophy.overpowerPenalty, trophy.total);
    else
        std::snprintf(text, sizeof text,
                      "%s\n%d lbs\nDistance: %d yards\n%d Clean kill bonus\n%d Weather bonus\n%d Difficulty "
                      "Penalty\n%d Overpower penalty\n%d Total Score",
                      name, trophy.weight, yards, trophy.cleanBonus, trophy.weatherBonus, trophy.difficultyPenalty,
                      trophy.overpowerPenalty, trophy.total);
    return text;
}

std::string HitPercentageText(int32_t shots, int32_t hits)
{
    // Zero shots would divide by zero, so they count as 0 percent. 2 hits of 3 give 66.67, which
    // the format rounds to "67%".
    const double percent = shots != 0 ? static_cast<double>(hits) / static_cast<double>(shots) * 100.0 : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%%", percent);
    return text;
}
