/*
 * Keeps a table of yes-or-no bytes for terrain tiles and answers what kind of ground lies under a
 * point. Load clears the table and passes the file's lines to ApplyLine. FlagAt traces to the
 * ground, takes the tile number from the texture's name and looks it up with Flag.
 */
#include "game/hunt/TerrainInfo.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qMaterial.h"
#include "game/platform/DataFileLines.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* kSeparators = " ,\t\n\r";
// The order must match the Property enum, because ApplyLine uses a word's index as the property.
constexpr const char* kPropertyWords[TerrainInfo::kProperties] = {"road", "dusty", "snow"};
} // namespace

void TerrainInfo::Reset(int32_t tileCount)
{
    // A negative count gives an empty table, for which Flag answers 0 whatever the tile.
    flags.assign(static_cast<size_t>(std::max(tileCount, 0)) * kProperties, 0);
}

void TerrainInfo::Load(const char* path, int32_t tileCount, qDevice* log)
{
    Reset(tileCount);
    DataFileLines lines(path, kSeparators);
    if (!lines.IsOpen())
    {
        log->DebugLog("Warning: No Terrain Info definition file %s", path);
        return;
    }
    std::vector<std::string> words;
    while (lines.Next(words))
        if (!ApplyLine(words))
            log->DebugLog("Warning: Unknown terrain info type (%s) in definition file %s", words[0].c_str(), path);
}

bool TerrainInfo::ApplyLine(const std::vector<std::string>& words)
{
    if (words.empty())
        return true;
    int property = -1;
    for (int p = 0; p < kProperties; ++p)
        if (strcasecmp(words[0].c_str(), kPropertyWords[p]) == 0)
            property = p;
    if (property < 0)
        return false;
    const int32_t tiles = TileCount();
    for (size_t i = 1; i < words.size(); ++i)
    {
        const int32_t tile = DataInt(words[i]);
        // With three bytes a tile, "dusty 4" sets byte 4 * 3 + 1 = 13. Nothing is cleared here, so
        // several lines for one property add up.
        if (tile >= 0 && tile < tiles)
            flags[static_cast<size_t>(tile) * kProperties + property] = 1;
    }
    return true;
}

uint8_t TerrainInfo::Flag(int32_t tile, Property property) const
{
    if (tile < 0 || tile >= TileCount())
        return 0;
    return flags[static_cast<size_t>(tile) * kProperties + property];
}

uint8_t TerrainInfo::FlagAt(qTerrain* terrain, const Vector3& point, Property property) const
{
    if (!terrain)
        return 0;
    TerrainRayHit hit;
    if (terrain->TraceGround(point, &hit, nullptr) == kNoHit || !hit.material || !hit.material->texture)
        return 0;
    // A texture without a name counts as tile 0 and gets tile 0's flags.
    return Flag(TileNumberOfTexture(hit.material->texture->GetName()), property);
}

int32_t TileNumberOfTexture(const char* path)
{
    if (!path)
        return 0;
    const char* name = path;
    for (const char* at = path; *at; ++at)
        if (*at == '/' || *at == '\\')
            name = at + 1;
    std::string stem(name);
    // The dot is looked for after the folders are gone, so "a.b/17" keeps its 17.
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.resize(dot);
    return DataInt(stem);
}
