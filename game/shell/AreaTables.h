#pragma once

#include <cstdint>

class qDevice;

// The hunting areas' tables, read by the hubs and the screens after a hunt: rows 0..7 are the
// eight areas by area number, row 8 the custom map's (empty, no start cash).

constexpr int kAreaRows = 9;
constexpr int kHuntingAreas = 8;
constexpr int kAreaSeasons = 3;
//! The "tag" lines of an area's definition file the hub keeps.
constexpr int kAreaTagEntries = 6;

extern char AreaSeasonNames[kAreaSeasons][32];
//! Defaults, overwritten by the definition files' "areaname" lines.
extern char AreaNames[kAreaRows][32];
//! Defaults, overwritten by the definition files' "movie" lines.
extern char AreaMovies[kAreaRows][32];
extern char AreaMapPaths[kAreaRows][48];
//! By area and hub mode.
extern int32_t AreaStartCash[kAreaRows][3];

//! One "tag" line: the species and, per season (Scouting, Early, Late), its tags and their price.
struct AreaTagOffer
{
    //! -1: an empty entry.
    int32_t species = -1;
    int32_t tags[kAreaSeasons] = {};
    int32_t prices[kAreaSeasons] = {};
    int32_t priceSum = 0;
};
extern AreaTagOffer AreaTagOffers[kAreaRows][kAreaTagEntries];

//! Empties every row's tag offers.
void ClearAreaTagOffers();
//! Reads the area's definition file "<map path>.txt" as the hub does (words split at comma,
//! tab and line ends): the first six "tag" lines, "areaname" and "movie" (cut to 31
//! characters). A missing file is logged as "Pick Map Warning: No animal definition file
//! <path>" and changes nothing; a species index outside the species range is left out with a
//! "Warning: " line.
void ReadHubAreaDefinition(int32_t area, qDevice* log);
//! Empties the tag offers and reads the eight areas' files in area order.
void ReadHubAreaDefinitions(qDevice* log);
