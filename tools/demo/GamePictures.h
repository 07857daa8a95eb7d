#pragma once

#include "ObjectPictures.h"

class TrueTypeFont;

#include <vector>

//! The glyphs of the game's regular and small fonts in the order of their pictures; the title
//! and digital fonts have all but the final question mark.
inline constexpr const char* kGameFontGlyphs =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#@$%&/()=+-'\",.;:<>_?";

//! A font picture: each character of glyphs as one run of columns in glyph order, white with
//! its coverage as alpha, every column of a run at least faintly opaque so that it stays one
//! run, runs apart by fully clear columns; the picture's height is the line height.
Picture FontStrip(const char* fontFile, float pixelHeight, int lineHeight, const std::string& glyphs);

//! A panel: the fill with a lighter rim and a darker one below and right.
Picture Panel(int width, int height, uint32_t fill, int rim = 2);
//! A button with its caption centred.
Picture Button(int width, int height, uint32_t fill, const std::string& caption, const TrueTypeFont& font);
//! A button stem's three faces as the game's image buttons name them: normal ("B"), pressed
//! ("D", darker) and hover ("O", lighter), each with the caption.
void AddButtonFaces(std::vector<NamedPicture>& pictures, const std::string& stem, int width, int height, uint32_t fill,
                    const std::string& caption, const TrueTypeFont& font);
//! A slider knob: the fill with a lighter top and left edge, clear around.
Picture Knob(int width, int height, uint32_t edge, uint32_t fill);
//! A 640 by 480 picture shading from top to bottom, with a title centred near the top.
Picture Backdrop(uint32_t top, uint32_t bottom, const std::string& title, const TrueTypeFont& font, int width = 640,
                 int height = 480);

//! The game's start-up and menu pictures under GameData: the four font strips, the cursors,
//! the slider, the message box and its buttons, the loading picture, the start-up picture and
//! the pictures of the two screens no path enters. Paths relative to the data root.
std::vector<NamedPicture> GamePictures();
