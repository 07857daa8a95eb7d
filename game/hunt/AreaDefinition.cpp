/*
 * Reads an area's text file in three independent passes, for weather, tags and scenery animals.
 * ReadLines splits the file and hands each line to one line reader, which returns false for a
 * keyword that is not its own. The passes ignore that result, so one file can hold all three kinds
 * of line in any order. Settings without a line keep the values the caller passed in.
 */
#include "game/hunt/AreaDefinition.h"

#include "driver/qDevice.h"
#include "game/hunt/CareerRecord.h"
#include "game/platform/DataFileLines.h"

#include <cstring>
#include <functional>
#include <strings.h>

namespace
{
constexpr const char* kSeparators = " ,\t\n\r";
// The position of a word is its index in the climate table, so the order is part of the meaning.
constexpr const char* kSeasonWords[kClimateSeasons] = {"Scouting", "Early", "Late"};
constexpr const char* kKindWords[] = {"NoWeather", "Rain", "Snow"};
//! The scenery animal words and their kinds.
struct AmbientWord
{
    const char* word;
    int kind;
};
constexpr AmbientWord kAmbientWords[] = {{"bugs", 3}, {"bflies", 4}, {"birds", 5}, {"dfly", 6}};
//! Numbers a tag line gives after its keyword: the species index and two per season.
constexpr size_t kTagNumbers = 1 + 2 * kClimateSeasons;

bool Is(const std::string& word, const char* keyword)
{
    return strcasecmp(word.c_str(), keyword) == 0;
}

//! Index of the word in the list, or fallback.
template <size_t N>
int32_t WordIndex(const std::vector<std::string>& words, size_t at, const char* const (&list)[N], int32_t fallback)
{
    // A line that ends before this word gets the fallback, just like an unknown word.
    if (at < words.size())
        for (size_t i = 0; i < N; ++i)
            if (Is(words[at], list[i]))
                return static_cast<int32_t>(i);
    return fallback;
}

// A missing number reads as 0, so a caller that must tell the two apart checks the word count
// itself.
int32_t NumberAt(const std::vector<std::string>& words, size_t at)
{
    return at < words.size() ? DataInt(words[at]) : 0;
}

bool ReadLines(const char* path, const std::function<void(const std::vector<std::string>&)>& line)
{
    DataFileLines file(path, kSeparators);
    if (!file.IsOpen())
        return false;
    std::vector<std::string> words;
    while (file.Next(words))
        line(words);
    return true;
}
} // namespace

std::string AreaDefinitionPath(const char* areaPath)
{
    std::string path(areaPath);
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "maps.v2/area" becomes
    // "maps.v2/area.txt", while "maps/area.dat" becomes "maps/area.txt".
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        path.erase(dot);
    return path + ".txt";
}

bool ReadWeatherLine(const std::vector<std::string>& words, ClimateSetting climate[kClimateSeasons])
{
    if (words.empty() || !Is(words[0], "Weather"))
        return false;
    ClimateSetting& season = climate[WordIndex(words, 1, kSeasonWords, 0)];
    // Cleared first, so a second line for the season replaces the first completely and a
    // "NoWeather" line leaves both numbers 0.
    season = ClimateSetting{};
    season.kind = WordIndex(words, 2, kKindWords, 0);
    if (season.kind != 0)
    {
        season.chanceBase = NumberAt(words, 3);
        season.maxStrength = NumberAt(words, 4);
    }
    return true;
}

bool ReadTagLine(const std::vector<std::string>& words, CareerRecord& career, qDevice* log)
{
    if (words.empty() || !Is(words[0], "tag"))
        return false;
    const int32_t index = NumberAt(words, 1);
    // The keyword and seven numbers make eight words. The index is checked before it reaches the
    // career's arrays.
    if (words.size() < 1 + kTagNumbers || index < 0 || index >= CareerRecord::kSpecies)
    {
        if (log)
            log->DebugLog("Warning: Bad tag line for species %d", index);
        // True means the keyword was recognised, not that anything was stored.
        return true;
    }
    for (int season = 0; season < kClimateSeasons; ++season)
    {
        // Tags and price alternate after the index: season 0 takes words 2 and 3, season 1 words 4
        // and 5, season 2 words 6 and 7.
        career.tagsOffered[season][index] = NumberAt(words, 2 + 2 * static_cast<size_t>(season));
        career.tagPrices[season][index] = NumberAt(words, 3 + 2 * static_cast<size_t>(season));
    }
    return true;
}

bool ReadAmbientLine(const std::vector<std::string>& words, uint8_t allowed[kAmbientKinds], qDevice* log)
{
    if (words.empty())
        return false;
    for (const auto& entry : kAmbientWords)
    {
        if (!Is(words[0], entry.word))
            continue;
        // A missing answer becomes '\0', which matches no branch: the kind keeps its setting and
        // the line still counts as read.
        const char answer = words.size() > 1 ? words[1][0] : '\0';
        if (answer == 'Y' || answer == 'y')
        {
            allowed[entry.kind] = 1;
            if (log)
                log->DebugLog("Ambient animal: %s OK", words[0].c_str());
        }
        else if (answer == 'n')
        {
            allowed[entry.kind] = 0;
            if (log)
                log->DebugLog("Ambient animal: %s NOT OK", words[0].c_str());
        }
        return true;
    }
    return false;
}

bool ReadAreaWeather(const char* path, ClimateSetting climate[kClimateSeasons])
{
    return ReadLines(path, [&](const std::vector<std::string>& words) { ReadWeatherLine(words, climate); });
}

bool ReadAreaTags(const char* path, CareerRecord& career, qDevice* log)
{
    return ReadLines(path, [&](const std::vector<std::string>& words) { ReadTagLine(words, career, log); });
}

bool ReadAreaAmbient(const char* path, uint8_t allowed[kAmbientKinds], qDevice* log)
{
    return ReadLines(path, [&](const std::vector<std::string>& words) { ReadAmbientLine(words, allowed, log); });
}
