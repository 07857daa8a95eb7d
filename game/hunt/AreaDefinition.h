#pragma once

// What the hunt reads from an area's definition file (the area file's path with ".txt" in
// place of its extension): the weather of each season, the tags offered with their prices,
// and the scenery animals allowed. Lines are split on space, comma, tab, LF and CR; the
// keyword is compared without regard to case; unknown keywords are passed over.

#include <cstdint>
#include <string>
#include <vector>

struct CareerRecord;
class qDevice;

//! One season's weather: kind 0 none, 1 rain, 2 snow; the base of the daily chance and the
//! strongest precipitation.
struct ClimateSetting
{
    int32_t kind = 0;
    int32_t chanceBase = 0;
    int32_t maxStrength = 0;
};

//! Seasons of the climate table: Scouting, Early, Late.
inline constexpr int kClimateSeasons = 3;
//! Scenery animal kinds.
inline constexpr int kAmbientKinds = 7;

//! The definition file of an area file: its extension (what follows the last dot of the file
//! name) replaced by ".txt", or ".txt" appended when it has none.
std::string AreaDefinitionPath(const char* areaPath);

//! A "Weather" line: season word ("Scouting", "Early", "Late"; any other means Scouting), kind
//! word ("NoWeather", "Rain", "Snow"; any other leaves 0) and, for a kind other than 0, the
//! chance base and the strongest precipitation. False for a line of another keyword.
bool ReadWeatherLine(const std::vector<std::string>& words, ClimateSetting climate[kClimateSeasons]);

//! A "tag" line: species index, then tags and price for Scouting, Early and Late, into the
//! career's offered tags and prices. An index outside 0..125 or a line short of its seven
//! numbers changes nothing and is logged. False for a line of another keyword.
bool ReadTagLine(const std::vector<std::string>& words, CareerRecord& career, qDevice* log);

//! A scenery animal line: "bugs", "bflies", "birds" or "dfly" (kinds 3..6); a second word
//! beginning with 'Y' or 'y' allows the kind, one beginning with 'n' forbids it; each logged.
//! False for a line of another keyword.
bool ReadAmbientLine(const std::vector<std::string>& words, uint8_t allowed[kAmbientKinds], qDevice* log);

//! The whole file read for one of the three: false, with nothing changed, when it is missing.
bool ReadAreaWeather(const char* path, ClimateSetting climate[kClimateSeasons]);
bool ReadAreaTags(const char* path, CareerRecord& career, qDevice* log);
bool ReadAreaAmbient(const char* path, uint8_t allowed[kAmbientKinds], qDevice* log);
