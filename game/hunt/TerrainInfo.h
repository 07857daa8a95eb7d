#pragma once

#include <cstdint>
#include <string>
#include <vector>

class qDevice;
class qTerrain;
struct Vector3;

//! The game's properties of each terrain tile number: road (vehicles drive faster, no tents),
//! dusty (vehicles raise dust) and snow (the snowmobile's ground; animals walk slower). Read
//! from a text file beside the area's tiles: "road", "dusty" or "snow" (without regard to
//! case), then the tile numbers that have it.
class TerrainInfo
{
public:
    enum Property
    {
        kRoad,
        kDusty,
        kSnow,
        kProperties
    };

    //! Every flag of tileCount tiles cleared.
    void Reset(int32_t tileCount);
    //! Rebuilds the table for tileCount tiles from the file; a missing file or an unknown
    //! property word is a warning in the log and changes nothing more.
    void Load(const char* path, int32_t tileCount, qDevice* log);
    //! One line's words: the property word, then tile numbers (numbers outside the tiles are
    //! ignored). False, setting nothing, for an unknown property word.
    bool ApplyLine(const std::vector<std::string>& words);
    //! The flag of the tile; 0 for a tile outside the table.
    uint8_t Flag(int32_t tile, Property property) const;
    //! The flag of the tile under the point: the number its ground texture is named by.
    //! 0 off the map or on ground without a texture.
    uint8_t FlagAt(qTerrain* terrain, const Vector3& point, Property property) const;
    int32_t TileCount() const { return static_cast<int32_t>(flags.size() / kProperties); }

private:
    //! kProperties bytes per tile: road, dusty, snow.
    std::vector<uint8_t> flags;
};

//! The tile number a texture path names: the file name without folder and extension, read as
//! atoi reads it ("Tiles\17.tga" is 17; a name that does not start with a number is 0).
int32_t TileNumberOfTexture(const char* path);
