#pragma once

#include "core/BoundingBox.h"
#include "core/RayHit.h"
#include "core/Vector3.h"
#include "render/qMesh.h"
#include "terrain/TerrainRayHit.h"

#include <cstdint>
#include <vector>

class qTerrain;
class qTerrainObject;

//! The cells of one tile number within a patch.
struct PatchTile
{
    uint16_t tile = 0;
    uint16_t cellCount = 0;
    //! Position of each cell's first index in the patch index list (row × 96 + column × 6).
    std::vector<uint16_t> cells;
    int16_t minColumn = 0;
    int16_t maxColumn = 0;
    int16_t minRow = 0;
    int16_t maxRow = 0;
    //! Of a tile with fewer cells than the patch, made on its first draw: the grid vertices
    //! its cells use, in order of first use, and the cells' corners numbered in that order.
    std::vector<uint16_t> sources;
    std::vector<uint16_t> corners;
};

//! A block of 16 × 16 cells (17 × 17 samples, the last row and column shared with the
//! neighbours): the unit of visibility, drawing, object binning and ray queries. All
//! patches share one set of vertex and index arrays, built by the first Init.
class qTerrainPatch
{
public:
    static constexpr int kCells = 16;
    static constexpr int kSamples = 17;
#if defined(TESK_BUILD_GAME)
    static constexpr int32_t kMaxObjects = 1024;
#else
    static constexpr int32_t kMaxObjects = 4096;
    static constexpr int32_t kSlotGrowth = 32;
#endif

    //! The terrain that last initialised a patch.
    static qTerrain* terrain;

#if defined(TESK_BUILD_GAME)
    qTerrainObject* objects[kMaxObjects] = {};
#else
    //! objectCapacity slots; an empty slot is null.
    qTerrainObject** objects = nullptr;
#endif
    uint8_t drawnThisFrame = 0;
    //! One byte per patch of the terrain: whether that patch is seen from this one.
    uint8_t* visibility = nullptr;
    int32_t originX = -1; //!< grid column of the first sample
    int32_t originZ = -1; //!< grid row of the first sample
    int32_t index = 0;
    BoundingBox bounds;
    Vector3 centre;
    float radius = 0.0f;
    //! Squared distance to the camera, as the visible-set build last measured it.
    float distance = 0.0f;
    std::vector<PatchTile> tileRecords;
    int32_t objectCount = 0;
    int32_t objectCapacity = 0;
    //! Lowest vertex height found by the last Render.
    float lowestHeight = 3.4e38f;
    //! Some tile of the patch uses a material that is not opaque (never cleared again).
    uint8_t hasBlendedTile = 0;

    //! Empty bounds, no tiles, no visibility row, 32 empty object slots.
    qTerrainPatch();
    virtual ~qTerrainPatch();
    qTerrainPatch(const qTerrainPatch&) = delete;
    qTerrainPatch& operator=(const qTerrainPatch&) = delete;

    //! Places the patch at grid sample (originX, originZ), sets its bounds and visibility
    //! row, builds the shared arrays when needed and the tile records.
    void Init(qTerrain* owner, int32_t originX, int32_t originZ, int32_t index);
    //! Frees the object slots, the visibility row and the tile records.
    void Release();
    //! Empties the object slots.
    void ResetObjects();
    //! Tile records from the terrain's tile-number map.
    void RebuildTiles();
    //! radius = the larger distance from the centre to the two corners.
    void UpdateRadius();

    //! Draws the terrain surface: heights, light colour and fog alpha per vertex, one batch
    //! per tile.
    void Render();
    //! Ask the memory early for what drawing the patch reads, in three steps that a loop
    //! over patches takes a few patches ahead, each reading only what the step before asked
    //! for: the patch's own fields; its tile records, height rows and object slots; the
    //! records' vertex and corner lists.
    void PrefetchFields() const;
    void PrefetchDraw() const;
    void PrefetchTiles() const;
    //! Draws the patch's water when there is any.
    void RenderWater();

    //! Puts the object into a free slot and raises the patch's top to it; false, with a
    //! line in the debug log, when every slot is taken.
    bool AddObj(qTerrainObject* object);
    //! Empties the first slot holding the object.
    void RemoveObj(qTerrainObject* object);

    //! The two triangles of cell (column, row) of the patch, in world coordinates.
    void GetCellTriangles(int32_t column, int32_t row, Vector3 first[3], Vector3 second[3]) const;
    //! Height of the ground under (x, z), traced down from y 10000; 3.4e38 without a hit.
    //! The hit's distance is the drop from y.
    float TraceDown(float x, float y, float z, TerrainRayHit* hit, RayFilter filter);
    //! The nearest ground hit of the ray (unit direction) within the patch.
    bool TraceRay(const RayHit* ray, TerrainRayHit* hit, RayFilter filter);

    //! Light colour of a vertex from a uniform lightmap colour word and the ambient factors
    //! (red, green, blue), alpha left 0.
    static ARGB UniformVertexColor(ARGB uniform, const float factors[3]);

private:
    //! The tile material the patch draws tile with (null past the tile table).
    qMaterial* TileMaterial(int32_t tile, bool blended) const;
    //! Hands a cell's tile material to the filter and returns its answer.
    bool AcceptHit(int32_t column, int32_t row, const RayHit& ray, RayFilter filter) const;
    void FillHit(TerrainRayHit* hit, int32_t column, int32_t row, const RayHit& ray) const;
    void DrawTile(PatchTile& record, qMaterial* material);
    //! Row r of the patch's height samples in the terrain's height map.
    const uint8_t* HeightRow(int32_t r) const;
    void PrefetchHeightRows() const;
    void FillWaterVertices(float level);
};
