#pragma once

#include <QImage>

#include <cstdint>

class qBitmap;
class qTerrain;
struct TileGroup;

//! The picture of a texture, converted from its locked rows.
QImage TextureImage(qBitmap* texture);

//! The picture of a tile's texture; for a tile group the group's tiles in their grid, each
//! the size of the first. Empty for a tile the terrain has no texture for.
QImage TileImage(qTerrain& terrain, int32_t tile, const TileGroup* group);

//! The picture shown for no texture: grey with a red cross.
QImage NoTextureImage();
