#pragma once

#include <cstdint>
#include <string>

//! What the Global Settings window decides about its values, apart from its widgets.

//! The clip slider's position moved down to a multiple of 50.
int SnapClipPosition(int position);
//! The height-scale slider's position moved down to a multiple of 10.
int SnapScalePosition(int position);
//! heightScale of a height-scale slider position: hundredths.
float HeightScaleOfPosition(int position);
//! detailTile of a detail slider position: halves.
float DetailTileOfPosition(int position);
//! fogStart or cloudAlpha of a fog or cloud slider position: thousandths.
float FractionOfPosition(int position);

//! A slider's position for a map value: value times scale, truncated. A value from a file
//! that is no number gives 0, one beyond what a position holds the nearest it can.
int SliderPosition(float value, float scale);

//! The colour word 0x00BBGGRR of red, green and blue in 0..1: each channel times 255,
//! truncated and kept within 0..255, so a value from a file never spills into its
//! neighbour.
uint32_t ColourWord(const float rgb[3]);
//! Red, green and blue in 0..1 of a colour word.
void ColourChannels(uint32_t word, float rgb[3]);

//! A sound's least or most pause as typed: the decimal integer the text begins with, 0
//! when it begins with no number, kept within what the map stores.
int32_t ReadSoundPause(const std::string& text);
