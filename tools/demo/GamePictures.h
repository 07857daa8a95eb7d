#pragma once

#include "ObjectPictures.h"

#include <vector>

//! The glyphs of the game's regular and small fonts in the order of their pictures; the title
//! and digital fonts have all but the final question mark.
inline constexpr const char* kGameFontGlyphs =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";

//! A font picture: each character of glyphs as one run of columns in glyph order, white with
//! its coverage as alpha, every column of a run at least faintly opaque so that it stays one
//! run, runs apart by fully clear columns; the picture's height is the line height.
Picture FontStrip(const char* fontFile, float pixelHeight, int lineHeight, const std::string& glyphs);

//! The game's start-up and menu pictures under GameData: the four font strips, the cursors,
//! the slider, the message box and its buttons, the loading picture, the start-up picture and
//! the pictures of the two screens no path enters. Paths relative to the data root.
std::vector<NamedPicture> GamePictures();
