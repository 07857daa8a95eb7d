#pragma once

#include "terrain/AreaFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Shared by the area document's tests: a sample document built in code, comparisons,
// and file helpers. The sample is also what the checked-in seed files hold.

//! Folder of the area file seeds (written by the editor build's writer).
std::filesystem::path AreaFileSeedFolder();
//! Folder of the text map seeds.
std::filesystem::path TextMapSeedFolder();

//! A 16 by 16 area with every field set to a value of its own, three library names,
//! three entries (one with blanks in its name) and four placed objects.
void MakeSampleArea(AreaFile& area);
//! The sample's settings and maps with no library, entries or instances.
void MakeSampleSettings(AreaFile& area, int32_t width, int32_t height);
//! Sets maps of the given size filled with a pattern.
void FillMaps(AreaFile& area, int32_t width, int32_t height);

//! Compares every field the area file stores (and folder and fileName).
void ExpectSameArea(const AreaFile& actual, const AreaFile& expected);

//! A fresh empty folder for one test's files, below the test's build folder.
std::filesystem::path TestFolder();
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
