/*
 * Holds the per-area tables of names, movies, map paths, start cash and tag offers, and fills them
 * from text files. ReadHubAreaDefinitions clears the offers and then reads each hunting area;
 * ReadHubAreaDefinition handles one file and overwrites only what that file names. The tables are
 * shared globals, so a reader sees the defaults until a file replaces them. Problems are reported
 * to the log when one is given, and reading goes on.
 */
#include "game/shell/AreaTables.h"

#include "driver/qDevice.h"
#include "game/hunt/CareerRecord.h"
#include "game/platform/DataFileLines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

char AreaSeasonNames[kAreaSeasons][32] = {"Scouting", "Early", "Late"};

char AreaNames[kAreaRows][32] = {"Appalachia",       "Desert Southwest",      "Grand Teton",
                                 "British Columbia", "Pacific Northwest",     "Colorado",
                                 "Iiliamna, AK",     "Northwest Territories", ""};

char AreaMovies[kAreaRows][32] = {"appalachia",      "southwestdesert",  "grandteton",
                                  "britishcolumbia", "pacificnorthwest", "colorado",
                                  "alaska",          "northwestterritories", ""};

char AreaMapPaths[kAreaRows][48] = {"Maps/area1-app", "Maps/area2-dsw", "Maps/area3-gt",
                                    "Maps/area4-bc",  "Maps/area5-pnw", "Maps/area6-co",
                                    "Maps/area7-ak",  "Maps/area8-nwt", ""};

// Rows follow the same area order as AreaNames; the columns are the hub modes.
int32_t AreaStartCash[kAreaRows][3] = {{2600, 2600, 2600}, {2875, 2875, 2875}, {2925, 2925, 2925},
                                       {2350, 2350, 2350}, {2625, 2625, 2625}, {2400, 2400, 2400},
                                       {2750, 2750, 2750}, {2650, 2650, 2650}, {0, 0, 0}};

AreaTagOffer AreaTagOffers[kAreaRows][kAreaTagEntries];

namespace
{
//! Copies a word into a 32-character row, cut to 31 characters.
void CopyRow(char (&row)[32], const std::string& word)
{
    // Taking the row by array reference makes sizeof the full 32 bytes; with a pointer it would be
    // the pointer's size. snprintf writes the terminator even when it cuts.
    std::snprintf(row, sizeof row, "%s", word.c_str());
}

int32_t WordAt(const std::vector<std::string>& words, size_t index)
{
    // Short lines are allowed: a value left off the end reads as 0.
    return index < words.size() ? DataInt(words[index]) : 0;
}
} // namespace

void ClearAreaTagOffers()
{
    for (auto& row : AreaTagOffers)
        for (AreaTagOffer& offer : row)
            offer = AreaTagOffer();
}

// Offers are written from entry 0 and the rest of the row is not cleared. Reading an area again on
// its own, with 2 tag lines where there were 4, keeps old entries 2 and 3 unless
// ClearAreaTagOffers runs first.
void ReadHubAreaDefinition(int32_t area, qDevice* log)
{
    if (area < 0 || area >= kAreaRows)
        return;
    const std::string path = std::string(AreaMapPaths[area]) + ".txt";
    // The space is not a separator, so a name such as Grand Teton stays one word.
    DataFileLines lines(path.c_str(), ",\t\n\r");
    if (!lines.IsOpen())
    {
        if (log)
            log->DebugLog("Pick Map Warning: No animal definition file %s", path.c_str());
        return;
    }
    int tagLines = 0;
    std::vector<std::string> words;
    while (lines.Next(words))
    {
        const char* keyword = words[0].c_str();
        if (strcasecmp(keyword, "tag") == 0)
        {
            // Further tag lines are skipped, but reading goes on because a name or movie line may
            // still follow.
            if (tagLines >= kAreaTagEntries)
                continue;
            const int32_t species = WordAt(words, 1);
            // The index picks a species record and, in the hunt, a column of the tag tables.
            if (species < 0 || species >= CareerRecord::kSpecies)
            {
                if (log)
                    log->DebugLog("Warning: Line %d of %s names species %d, outside 0..%d; left out",
                                  lines.LineNumber(), path.c_str(), species, CareerRecord::kSpecies - 1);
                continue;
            }
            // The count moves only here, so a rejected line does not use up an entry.
            AreaTagOffer& offer = AreaTagOffers[area][tagLines++];
            // Resets priceSum, which the loop below adds to.
            offer = AreaTagOffer();
            offer.species = species;
            for (int season = 0; season < kAreaSeasons; ++season)
            {
                // Tags and prices alternate after the species. The line tag,0,1,50,2,75,1,100
                // gives tags 1, 2, 1, prices 50, 75, 100 and the sum 225.
                offer.tags[season] = WordAt(words, 2 + 2 * season);
                offer.prices[season] = WordAt(words, 3 + 2 * season);
                offer.priceSum += offer.prices[season];
            }
        }
        else if (strcasecmp(keyword, "areaname") == 0 && words.size() > 1)
            CopyRow(AreaNames[area], words[1]);
        else if (strcasecmp(keyword, "movie") == 0 && words.size() > 1)
            CopyRow(AreaMovies[area], words[1]);
    }
    if (lines.overlongLines && log)
        log->DebugLog("Warning: %d lines over 1023 characters left out of %s", lines.overlongLines, path.c_str());
}

void ReadHubAreaDefinitions(qDevice* log)
{
    ClearAreaTagOffers();
    // Stops before the custom map's row, which has no file to read here.
    for (int32_t area = 0; area < kHuntingAreas; ++area)
        ReadHubAreaDefinition(area, log);
}
