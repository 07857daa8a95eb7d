#pragma once

#include "terrain/MapLimits.h"

#include <string>

//! What the New Map dialog checks and shows, apart from its widgets.

//! New maps are square, this many samples a side times a whole number.
constexpr int kNewMapSizeStep = 16;
//! The largest square map the terrain can hold.
constexpr int kLargestNewMapSize = 2048;
static_assert(int64_t{kLargestNewMapSize} * kLargestNewMapSize <= kMaxMapSamples);

//! The map's real-world size for a side of size samples, fpp feet apart: "%.1fx%.1f miles".
std::string NewMapMilesText(double size, int fpp);

//! Empty when a map of size samples a side can be made; else the message the dialog shows,
//! "Map size must be multiple of 16" (also for sizes of 0 or below, which would make a map
//! without samples, and for sizes beyond kLargestNewMapSize).
std::string NewMapSizeError(int size);

//! Checks the tile and object texture folders of a new map, both relative to the map's
//! folder mapFolder, itself relative to startDirectory. A tile folder other than "." gets
//! its trailing '/' in tilesDir when it lacks one; an empty one is refused. "." skips a
//! check. Empty when both exist; else the message the dialog shows.
std::string NewMapFolderError(const std::string& startDirectory, const std::string& mapFolder, std::string& tilesDir,
                              const std::string& texturesDir);
