#pragma once

#include "TileGroup.h"
#include "TransitionGroup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The two files of a tile folder that describe its tiles: "trans.trg", the transition
// groups, and one "<first id>.tlg" per tile group. Both are text written with CR LF line
// ends and read with LF or CR LF. What they name is checked against the tiles loaded: a
// group that names no tile there, or whose text is cut short, is left out with a warning.

//! Receives one "Warning: ..." line per group left out.
using TileFileWarning = std::function<void(const std::string&)>;

//! The transition group file's text: per group its name line, then 20 lines of entry e of
//! slots 0 to 13 separated by blanks.
std::string TransitionFileText(const TransitionGroupList& groups);
//! Appends the groups of a transition group file's text; entries must be -1 or below
//! tileCount. source names the file in warnings.
void ReadTransitionText(std::string_view text, int32_t tileCount, const std::string& source,
                        TransitionGroupList& groups, const TileFileWarning& warn);

//! The tile group file's text: the width line, the height line, then every id followed by
//! a blank and no line end.
std::string TileGroupFileText(const TileGroup& group);
//! Adds the group of a tile group file's text at the head of the list: at least one column
//! and one row, width x height ids below tileCount (later ones ignored). False, with a
//! warning, when the text holds no such group.
bool ReadTileGroupText(std::string_view text, int32_t tileCount, const std::string& source, TileGroupList& groups,
                       const TileFileWarning& warn);

//! The file names in the tile folder: "trans.trg" and "<first id>.tlg".
std::string TransitionFileName(const std::string& tilesDir);
std::string TileGroupFileName(const std::string& tilesDir, int32_t firstId);

//! Reads the transition group file and every ".tlg" of the tile folder (paths relative to
//! the current folder; the name's letter case does not matter), through the file layer.
//! Missing files are skipped without a word.
void ReadTileFolderGroups(const std::string& tilesDir, int32_t tileCount, TransitionGroupList& transitions,
                          TileGroupList& tileGroups, const TileFileWarning& warn);

//! Writes the text to the path as it is; false when the file cannot be written whole.
bool WriteTileFile(const std::string& path, const std::string& text);
