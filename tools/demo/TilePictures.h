#pragma once

#include "Picture.h"

#include <cstdint>

//! Side of every tile picture, in pixels.
constexpr int kTilePictureSize = 64;

//! The picture of a demo tile (DemoTiles numbering): the grounds repeat without seams, and
//! each transition tile shows sand reaching into grass from the sides or corner of its slot.
Picture TilePicture(uint16_t tile);
