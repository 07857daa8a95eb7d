/*
 * Sets up a bare terrain on a recording device for the lightmap tests and writes the files it
 * reads. SetUp gives the terrain an area file name in a fresh temporary folder, and Load puts
 * bytes beside it before the terrain reads them. The device pointer is static, so TearDown
 * destroys the terrain before clearing it.
 */
#include "lightmap/LightmapFixture.h"

#include "terrain/FixedText.h"

#include <cstdlib>
#include <fstream>

void LightmapFixture::SetUp()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/lightmap_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    qTerrain::device = &device;
    terrain = std::make_unique<qTerrain>();
    SetFixedText(area.fileName, (folder / "area.mpb").string());
    terrain->areaFile = &area;
    terrain->cellSize = kCellSize;
    UseMap(32, 32);
}

void LightmapFixture::TearDown()
{
    terrain.reset();
    qTerrain::device = nullptr;
    std::filesystem::remove_all(folder);
}

void LightmapFixture::UseMap(int32_t width, int32_t height)
{
    terrain->width = width;
    terrain->height = height;
    terrain->patchesX = width / 16;
    terrain->patchesZ = height / 16;
}

LightmapWriter LightmapFixture::Writer(int32_t texSize) const
{
    return LightmapWriter(terrain->width, terrain->height, terrain->patchesX, terrain->patchesZ, texSize);
}

std::string LightmapFixture::LightmapPath() const
{
    return (folder / "area.lmp").string();
}

void LightmapFixture::Load(const std::vector<uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the terrain reads them.
    std::ofstream(LightmapPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    terrain->LoadLightmaps();
}

Vector3 LightmapFixture::PointIn(int32_t column, int32_t row, float fx, float fz) const
{
    // The map is centred on the origin and z falls as rows rise. On 32 × 32 vertices, PointIn(4,
    // 6, 0.5, 0.25) gives x = 9 - 32 = -23 and z = 32 - 12.5 = 19.5.
    const float halfWidth = terrain->width * kCellSize * 0.5f, halfHeight = terrain->height * kCellSize * 0.5f;
    return Vector3((column + fx) * kCellSize - halfWidth, 0.0f, halfHeight - (row + fz) * kCellSize);
}

std::vector<std::string> LightmapFixture::LiveBitmaps() const
{
    std::vector<std::string> names;
    for (const auto& bitmap : device.bitmaps)
        if (!bitmap->Freed())
            names.push_back(bitmap->Label());
    return names;
}

std::vector<uint32_t> TwoColourTexels(int32_t texSize, uint32_t left, uint32_t right)
{
    std::vector<uint32_t> texels(static_cast<size_t>(texSize) * texSize);
    for (size_t k = 0; k < texels.size(); ++k)
        texels[k] = static_cast<int32_t>(k % texSize) < texSize / 2 ? left : right;
    return texels;
}
