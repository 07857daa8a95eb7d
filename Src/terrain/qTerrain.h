#pragma once

#include "core/BoundingBox.h"
#include "core/Matrix3.h"
#include "core/PointerSet.h"
#include "core/Vector3.h"
#include "core/qList.h"
#include "driver/qDevice.h"
#include "qFrame/qFrame.h"
#include "render/qMesh.h"
#include "terrain/DetailRecord.h"
#include "terrain/LightmapFile.h"
#include "terrain/PatchTextureCache.h"
#include "terrain/TerrainObjectHooks.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/TerrainVertex.h"

#include <cstdint>
#include <string>
#include <vector>

class AreaFile;
struct AreaEntry;
struct AreaInstance;
class qCamera;
class qTerrainLight;
class qTerrainObject;
class qTerrainPatch;
class qTerrainSky;
class qVisual;
struct qTerrainDB;

//! Load progress: percent 0..100 and what is being done.
using TerrainProgress = void (*)(int percent, const char* text);

//! The terrain of one area: its height, tile and water maps, the tile materials, the grid of
//! 16 by 16-cell patches, the object library, the placed objects, the detail-object table,
//! the sun, the sky and the water materials. One terrain lives for the whole run; areas are
//! loaded into it and unloaded again. The three maps belong to the document when it holds
//! them; a map read from a picture belongs to the terrain.
class qTerrain : public qFrame
{
public:
    static constexpr int32_t kMaxTiles = 32768;
    static constexpr int32_t kMaxVisibleObjects = 8192;
    static constexpr int32_t kMaxVisiblePatches = 1024;
    static constexpr int32_t kRandomTableSize = 16348;
    static constexpr int32_t kDetailVertexCapacity = 6000;
    static constexpr int32_t kDetailIndexCapacity = 9000;
    //! Library room beyond the document's entries, for imports during a session.
    static constexpr int32_t kLibraryReserve = 1000;
    //! Lights beyond those of the loaded area that the nearest-light list has room for.
    static constexpr int32_t kNearestLightReserve = 1000;

    // View switches.
    uint8_t wireframe = 0;
    uint8_t drawTerrain = 1;
    uint8_t showHidden = 0;
    uint8_t hideObjects = 0;
    uint8_t drawWater = 1;
    uint8_t hideSky = 0;
    //! The patches fade out by themselves towards the far clip distance (device fog off).
    uint8_t terrainFog = 0;
    //! Device fog stays off in a section with fog.
    uint8_t fogDisabled = 0;
    //! While clear, tile pictures load without mip levels.
    uint8_t tileMipMaps = 1;
    uint8_t hideLighting = 0;
    //! The device offers at least 8 stencil bits: shadow volumes are drawn.
    uint8_t stencilShadows = 1;
    //! Fraction of the far clip distance where the patches' own fog begins.
    float terrainFogStart = 0.7f;
    //! Detail objects are drawn; cleared when the tile folder has no detail file.
    uint8_t detailOn = 1;
    //! Set by the editor: progress lines in the debug log, patches drawn without the
    //! visibility table, sound property errors in message boxes.
    static uint8_t EditorMode;

    //! Head of the placed objects, newest first (links in the objects).
    qTerrainObject* objects = nullptr;
    qList<qTerrainLight> lights;
    qCamera* camera = nullptr;
    //! Map size in samples.
    int32_t width = 0;
    int32_t height = 0;
    //! The lightmap's vertex colours; null while the terrain has no lightmap.
    uint8_t* vertexShade = nullptr;
    //! The open lightmap file with its vertex colours and patch table (closed: no lightmap).
    LightmapFile lightmap;
    //! The patch textures made from it.
    PatchTextureCache lightmapTextures{LightmapFile::kTextureByteBudget};
    using ShadowTexture = ::ShadowTexture;
    //! 3 bytes per sample, row stride width × 3; the height is byte 0.
    uint8_t* heightMap = nullptr;
    //! One tile number per sample, row stride width.
    uint16_t* colorMap = nullptr;
    //! One water level per patch, row stride width / 16.
    uint16_t* waterMap = nullptr;
    //! Material of each tile, by tile number (kMaxTiles entries, null past tileCount).
    std::vector<qMaterial*> tileMaterials;
    //! Copies of the tile materials blended by alpha, drawn while terrainFog is set.
    std::vector<qMaterial*> tileBlendMaterials;
    AreaFile* areaFile = nullptr;
    qTerrainSky* sky = nullptr;
    //! The visual of the object whose drawing hooks run.
    qVisual* hookVisual = nullptr;
    //! patchesX columns of patchesZ patches each: patch (i, j) is patches[i][j].
    qTerrainPatch** patches = nullptr;
    //! World distance between neighbouring samples.
    float cellSize = 0.0f;
    int32_t visibleRadius = 0;
    int32_t visiblePatchCount = 0;
    int32_t patchesX = 0;
    int32_t patchesZ = 0;
    int32_t tileCount = 0;
    qLight* sunLight = nullptr;
    //! The map picture paths Load builds ("none" for an area without height map).
    std::string heightMapPath;
    std::string colorMapPath;
    std::string waterMapPath;
    int32_t libraryCount = 0;
    int32_t libraryCapacity = 0;
    //! The object library in the document's entry order: libraryCapacity slots, the first
    //! libraryCount filled.
    qTerrainDB** library = nullptr;
    //! Objects with an Update property.
    qList<qTerrainObject> updateList;
    //! What RemoveObject tells before an object goes.
    std::vector<void (*)(qTerrainObject*)> removalNotices;
    //! This frame's lights.
    std::vector<qTerrainLight*> nearestLights;
    int32_t maxNearestLights = 0;
    int32_t nearestLightCount = 0;
    int32_t visibleObjectCount = 0;
    int32_t drawnObjectCount = 0;
    //! kMaxVisibleObjects entries.
    std::vector<qTerrainObject*> visibleObjects;
    //! kMaxVisiblePatches entries, nearest first.
    std::vector<qTerrainPatch*> visiblePatches;
    //! Scratch of the frame passes, kept so that a frame allocates nothing: every patch that
    //! passes the visibility tests, and the objects the near update has met.
    std::vector<qTerrainPatch*> passedPatches;
    PointerSet metObjects;
    //! Time-of-day section shown and the one blended towards.
    int32_t section = 0;
    int32_t targetSection = 0;
    float sectionBlend = 0.0f;
    TerrainProgress progressCallback = nullptr;
    int32_t shadowVolumeCount = 0;
    float waveAmplitude = 0.0f;
    float waveFrequency = 0.0f;
    float wavePhase = 0.0f;
    qMaterial* waterMaterials[2] = {nullptr, nullptr};
    //! The frame time last passed to Update.
    float frameTime = 0.0f;
    //! One record per tile; empty without a detail file.
    std::vector<DetailRecord> detailTable;
    float detailRadius = 50.0f;
    int32_t detailVertexCount = 0;
    int32_t detailIndexCount = 0;
    //! This frame's detail objects (kDetailVertexCapacity and kDetailIndexCapacity entries
    //! while an area is loaded).
    std::vector<TerrainVertex> detailVertices;
    std::vector<uint16_t> detailIndices;
    qMaterial* detailMaterial = nullptr;

    //! The renderer device of the loaded area, used by the patches, the sky and the properties.
    static qDevice* device;
    //! kRandomTableSize values in [0, 1), read by the detail objects.
    static float randomTable[kRandomTableSize];
    //! What the terrain asks of its placed objects, filled by the module that defines them.
    static TerrainObjectHooks objectHooks;

    //! Class-wide wind: what bends swaying models and leans the detail objects.
    struct Wind
    {
        Vector3 current;
        Vector3 previous;
        Vector3 target;
        float phase = 0.0f;          //!< 0..1
        float phaseDirection = 1.0f; //!< +1 or -1
        float swaySpeed = 0.0f;
        float damping = 0.0f;
        float fade = 0.0f; //!< 0..1 from previous to target
    };
    static Wind wind;

    //! Builds the random table and resets the wind phase.
    qTerrain();
    //! Unload, then the lists and the frame.
    ~qTerrain() override;

    // ---- life cycle ----

    //! Builds the terrain from the document; throws TeskError when something it needs does
    //! not load. A failed load leaves what it built for Unload; the current folder is
    //! restored either way.
    void Load(AreaFile* document, qDevice* renderDevice, qCamera* viewCamera);
    //! Frees what Load built, also after a failed Load; the terrain can be loaded again.
    void Unload();
    //! Adds the entry's model to the library and returns its index. Throws TeskError when
    //! the library is full or the model does not load; the library is then unchanged.
    int32_t ImportObject(AreaEntry* entry, bool inMapFolder);
#if !defined(TESK_BUILD_GAME)
    //! Removes library entry index (and its document entry); later entries move down. A
    //! visual that later entries share passes to the first of them.
    void DeleteLibraryEntry(int32_t index);
#endif
    //! Loads every tile picture again.
    void ReloadTiles();
    //! Builds the sky again from the document and shows the current section.
    void ResetSky();
    //! visibleObjects[index], or null outside the list.
    qTerrainObject* GetVisibleObject(int32_t index) const;
#if defined(TESK_BUILD_GAME)
    void SetProgressCallback(TerrainProgress callback)
    {
        progressCallback = callback;
    }
#endif

    // ---- sky, time of day, water and wind ----

    //! Shows section 0 Day, 1 Night, 2 DawnDusk, 3 DayWeather or 4 NightWeather: ambient
    //! light, sun colour, fog, background and sky. Other values change nothing.
    void SetTimeOfDay(int32_t newSection);
#if defined(TESK_BUILD_GAME)
    //! Shows a mix of two sections: factor 0 shows from, 1 shows to. Light, fog and cloud
    //! colours are interpolated; the sun and the moon fade by the pair of sections. Sections
    //! outside 0..4 change nothing.
    void BlendTimeOfDay(float factor, int32_t from, int32_t to);
#endif
    //! Makes the two water materials from the document's water pictures; a picture that
    //! does not load is logged and leaves the water untextured.
    void LoadWaterTextures();
    //! Sets a new wind that the current one blends into over one second.
    static void SetWind(const Vector3& direction, float strength);
    //! Advances the sway phase and the blend towards the target wind by the frame time.
    static void StepWind(float timeStep);
    //! The per-frame update: the wind step, the objects (UpdateObjects), then the frame's
    //! own update.
    const Matrix4* Update(float timeStep) override;

    // ---- grid ----

    //! Grid column and row under world x, z (row 0 is the far edge, largest z).
    void WorldToGrid(float x, float z, int32_t* column, int32_t* row) const;
    //! World point of grid vertex (column, row); y is 0 outside the map.
    void GridToWorld(int32_t column, int32_t row, Vector3* out) const;
    bool InsideMap(int32_t column, int32_t row) const
    {
        return column >= 0 && row >= 0 && column < width && row < height;
    }
    //! World height of sample (column, row), which must lie inside the map.
    float SampleHeight(int32_t column, int32_t row) const
    {
        return heightMap[(static_cast<size_t>(row) * width + column) * 3] * HeightScale();
    }
    //! The document's height scale (1 without a document).
    float HeightScale() const;
    //! Water level of the patch holding the cell, or -1 outside the map.
    int32_t GetWaterLevel(int32_t column, int32_t row) const;
    float GetWaterSurface(int32_t column, int32_t row) const;
    float GetWaveOffset(const Vector3& point) const;

    // ---- patches ----

    //! Patch (column, row), or null outside the grid.
    qTerrainPatch* PatchAt(int32_t column, int32_t row) const;
    //! One patch per whole 16 by 16 block of the maps, rows outer, numbered in that order.
    void BuildPatches();
    void DestroyPatches();

    // ---- placed objects ----

    //! A placed object for the instance, attached and binned into its patches; null when it
    //! lies outside the map, names no library entry, or is refused.
    qTerrainObject* CreateObject(AreaInstance* instance);
    //! Radius of the object in patches plus 2; out gets its world radius.
    int32_t GetObjectRadius(const qTerrainObject* object, float* out) const;
    //! A block of patch columns and rows, both ends included; empty when a last is below
    //! its first.
    struct PatchSpan
    {
        int32_t firstColumn = 0, lastColumn = -1;
        int32_t firstRow = 0, lastRow = -1;
    };
    //! The patches within the object's reach (GetObjectRadius) of the patch under it, cut
    //! to the grid; out gets its world radius. Binning, unbinning and removal all walk it.
    PatchSpan PatchesAround(const qTerrainObject* object, float* out) const;
    //! Adds the object to every patch its circle overlaps; false when a patch is full.
    bool BinObject(qTerrainObject* object);
    //! Height of the ground under the point; kNoHit outside the map.
    float TraceGround(const Vector3& point, TerrainRayHit* hit, RayFilter filter);
    //! Height of the highest object surface under the point; kNoHit when there is none.
    float TraceObjects(const Vector3& point, TerrainRayHit* hit, RayFilter filter);
    //! The nearer of the ground and the highest object surface under the point (blended
    //! tiles and ground above the point do not count); kNoHit when there is neither.
    float GetFloorHeight(const Vector3& point, TerrainRayHit* hit = nullptr, RayFilter filter = nullptr);
    //! The baked light at the point: the lightmap's colour where the ground is the nearest
    //! surface below, an octree object's lightmap texel or an indoor object's shade above
    //! it; false when none of them answers.
    bool GetShadeAt(const Vector3& point, ARGB* out);
    //! Places an instance of library entry index into the document and onto the terrain;
    //! null (and no instance) when it is refused.
    qTerrainObject* PlaceObject(int32_t index, const Vector3& position, const Matrix3& rotation, float scale);
    //! Unbins, unlinks and destroys the object with its instance; its entry in this frame's
    //! visible list becomes empty. Safe from the object's own hooks. The removal notices
    //! hear of it first.
    void RemoveObject(qTerrainObject* object);
    //! Told of every object RemoveObject is about to destroy, so that whoever points at it
    //! can let go.
    using RemovalNotice = void (*)(qTerrainObject* object);
    //! Adds the notice once (a second add of the same one does nothing).
    void AddRemovalNotice(RemovalNotice notice);
    void RemoveRemovalNotice(RemovalNotice notice);

    // ---- heights, tiles, normals and water ----

    //! The height byte of sample (column, row), or -1 outside the map.
    int32_t GetHeight(int32_t column, int32_t row) const;
    //! Writes the byte into the sample; nothing outside the map.
    void SetHeight(int32_t column, int32_t row, uint8_t value);
    //! The tile number of the sample (sign-extended), or -1 outside the map.
    int32_t GetTile(int32_t column, int32_t row) const;
    //! Stores the tile number and rebuilds the tile lists of the patch holding the cell;
    //! nothing outside the map.
    void SetTile(int32_t column, int32_t row, uint16_t tile);
    //! Sets the water level of the patch holding the cell; nothing outside the map.
    void SetWaterLevel(int32_t column, int32_t row, uint8_t level);
    //! Unit normal of the ground at sample (column, row), read at the nearest sample for
    //! points off the map.
    Vector3 GetNormal(int32_t column, int32_t row) const;
    //! Ground height under x, z from the four samples around it; off the map the edge
    //! cell's plane goes on. kNoHit without a height map.
    float GetHeightAt(const Vector3& point, TerrainRayHit* hit = nullptr) const;
    //! Water surface of the patch under the point, with the waves.
    float GetWaterHeight(const Vector3& point) const;
#if defined(TESK_BUILD_GAME)
    // What the game's collision gathers.

    //! The tile material of cell (column, row), or null outside the map or past the tiles.
    qMaterial* GetTileAt(int32_t column, int32_t row) const;
    //! The two triangles of cell (column, row) in world coordinates, as its patch gives
    //! them; false (nothing written) for a cell outside the patch grid.
    bool GetCellTriangles(int32_t column, int32_t row, Vector3 first[3], Vector3 second[3]) const;
    //! Adds at the head of out, once each, the objects of the patches around the point whose
    //! model may come within radius of it: their bounding sphere and, in their own space,
    //! their model's box reach the point's neighbourhood.
    void GetObjectsNear(const Vector3& point, float radius, qList<qTerrainObject>* out) const;
#endif

    // ---- picks (only what the last visible set holds) ----

    //! Nearest hit of the ray with the visible patches.
    void PickTerrainRay(const RayHit& ray, TerrainRayHit* out, RayFilter filter = nullptr);
    //! Nearest hit of the ray with the visible objects (hidden ones only while showHidden).
    void PickObjectRay(const RayHit& ray, TerrainRayHit* out, const qTerrainObject* excluded = nullptr,
                       RayFilter filter = nullptr);
    //! The nearer of the two; an object as near as the ground wins.
    void PickRay(const RayHit& ray, TerrainRayHit* out, const qTerrainObject* excluded = nullptr,
                 RayFilter filter = nullptr);
    // The same through the camera's ray under pixel (x, y).
    void PickTerrain(int32_t x, int32_t y, TerrainRayHit* out, RayFilter filter = nullptr);
    void PickObject(int32_t x, int32_t y, TerrainRayHit* out, const qTerrainObject* excluded = nullptr,
                    RayFilter filter = nullptr);
    void Pick(int32_t x, int32_t y, TerrainRayHit* out, const qTerrainObject* excluded = nullptr,
              RayFilter filter = nullptr);

    // ---- each frame ----

    //! What Update does after the wind: near updates and the nearest lights around the
    //! camera, the update list, the waves.
    void UpdateObjects(float timeStep);
    //! Culls the patches around the camera, draws the sky and the visible patches nearest
    //! first and collects their objects.
    void BuildVisibleSet();
    //! Draws one patch (unless the camera's patch does not see it) and collects its objects.
    void DrawPatch(int32_t column, int32_t row, int32_t cameraColumn, int32_t cameraRow, bool clipping);
    //! Appends the object to this frame's visible list; a full list takes no more.
    void AddVisibleObject(qTerrainObject* object);
    //! Draws the visible objects with their drawing hooks and light tint.
    void RenderObjects();
    //! Draws the detail objects, the water of the visible patches and the shadow volumes.
    void RenderTerrain();

    // ---- lights ----

    //! Registers a LIGHT light, switched off until a frame counts it among the nearest.
    qTerrainLight* AddLight(qLight* light, int32_t value);
    //! Forgets the light's registration; nothing when it has none.
    void RemoveLight(qLight* light);

    // ---- detail objects and lightmaps ----

    //! Adds the detail objects of one cell to this frame's detail buffers.
    void AddDetailObjects(int32_t column, int32_t row, int32_t tile);
    //! Reads the area's lightmap file; without one the terrain has no lightmap.
    void LoadLightmaps();
    //! Frees the lightmap.
    void UnloadLightmaps();
    //! The lightmap texture of a patch, or null.
    qBitmap* GetPatchLightmap(int32_t patchIndex);
    //! The one colour of a patch without lightmap texture, in the word the patch drawing
    //! reads: red in bits 16..23, blue in 8..15, green in 0..7; white without lightmap.
    void GetPatchColor(ARGB* out, int32_t patchIndex);
    //! The lightmap's colour at the point (0xFFRRGGBB): the vertex's of its grid cell, or
    //! with interpolate blended from the cell's four corners; 0xFFFFFFFF without lightmap.
    void GetLightmapColor(const Vector3& point, ARGB* out, bool interpolate) const;

private:
    //! The stencil pass that darkens what the visible objects' shadow volumes cover.
    void RenderShadowVolumes();
    //! The next node of the update list while Update walks it, so that an object removed
    //! by its own hook does not end the walk.
    qListNode<qTerrainObject>* updateCursor = nullptr;
    //! A full visible list is reported once per visible set.
    uint8_t visibleOverflowLogged = 0;

    //! Reports progress through the callback when one is set.
    void Report(int percent, const char* text) const;
    //! The game's report of item done of count within an unload step from first to first + 5.
    void ReportUnloadStep(int first, int32_t done, int32_t count, const char* text) const;
    //! Changes to the document's folder (nothing for a document without one); false when it can't.
    bool EnterDocumentFolder() const;
    void LoadHeightMap();
    void LoadColorMap();
    void LoadWaterMap();
    //! A terrain-owned map of columns by rows samples all at one height, not drawn.
    void MakeFlatHeightMap(int32_t columns, int32_t rows);
    //! Throws unless every map the terrain points at holds the samples its size asks for.
    void CheckMapSizes() const;
    //! Logs one warning when tile numbers of the colour map name no loaded tile; the
    //! patches draw those cells without a texture.
    void CheckTileNumbers() const;
    //! Loads the tile pictures from 0 up to the first missing one; throws when there is
    //! none. With a text, reports progress growing from start by step per tile up to limit.
    void LoadTiles(float start, float step, float limit, const char* text);
    //! Releases the two materials of every tile.
    void FreeTiles();
    void ReadPatchVisibility();
    void ReadDetailFile();
    //! Fills each detail record's objects from the library entries of its group.
    void FillDetailObjects();
    //! Deletes the library entries and their visuals.
    void FreeLibrary();
    void FreeWaterMaterials();
    //! Deletes every placed object and releases the object and property pools.
    void FreeObjects();

    //! Set while Unload runs: its steps report their progress in the game.
    bool unloading = false;
    //! Maps the terrain read from pictures (the document's own maps are only pointed at).
    std::vector<uint8_t> ownHeightMap;
    std::vector<uint16_t> ownColorMap;
    std::vector<uint16_t> ownWaterMap;
};

//! True when the box's rectangle in the x-z plane comes strictly closer than radius to
//! (x, z), or holds it.
bool CircleOverlapsBox(const BoundingBox& box, float x, float z, float radius);
