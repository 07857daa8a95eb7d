#pragma once

#include "terrain/AreaFile.h"

// The demo's second area, a small meadow beside the first: some of the demo's object types
// and one of its own, with a few objects, some standing exactly where objects of the demo
// area stand. It is there to be merged into the demo area (DB From Map, Objects from Map).
namespace DemoLayout
{
inline constexpr const char* kArea2Folder = "Area2";
inline constexpr int kArea2Size = 64;
//! The demo types it shares, and the type that is its own.
inline constexpr const char* kArea2SharedTypes[] = {"Boulder", "Birch", "Fern"};
inline constexpr const char* kArea2OwnType = "MossRock";
//! Its objects standing where the demo area's first objects stand, and those elsewhere.
inline constexpr int kArea2SharedPlaces = 3;
inline constexpr int kArea2NewPlaces = 6;
} // namespace DemoLayout

//! Fills a reset document with the second area, taking types and places from the demo area.
void BuildDemoArea2(const AreaFile& demo, AreaFile& area);
