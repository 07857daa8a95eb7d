// Drawing of a patch's surface and water through the shared arrays.
#include "terrain/qTerrainPatch.h"

#include "qFrame/qCamera.h"
#include "terrain/PatchShared.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace patch_shared;

namespace
{
// Each DrawIndexed call hands over raw vertices with one of these layouts, so the terrain format
// must go with TerrainVertex arrays and the water format with MeshVertex arrays.
constexpr VertexFormat kTerrainFormat = TerrainVertexFormat();
constexpr VertexFormat kWaterFormat = MeshVertexFormat();

// The test is written as a negated comparison so that NaN lands on 0 along with zero and negative
// values. The upper limit is checked before the cast, since converting an out-of-range double to
// an integer is undefined. Fractions are cut off: 254.9 gives 254.
int32_t ClampByte(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 255.0 ? 255 : static_cast<int32_t>(value);
}

Vector3 CameraPosition(const qCamera* camera)
{
    return Vector3(camera->world.m[12], camera->world.m[13], camera->world.m[14]);
}

// Only x and z are moved: the shared vertices lie relative to the patch centre in the plane, while
// their y already holds the full world height.
void SetPatchMatrix(qDevice* device, const Vector3& centre)
{
    Matrix4 translation;
    translation.m[12] = centre.x;
    translation.m[14] = centre.z;
    device->SetWorldMatrix(translation.m);
}
} // namespace

// The source word holds red, blue, green from high byte to low, while the result is packed red,
// green, blue; hence factors[2] goes with the middle byte. For example 0x00804020 with factors 1,
// 0.5, 1 gives red 128, blue 64, green 16, so 0x00801040. The zero alpha lets Render OR its fog
// alpha on top.
ARGB qTerrainPatch::UniformVertexColor(ARGB uniform, const float factors[3])
{
    const int32_t red = ClampByte(((uniform >> 16) & 0xFF) * factors[0]);
    const int32_t blue = ClampByte(((uniform >> 8) & 0xFF) * factors[2]);
    const int32_t green = ClampByte((uniform & 0xFF) * factors[1]);
    return static_cast<ARGB>(red) << 16 | static_cast<ARGB>(green) << 8 | static_cast<ARGB>(blue);
}

const uint8_t* qTerrainPatch::HeightRow(int32_t r) const
{
    // A patch at the map's edge repeats its last sample.
    const size_t rowBytes = static_cast<size_t>(terrain->width) * 3;
    // The pointer is to the start of the whole map row, so callers add their own column times 3
    // bytes. In a map 256 rows high, row 16 of the patch at originZ 240 would be 256 and is held
    // at 255.
    return terrain->heightMap + static_cast<size_t>(std::min(originZ + r, terrain->height - 1)) * rowBytes;
}

void qTerrainPatch::PrefetchHeightRows() const
{
    // The rows lie a map's width apart, too far apart for the hardware to guess the next.
    for (int r = 0; r < kSamples; ++r)
    {
        const uint8_t* row = HeightRow(r);
        // The 17 samples take 51 bytes, which touch at most two 64-byte lines, so asking for the
        // first and the last sample covers the row.
        __builtin_prefetch(row + static_cast<size_t>(originX) * 3);
        __builtin_prefetch(row + static_cast<size_t>(std::min(originX + kCells, terrain->width - 1)) * 3);
    }
}

namespace
{
// One request per 64 bytes: 100 uint16_t values are 200 bytes and take four. An empty array asks
// for nothing.
template <class T> void PrefetchArray(const T* data, size_t count)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    for (size_t at = 0; at < count * sizeof(T); at += 64)
        __builtin_prefetch(bytes + at);
}
} // namespace

void qTerrainPatch::PrefetchFields() const
{
    // Taking a member's address reads nothing from the patch, so this step cannot itself stall on
    // a patch that is not in the cache yet.
    __builtin_prefetch(&objects);
    __builtin_prefetch(&centre);
    __builtin_prefetch(&tileRecords);
    __builtin_prefetch(&objectCount);
}

void qTerrainPatch::PrefetchDraw() const
{
    PrefetchArray(tileRecords.data(), tileRecords.size());
    // The same conditions under which Render reads the heights; otherwise the rows would be
    // fetched for nothing.
    if (terrain != nullptr && terrain->heightMap != nullptr && terrain->drawTerrain)
        PrefetchHeightRows();
    // The object slots' first lines; the binning asks for the objects themselves.
    PrefetchArray(&objects[0], static_cast<size_t>(std::min<int32_t>(objectCapacity, 32)));
}

void qTerrainPatch::PrefetchTiles() const
{
    for (const PatchTile& record : tileRecords)
    {
        // Both lists are empty for a tile that fills the patch, and for other tiles until DrawTile
        // has built them, so such records cost no request.
        PrefetchArray(record.sources.data(), record.sources.size());
        PrefetchArray(record.corners.data(), record.corners.size());
    }
}

// Heights and colours go into the grid shared by all patches, so they hold only until the next
// patch renders and must be drawn before returning. Call this before RenderWater, which relies on
// the lowestHeight found here.
void qTerrainPatch::Render()
{
    qDevice* device = qTerrain::device;
    if (device == nullptr || terrain == nullptr || terrain->heightMap == nullptr)
        return;
    Arrays& shared = Get(terrain->cellSize);

    ARGB ambient = 0;
    device->GetAmbientColor(&ambient);
    const float factors[3] = {((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f,
                              (ambient & 0xFF) / 255.0f};

    // The patch fades out towards the far distance through its vertex alpha, so the
    // device's own fog stays off while it draws.
    const qCamera* camera = terrain->camera;
    const bool fog = terrain->terrainFog && camera != nullptr;
    double fogEnd2 = 0.0, fogStart2 = 0.0;
    bool fogWasOn = false;
    if (fog)
    {
        const double fogEnd = camera->GetFarClip();
        const double fogStart = terrain->terrainFogStart * fogEnd;
        // The fade works on squared distances, which spares a square root per vertex. With the far
        // clip at 1000 and a start factor of 0.5 the limits are 1,000,000 and 250,000; a vertex
        // 800 away has 640,000 and gets 360,000 / 750,000 = 0.48, so alpha 122.
        fogEnd2 = fogEnd * fogEnd;
        fogStart2 = fogStart * fogStart;
        fogWasOn = device->GetFogEnable();
        device->SetFogEnable(false);
    }
    // Without a camera this is only a placeholder: fog and detail, its two users, are both off
    // then.
    const Vector3 eye = camera != nullptr ? CameraPosition(camera) : Vector3();

    lowestHeight = 3.4e38f;
    const bool detail =
        terrain->detailOn && camera != nullptr && CircleOverlapsBox(bounds, eye.x, eye.z, terrain->detailRadius);

    qBitmap* lightmap = nullptr;
    if (terrain->drawTerrain)
    {
        ARGB uniform = 0xFFFFFFFFu;
        if (!terrain->hideLighting)
        {
            lightmap = terrain->GetPatchLightmap(index);
            if (lightmap == nullptr)
                terrain->GetPatchColor(&uniform, index);
        }
        // With a lightmap the vertices carry just the ambient colour, as the lightmap joins in
        // through the material's second texture. Without one, the patch's single colour is
        // multiplied by the ambient here; it stays white when lighting is hidden.
        const ARGB light = lightmap != nullptr ? (ambient & 0x00FFFFFFu) : UniformVertexColor(uniform, factors);

        // The lowest height is kept per column, so that no sample waits on the one before.
        float columnLowest[kSamples];
        std::fill(std::begin(columnLowest), std::end(columnLowest), 3.4e38f);
        const float heightScale = terrain->HeightScale();
        const int32_t lastColumn = terrain->width - 1;
        // A patch drawn alone (not after a PrefetchDraw) still has its rows asked for first.
        PrefetchHeightRows();
        for (int r = 0; r < kSamples; ++r)
        {
            const uint8_t* sampleRow = HeightRow(r);
            TerrainVertex* rowVertices = &shared.grid[r * kSamples];
            for (int c = 0; c < kSamples; ++c)
            {
                TerrainVertex& vertex = rowVertices[c];
                // The height is the first of a sample's three bytes. The column is held at the
                // map's last one, as HeightRow does for rows.
                const float y = sampleRow[static_cast<size_t>(std::min(originX + c, lastColumn)) * 3] * heightScale;
                vertex.position[1] = y;
                columnLowest[c] = std::min(columnLowest[c], y);

                int32_t alpha = 255;
                if (fog)
                {
                    const double dx = vertex.position[0] + centre.x - eye.x;
                    const double dy = y - eye.y;
                    const double dz = vertex.position[2] + centre.z - eye.z;
                    const double d2 = dx * dx + dy * dy + dz * dz;
                    const double range = fogEnd2 - fogStart2;
                    // When the fog starts at or beyond the far distance there is no range to
                    // divide by, and the fade becomes a hard cut there.
                    const double fade = range > 0.0 ? (fogEnd2 - d2) / range : (d2 <= fogEnd2 ? 1.0 : 0.0);
                    alpha = static_cast<int32_t>(255.0 * std::clamp(fade, 0.0, 1.0));
                }
                vertex.color = static_cast<ARGB>(alpha) << 24 | light;
            }
        }
        lowestHeight = *std::min_element(std::begin(columnLowest), std::end(columnLowest));

        // Details go by cell, not by sample, so the loops stop at 16 and leave the shared last row
        // and column to the neighbours.
        if (detail && terrain->colorMap != nullptr)
            for (int r = 0; r < kCells; ++r)
                for (int c = 0; c < kCells; ++c)
                    terrain->AddDetailObjects(
                        originX + c, originZ + r,
                        terrain->colorMap[static_cast<int64_t>(originZ + r) * terrain->width + originX + c]);

        SetPatchMatrix(device, centre);
        for (PatchTile& record : tileRecords)
        {
            qMaterial* material = TileMaterial(record.tile, terrain->terrainFog != 0);
            if (material == nullptr)
                continue; // a tile number past the loaded tiles has nothing to draw with
            // The lightmap belongs to this patch but the material to the tile, so the material's
            // own second texture is put back once the tile is drawn.
            qBitmap* own = material->texture2;
            if (lightmap != nullptr)
                material->texture2 = lightmap;
            DrawTile(record, material);
            material->texture2 = own;
        }
    }

    if (terrain->wireframe)
    {
        // Set again because the surface branch above, which also sets it, is skipped when
        // drawTerrain is off.
        SetPatchMatrix(device, centre);
        device->DrawIndexed(kLineList, shared.grid, kGridVertices, &kTerrainFormat, shared.gridLines, kGridLineIndices,
                            &shared.lineMaterial);
    }

    if (fog)
        device->SetFogEnable(fogWasOn);
}

// A tile that fills all 256 cells is drawn straight from the shared grid and indices. Other tiles
// get a compact copy in the shared scratch array, which the next tile overwrites, so it must be
// drawn before this returns.
void qTerrainPatch::DrawTile(PatchTile& record, qMaterial* material)
{
    qDevice* device = qTerrain::device;
    Arrays& shared = Get(terrain->cellSize);
    const TerrainVertex* vertices = shared.grid;
    int32_t vertexCount = kGridVertices;
    const uint16_t* indices = shared.patchIndices;
    int32_t indexCount = kPatchIndices;
    int32_t flag = 0;

    if (record.cellCount != kCells * kCells)
    {
        // The tile's cells, with the vertices they use copied in order of first use; which
        // vertices those are only changes with the tile's cells.
        if (record.corners.empty())
        {
            // -1 marks a grid vertex not met yet. If a cell's indices were 5, 22, 6, 6, 22, 23,
            // sources would become 5, 22, 6, 23 and corners 0, 1, 2, 2, 1, 3. Both lists are
            // appended to, so code that changes the record's cells must empty both to have them
            // rebuilt.
            int16_t renumbered[kGridVertices];
            std::fill(std::begin(renumbered), std::end(renumbered), int16_t(-1));
            for (uint16_t first : record.cells)
                for (int k = 0; k < 6; ++k)
                {
                    const uint16_t source = shared.patchIndices[first + k];
                    if (renumbered[source] < 0)
                    {
                        renumbered[source] = static_cast<int16_t>(record.sources.size());
                        record.sources.push_back(source);
                    }
                    record.corners.push_back(static_cast<uint16_t>(renumbered[source]));
                }
        }
        vertexCount = static_cast<int32_t>(record.sources.size());
        indexCount = static_cast<int32_t>(record.corners.size());
        // The numbering is kept between draws but the vertices are copied each time, because
        // Render has just written new heights and colours.
        for (int32_t i = 0; i < vertexCount; ++i)
            shared.scratch[i] = shared.grid[record.sources[i]];
        // A tile in one column or row is drawn with its texture clamped there, so its
        // coordinates start at 0.
        if (record.minColumn == record.maxColumn)
        {
            // For a tile in column 5 alone, coordinates 5 and 6 become 0 and 1. Only the scratch
            // copy changes; the shared grid keeps its coordinates for other tiles.
            for (int32_t i = 0; i < vertexCount; ++i)
                shared.scratch[i].uv0[0] -= record.minColumn;
            flag |= kBitmapOneColumn;
        }
        if (record.minRow == record.maxRow)
        {
            for (int32_t i = 0; i < vertexCount; ++i)
                shared.scratch[i].uv0[1] -= record.minRow;
            flag |= kBitmapOneRow;
        }
        vertices = shared.scratch;
        indices = record.corners.data();
    }
    if (material->texture != nullptr)
    {
        // The flags stay on the texture after the draw, so the one-column and one-row bits of an
        // earlier tile are cleared before this tile's are set.
        const int32_t kept = material->texture->GetFlags() & ~(kBitmapOneColumn | kBitmapOneRow | kBitmapHasAlpha);
        material->texture->SetFlags(kept | flag);
    }

    // Just this pair of blend factors takes the single batch; any other pair falls through to the
    // loop below.
    if (material->srcBlend == 2 && material->dstBlend == 1)
    {
        device->DrawIndexed(kTriangleList, vertices, vertexCount, &kTerrainFormat, indices, indexCount, material);
        return;
    }
    // Blended tiles go one triangle at a time.
    for (int32_t t = 0; t + 2 < indexCount; t += 3)
    {
        // The three corners are copied out in index order, so the call needs no index list. Two
        // cells, with 12 indices, make four calls.
        const TerrainVertex triangle[3] = {vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]};
        device->DrawIndexed(kTriangleList, triangle, 3, &kTerrainFormat, nullptr, 0, material);
    }
}

// Rewrites the shared water vertices for this patch, so the draw has to follow before another
// patch fills them. The game build asks the terrain for the surface height at each point; the
// other build uses level throughout and also works out normals and opacity.
void qTerrainPatch::FillWaterVertices(float level)
{
    Arrays& shared = Get(terrain->cellSize);
    const float size = terrain->cellSize;
#if !defined(TESK_BUILD_GAME)
    const qCamera* camera = terrain->camera;
    const Vector3 eye = camera != nullptr ? CameraPosition(camera) : Vector3();
    const double farClip = camera != nullptr ? camera->GetFarClip() : 0.0;
#endif
    for (MeshVertex& vertex : shared.water)
    {
        Vector3 point(centre.x - size + vertex.position[0], 0.0f, centre.z + vertex.position[2]);
#if defined(TESK_BUILD_GAME)
        int32_t column, row;
        terrain->WorldToGrid(point.x, point.z, &column, &row);
        // A point that falls before the patch's first column or row takes its height from that
        // first one instead of the neighbour's.
        column = std::max(column, originX);
        row = std::max(row, originZ);
        vertex.position[1] = terrain->GetWaterSurface(column, row) + terrain->GetWaveOffset(point);
#else
        point.y = terrain->GetWaveOffset(point) + level;
        vertex.position[1] = point.y;
        auto wave = [this](float x, float z) { return terrain->GetWaveOffset(Vector3(x, 0.0f, z)); };
        Vector3 normal(2.0f * (wave(point.x, point.z - size) - wave(point.x, point.z + size)), 2.0f * size,
                       2.0f * (wave(point.x - size, point.z) - wave(point.x + size, point.z)));
        // The y part is twice the cell size, so the length can be zero only when the cell size is.
        const float length = Length(normal);
        if (length > 0.0f)
            normal *= 1.0f / length;
        vertex.normal[0] = normal.x;
        vertex.normal[1] = normal.y;
        vertex.normal[2] = normal.z;

        // The water grows opaque with distance.
        const double d = Length(point - eye);
        // With no camera or no far clip, the large ratio makes the water fully opaque.
        const double ratio = farClip > 0.0 ? d / farClip : 1.0e3;
        const int64_t r = static_cast<int64_t>(std::clamp(ratio * 255.0, 0.0, 1.0e4));
        // Alpha starts at 48 and grows roughly with the square of the distance. At 8% of the far
        // clip r is 20, giving 20 × 4 + 48 = 128; from r = 35, about 14%, it stays at 255. The
        // earlier limit on r keeps the product small.
        const int64_t alpha = std::clamp<int64_t>(r * static_cast<int64_t>(r * 0.2) + 48, 0, 255);
        vertex.diffuse = static_cast<ARGB>(alpha) << 24 | 0x00FFFFFFu;
#endif
    }
}

void qTerrainPatch::RenderWater()
{
    qDevice* device = qTerrain::device;
    if (device == nullptr || terrain == nullptr || terrain->waterMap == nullptr || !terrain->drawWater)
        return;
    const int32_t rowLength = terrain->width / kCells;
    // The water map has one level per patch, not per sample. On a map 256 wide a row holds 16
    // patches, so the patch at originX 32, originZ 16 reads entry 16 + 2 = 18.
    const float level = terrain->waterMap[(originZ / kCells) * rowLength + originX / kCells] * terrain->HeightScale();
    // A level of zero or less means no water. Ground that lies nowhere below the level also skips
    // it, unless the patch has a blended tile. Before the first Render lowestHeight is still
    // 3.4e38, which counts as such ground.
    if (level <= 0.0f || (lowestHeight >= level && !hasBlendedTile))
        return;

    Arrays& shared = Get(terrain->cellSize);
    SetPatchMatrix(device, centre);
    FillWaterVertices(level);
#if defined(TESK_BUILD_GAME)
    // Both layers use the same vertices, so neither writes depth that the other, or later draws,
    // would be tested against. Writing is switched on afterwards whatever its state was before.
    device->SetDepthWrite(false);
    device->DrawIndexed(kTriangleList, shared.water, kWaterVertices, &kWaterFormat, shared.waterIndices, kWaterIndices,
                        terrain->waterMaterials[0]);
    device->DrawIndexed(kTriangleList, shared.water, kWaterVertices, &kWaterFormat, shared.waterIndices, kWaterIndices,
                        terrain->waterMaterials[1]);
    device->SetDepthWrite(true);
#else
    const bool fogWasOn = device->GetFogEnable();
    device->SetDepthWrite(false);
    device->DrawIndexed(kTriangleList, shared.water, kWaterVertices, &kWaterFormat, shared.waterIndices, kWaterIndices,
                        terrain->waterMaterials[0]);
    // Only the second layer is drawn without the device fog; the first keeps the state found on
    // entry, which is put back at the end.
    device->SetFogEnable(false);
    device->DrawIndexed(kTriangleList, shared.water, kWaterVertices, &kWaterFormat, shared.waterIndices, kWaterIndices,
                        terrain->waterMaterials[1]);
    device->SetFogEnable(fogWasOn);
    device->SetDepthWrite(true);
#endif
}
