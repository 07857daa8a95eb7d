/*
 * Draw arrays, tile records, object slots and ground traces of one square patch of 16x16 cells.
 * All patches use one set of vertex and index arrays, laid out around a patch's centre and built
 * for one cell size; they are built on first use and dropped with the last initialised patch. Init
 * must come before the traces, since it sets the static terrain pointer, the origin and the box
 * they work with. Traces read heights from the terrain's map, split each cell into two triangles
 * as the index arrays do, and pass each hit through the caller's filter.
 */
#include "terrain/qTerrainPatch.h"

#include "core/Intersect.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "terrain/PatchShared.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Shared by all patches and overwritten by each Init, so patches of two terrains can't be in use
// at once.
qTerrain* qTerrainPatch::terrain = nullptr;

// ---- shared arrays ----

namespace patch_shared
{
namespace
{
Arrays arrays;
// Counts the patches that have been through Init; the last one destroyed calls Reset.
int32_t livePatches = 0;
#if defined(TESK_BUILD_GAME)
MeshPrimitive gameScratch;
#endif

// Fills the shared arrays. Positions are relative to the patch's centre: with cells of 10, columns
// 0 to 16 run from x -80 to 80 and rows 0 to 16 from z 80 down to -80, as map rows run towards
// smaller z.
void Build(float cellSize)
{
    arrays.cellSize = cellSize;
    for (int r = 0; r < kSamples; ++r)
        for (int c = 0; c < kSamples; ++c)
        {
            TerrainVertex& v = arrays.grid[r * kSamples + c];
            v.position[0] = (c - 8) * cellSize;
            v.position[1] = 128.0f;
            v.position[2] = (8 - r) * cellSize;
            v.color = 0xFFFFFFFFu;
            // The first texture set repeats once a cell; the second spans the whole patch once,
            // from 0 to 1.
            v.uv0[0] = static_cast<float>(c);
            v.uv0[1] = static_cast<float>(r);
            v.uv1[0] = c / 16.0f;
            v.uv1[1] = r / 16.0f;
        }
    std::copy(std::begin(arrays.grid), std::end(arrays.grid), arrays.scratch);

    // Samples between two water vertices. kWaterSide - 1 must divide 16, or the water would end
    // short of the patch's edge; a side of 5, for example, would give a step of 4.
    const int step = 16 / (kWaterSide - 1);
    for (int i = 0; i < kWaterSide; ++i)
        for (int j = 0; j < kWaterSide; ++j)
        {
            const int c = j * step;
            const int r = i * step;
            MeshVertex& v = arrays.water[i * kWaterSide + j];
            v.position[0] = (c - 8) * cellSize;
            v.position[1] = 0.0f;
            v.position[2] = (8 - r) * cellSize;
            v.normal[0] = 0.0f;
            v.normal[1] = 1.0f;
            v.normal[2] = 0.0f;
            v.diffuse = 0xFFFFFFFFu;
            v.uv0[0] = c / 8.0f;
            v.uv0[1] = r / 8.0f;
            v.uv1[0] = c / 16.0f;
            v.uv1[1] = r / 16.0f;
        }

    uint16_t* index = arrays.patchIndices;
    uint16_t* line = arrays.gridLines;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
        {
            // One row down is 17 vertices further. The cell at row 1, column 2 has m = 19 and the
            // triangles 19, 20, 36 and 20, 37, 36. Its two grid lines are the near and the right
            // edge, so the left and far borders of the patch are not in the line list.
            const auto m = static_cast<uint16_t>(r * kSamples + c);
            const uint16_t cell[6] = {
                m, uint16_t(m + 1), uint16_t(m + 17), uint16_t(m + 1), uint16_t(m + 18), uint16_t(m + 17)};
            index = std::copy(cell, cell + 6, index);
            const uint16_t edges[4] = {m, uint16_t(m + 1), uint16_t(m + 1), uint16_t(m + 18)};
            line = std::copy(edges, edges + 4, line);
        }
    index = arrays.waterIndices;
    for (int r = 0; r < kWaterSide - 1; ++r)
        for (int c = 0; c < kWaterSide - 1; ++c)
        {
            const auto o = static_cast<uint16_t>(r * kWaterSide + c);
            const uint16_t cell[6] = {o,
                                      uint16_t(o + 1),
                                      uint16_t(o + kWaterSide),
                                      uint16_t(o + 1),
                                      uint16_t(o + kWaterSide + 1),
                                      uint16_t(o + kWaterSide)};
            index = std::copy(cell, cell + 6, index);
        }

    // The primitive survives a rebuild for another cell size, as ~qTerrainPatch clears only the
    // built flag; creating it again would leak the first.
    if (arrays.scratchPrimitive == nullptr)
    {
#if defined(TESK_BUILD_GAME)
        arrays.scratchPrimitive = &gameScratch;
#else
        if (qTerrain::device != nullptr)
            qTerrain::device->CreatePrimitive(&arrays.scratchPrimitive);
#endif
    }
    arrays.built = true;
}
} // namespace

// The cell size counts only when the arrays have to be built. Once built they are returned as they
// are, whatever size is passed.
Arrays& Get(float cellSize)
{
    if (!arrays.built)
        Build(cellSize);
    return arrays;
}

void Reset()
{
#if !defined(TESK_BUILD_GAME)
    if (arrays.scratchPrimitive != nullptr)
        arrays.scratchPrimitive->Release();
#endif
    arrays.scratchPrimitive = nullptr;
    arrays.built = false;
}
} // namespace patch_shared

using namespace patch_shared;

// ---- life cycle ----

qTerrainPatch::qTerrainPatch()
{
    // An inside-out box, so that the first point it is grown by would set both corners. Init
    // replaces it.
    bounds.min = Vector3(3.4e38f, 3.4e38f, 3.4e38f);
    bounds.max = Vector3(-3.4e38f, -3.4e38f, -3.4e38f);
#if defined(TESK_BUILD_GAME)
    objectCapacity = kMaxObjects;
#else
    objectCapacity = kSlotGrowth;
    objects = new qTerrainObject*[objectCapacity]();
#endif
}

qTerrainPatch::~qTerrainPatch()
{
    // An origin of -1 marks a patch that never went through Init; it isn't in livePatches and must
    // not lower the count.
    Release();
    if (originX == -1)
        return;
    // The arrays are built again, for the cell size of the next area, by the next Init;
    // the scratch primitive goes with the last patch that used it.
    arrays.built = false;
    if (--livePatches == 0)
        Reset();
}

// May be called again on the same patch: it is counted once and its old visibility table is freed.
void qTerrainPatch::Init(qTerrain* owner, int32_t column, int32_t row, int32_t number)
{
    // Must look at originX before it is overwritten below.
    if (originX == -1)
        ++livePatches;
    index = number;
    originX = column;
    originZ = row;
    terrain = owner;

    Vector3 corner;
    owner->GridToWorld(column, row, &corner);
    const float size = owner->cellSize;
    // The corner is the patch's smallest x and largest z. With cells of 10 and a corner at 0, 0
    // the box covers x 0 to 160 and z -160 to 0. In height it spans the full range of the map, not
    // the patch's own ground.
    bounds.min = Vector3(corner.x, 0.0f, corner.z - 16.0f * size);
    bounds.max = Vector3(corner.x + 16.0f * size, owner->HeightScale() * 256.0f, corner.z);
    centre = (bounds.min + bounds.max) * 0.5f;
    UpdateRadius();

    delete[] visibility;
    // One byte for each patch of the map, 1 meaning visible, so memory grows with the square of
    // the patch count: 64x64 patches take 4096 bytes each, 16 MB in all. At least one byte is
    // allocated even for a map without patches.
    const size_t patchCount = static_cast<size_t>(std::max(owner->patchesX, 0)) * std::max(owner->patchesZ, 0);
    visibility = new uint8_t[std::max<size_t>(patchCount, 1)];
    std::memset(visibility, 1, std::max<size_t>(patchCount, 1));

    // Called for its effect of building the arrays. RebuildTiles then needs the terrain and origin
    // set above.
    Get(size);
    RebuildTiles();
}

void qTerrainPatch::Release()
{
    ResetObjects();
#if !defined(TESK_BUILD_GAME)
    delete[] objects;
    objects = nullptr;
    objectCapacity = 0;
#endif
    delete[] visibility;
    visibility = nullptr;
    tileRecords.clear();
}

// The slots are only forgotten; the objects in them belong to others and are not deleted.
void qTerrainPatch::ResetObjects()
{
#if defined(TESK_BUILD_GAME)
    std::fill(std::begin(objects), std::end(objects), nullptr);
#else
    delete[] objects;
    objectCapacity = kSlotGrowth;
    objects = new qTerrainObject*[objectCapacity]();
#endif
    objectCount = 0;
}

void qTerrainPatch::UpdateRadius()
{
    // Measured from centre, so centre has to be up to date when Init calls this.
    radius = std::max(Length(bounds.max - centre), Length(bounds.min - centre));
}

// ---- tiles ----

qMaterial* qTerrainPatch::TileMaterial(int32_t tile, bool blended) const
{
    const auto& materials = blended ? terrain->tileBlendMaterials : terrain->tileMaterials;
    // Covers both the -1 used when there is no colour map and tile numbers past the textures
    // loaded, which CheckTileNumbers lets through.
    if (tile < 0 || static_cast<size_t>(tile) >= materials.size())
        return nullptr;
    return materials[tile];
}

// Makes one record for each distinct tile number, in rising order, with its cells and the
// rectangle around them. Must be run again whenever the patch's part of the colour map changes.
void qTerrainPatch::RebuildTiles()
{
    tileRecords.clear();
    if (terrain == nullptr || terrain->colorMap == nullptr)
        return;
    auto tileAt = [this](int c, int r)
    { return terrain->colorMap[static_cast<int64_t>(originZ + r) * terrain->width + originX + c]; };
    uint16_t tiles[kCells * kCells];
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            tiles[r * kCells + c] = tileAt(c, r);
    uint16_t distinct[kCells * kCells];
    std::copy(std::begin(tiles), std::end(tiles), distinct);
    std::sort(std::begin(distinct), std::end(distinct));
    const auto distinctEnd = std::unique(std::begin(distinct), std::end(distinct));

    for (auto tile = std::begin(distinct); tile != distinctEnd; ++tile)
    {
        PatchTile record;
        record.tile = *tile;
        // An empty rectangle that the first cell found replaces. Every listed tile occurs at least
        // once, so none of these values remains.
        record.minColumn = record.minRow = kCells;
        record.maxColumn = record.maxRow = -1;
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
            {
                if (tiles[r * kCells + c] != *tile)
                    continue;
                // Where the cell's six indices start in patchIndices, at 96 indices a row: row 2,
                // column 3 gives 210.
                record.cells.push_back(static_cast<uint16_t>(r * 96 + c * 6));
                record.minColumn = static_cast<int16_t>(std::min<int>(record.minColumn, c));
                record.maxColumn = static_cast<int16_t>(std::max<int>(record.maxColumn, c));
                record.minRow = static_cast<int16_t>(std::min<int>(record.minRow, r));
                record.maxRow = static_cast<int16_t>(std::max<int>(record.maxRow, r));
            }
        record.cellCount = static_cast<uint16_t>(record.cells.size());
        const qMaterial* material = TileMaterial(*tile, false);
        if (material != nullptr && (material->srcBlend != 2 || material->dstBlend != 1))
            hasBlendedTile = 1;
        tileRecords.push_back(std::move(record));
    }
}

// ---- objects ----

bool qTerrainPatch::AddObj(qTerrainObject* object)
{
    // Takes the first free slot, so the gaps RemoveObj leaves are used again. Duplicates aren't
    // looked for: an object added twice fills two slots, and RemoveObj frees only one.
    int32_t slot = 0;
    while (slot < objectCapacity && objects[slot] != nullptr)
        ++slot;
    if (slot == objectCapacity)
    {
        // Where capacity starts at kMaxObjects, a full patch ends up here directly; otherwise the
        // array first grows in steps of kSlotGrowth. The object is then not entered and the caller
        // is told.
        if (objectCapacity >= kMaxObjects)
        {
            if (qTerrain::device != nullptr)
                qTerrain::device->DebugLog("qTerrainPatch AddObj Overflow");
            return false;
        }
#if !defined(TESK_BUILD_GAME)
        auto** grown = new qTerrainObject*[objectCapacity + kSlotGrowth]();
        std::copy(objects, objects + objectCapacity, grown);
        delete[] objects;
        objects = grown;
        objectCapacity += kSlotGrowth;
#endif
    }
    objects[slot] = object;

    // The patch's box must hold the object: its model's top, scaled, above its position.
    const qTerrainDB* record = object->GetEntry();
    const qVisual* part = record != nullptr ? record->GetPart() : nullptr;
    if (part != nullptr && part->mesh != nullptr)
    {
        BoundingBox box;
        part->mesh->GetBounds(&box);
        // An object at height 20 with a model top of 8 and scale 2 reaches 36. The box only grows;
        // RemoveObj does not lower it again.
        const float top = object->instance->y + box.max.y * object->instance->scale;
        if (top > bounds.max.y)
        {
            bounds.max.y = top;
            // Taken from the centre before it moves up, so the radius is generous: a box of 0 to
            // 100 raised to 200 is measured from 50, not 100, and the sphere still holds the box.
            UpdateRadius();
            centre.y = (bounds.min.y + bounds.max.y) * 0.5f;
        }
    }
    ++objectCount;
    return true;
}

void qTerrainPatch::RemoveObj(qTerrainObject* object)
{
    for (int32_t slot = 0; slot < objectCapacity; ++slot)
        if (objects[slot] == object)
        {
            objects[slot] = nullptr;
            // Must stay equal to the number of filled slots, because TraceObjects ends its scan by
            // it.
            --objectCount;
            return;
        }
}

// ---- traces ----

void qTerrainPatch::GetCellTriangles(int32_t column, int32_t row, Vector3 first[3], Vector3 second[3]) const
{
    // Cells outside the patch read the nearest samples of the map instead of memory past it.
    const int32_t sampleColumn = std::clamp(originX + column, 0, std::max(terrain->width - 1, 0));
    const int32_t sampleRow = std::clamp(originZ + row, 0, std::max(terrain->height - 1, 0));
    // The map's last column and row have no next sample and use their own again, so on a map 512
    // wide the cells of column 511 are level from left to right.
    const int32_t nextColumn = sampleColumn + 1 < terrain->width ? sampleColumn + 1 : sampleColumn;
    const int32_t nextRow = sampleRow + 1 < terrain->height ? sampleRow + 1 : sampleRow;
    const float size = terrain->cellSize;
    auto corner = [&](int c, int r, int32_t sc, int32_t sr)
    { return Vector3((c - 8) * size + centre.x, terrain->SampleHeight(sc, sr), (8 - r) * size + centre.z); };
    const Vector3 nearLeft = corner(column, row, sampleColumn, sampleRow);
    const Vector3 nearRight = corner(column + 1, row, nextColumn, sampleRow);
    const Vector3 farLeft = corner(column, row + 1, sampleColumn, nextRow);
    const Vector3 farRight = corner(column + 1, row + 1, nextColumn, nextRow);
    // Both triangles share the edge from near right to far left, in the same corner order as
    // patchIndices. A trace therefore meets the surface that is drawn; change one and the other
    // must follow.
    first[0] = nearLeft;
    first[1] = nearRight;
    first[2] = farLeft;
    second[0] = nearRight;
    second[1] = farRight;
    second[2] = farLeft;
}

// Lets the caller's filter refuse a hit. The filter sees the cell's material through the scratch
// primitive, which all patches share, so its material holds only until the next call.
bool qTerrainPatch::AcceptHit(int32_t column, int32_t row, const RayHit& ray, RayFilter filter) const
{
    if (filter == nullptr)
        return true;
    RenderPrimitive* scratch = arrays.scratchPrimitive;
    const int32_t tile =
        terrain->colorMap != nullptr
            ? terrain->colorMap[static_cast<int64_t>(originZ + row) * terrain->width + originX + column]
            : -1;
    if (scratch != nullptr)
        scratch->material = TileMaterial(tile, false);
    return filter(scratch, ray.distance, ray.u, ray.v, nullptr, nullptr, nullptr);
}

void qTerrainPatch::FillHit(TerrainRayHit* hit, int32_t column, int32_t row, const RayHit& ray) const
{
    const int32_t tile =
        terrain->colorMap != nullptr
            ? terrain->colorMap[static_cast<int64_t>(originZ + row) * terrain->width + originX + column]
            : -1;
    hit->material = TileMaterial(tile, false);
    const float length = Length(ray.normal);
    hit->normal = length > 0.0f ? ray.normal * (1.0f / length) : ray.normal;
    hit->point = ray.hitPoint;
    hit->distance = ray.distance;
    // Cells are reported in map coordinates: cell 5 of a patch starting at column 32 is column 37.
    hit->column = originX + column;
    hit->row = originZ + row;
}

// Returns the height of the ground at x, z. y plays no part in finding it, as the ray starts at
// 10000, so ground above the point is found too; anything higher than that start is missed.
float qTerrainPatch::TraceDown(float x, float y, float z, TerrainRayHit* hit, RayFilter filter)
{
    int32_t column, row;
    terrain->WorldToGrid(x, z, &column, &row);
    if (!terrain->InsideMap(column, row))
        return kNoHit;
    column -= originX;
    row -= originZ;
    if (column < 0 || column >= kCells || row < 0 || row >= kCells)
        return kNoHit;

    Vector3 triangles[2][3];
    GetCellTriangles(column, row, triangles[0], triangles[1]);
    // A vertical ray meets one of the two triangles, or both on their shared edge; the first
    // accepted one wins.
    for (const Vector3* triangle : triangles)
    {
        RayHit ray;
        ray.origin = Vector3(x, 10000.0f, z);
        ray.direction = Vector3(0.0f, -1.0f, 0.0f);
        if (!RayTriangleIntersect(ray, triangle[0], triangle[1], triangle[2], nullptr) ||
            !AcceptHit(column, row, ray, filter))
            continue;
        if (hit != nullptr)
        {
            FillHit(hit, column, row, ray);
            // Replaces the ray's own distance with the height above ground, negative below it: y
            // 50 over ground at 62 gives -12.
            hit->distance = y - ray.hitPoint.y;
        }
        return ray.hitPoint.y;
    }
    return kNoHit;
}

bool qTerrainPatch::TraceRay(const RayHit* ray, TerrainRayHit* hit, RayFilter filter)
{
    // The sphere and then the box rule out most rays before the 512 triangles are tried. Each test
    // gets a fresh copy, so the caller's ray is never altered.
    RayHit probe = *ray;
    if (!RaySphereIntersect(Sphere{centre, radius}, probe))
        return false;
    probe = *ray;
    if (!RayBoxIntersect(bounds, probe))
        return false;

    RayHit best;
    best.distance = kNoHit;
    int32_t bestColumn = -1, bestRow = -1;
    for (int32_t row = 0; row < kCells; ++row)
        for (int32_t column = 0; column < kCells; ++column)
        {
            Vector3 triangles[2][3];
            GetCellTriangles(column, row, triangles[0], triangles[1]);
            for (const Vector3* triangle : triangles)
            {
                RayHit test;
                test.origin = ray->origin;
                test.direction = ray->direction;
                if (!RayTriangleIntersect(test, triangle[0], triangle[1], triangle[2], nullptr))
                    continue;
                // A distance of 0 is dropped so that a ray starting on the ground doesn't hit its
                // own starting point. The filter comes last and is asked only about hits nearer
                // than the best so far.
                if (test.distance == 0.0f || test.distance >= best.distance || !AcceptHit(column, row, test, filter))
                    continue;
                best = test;
                bestColumn = column;
                bestRow = row;
            }
        }
    // Still -1 when no triangle was accepted; hit is then left untouched.
    if (bestColumn < 0)
        return false;
    if (hit != nullptr)
        FillHit(hit, bestColumn, bestRow, best);
    return true;
}
