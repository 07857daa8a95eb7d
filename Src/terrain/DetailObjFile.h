#pragma once

#include "terrain/AreaEntry.h"
#include "terrain/DetailRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

//! Longest line the detail file reader takes at once, its terminator included; a longer
//! line is read on as the next one.
constexpr int kDetailLineSize = 1024;

//! Gives the next line of a text file as fgets does (at most capacity - 1 characters up to
//! and with the newline, terminated); false at the end of the file.
using DetailLineSource = std::function<bool(char* line, int capacity)>;
//! Receives each complaint about the file, one line of text.
using DetailLog = std::function<void(const char* text)>;

//! Reads a detail-object file ("DetailObj.def"): a first line with the detail radius, then
//! groups of four lines (first tile, last tile, "density [minScale [maxScale]]", library
//! group name). records becomes tileCount records, those of each good group's tiles filled
//! with the group (an index into libraryNames), density and scales; radius is set when the
//! first line gives a finite number. A group that names a tile outside the table, a density
//! that is not above 0 or a group name not among libraryNames is logged and skipped; a
//! group with a missing line or value is skipped without a word.
void ReadDetailObjFile(const DetailLineSource& nextLine, int32_t tileCount, const char (*libraryNames)[kAreaTextSize],
                       int32_t libraryCount, float& radius, std::vector<DetailRecord>& records, const DetailLog& log);
