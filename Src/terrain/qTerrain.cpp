// The terrain's construction, its patch grid and its unloading.
#include "terrain/qTerrain.h"

#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"
#include "terrain/qTerrainSky.h"

#include <algorithm>

// The objects' class-wide terrain pointer lives here: the terrain's inline object code
// reads it, and the terrain library must not need the property library to link.
qTerrain* qTerrainObject::terrain = nullptr;

uint8_t qTerrain::EditorMode = 0;
qDevice* qTerrain::device = nullptr;
float qTerrain::randomTable[qTerrain::kRandomTableSize];
TerrainObjectHooks qTerrain::objectHooks;
qTerrain::Wind qTerrain::wind;

namespace
{
// The game's unload reports each step; the editor's does not.
#if defined(TESK_BUILD_GAME)
constexpr bool kReportUnload = true;
#else
constexpr bool kReportUnload = false;
#endif

// Swapping with an empty temporary gives the memory back at once; clear() would keep the capacity.
template <class T> void FreeVector(std::vector<T>& items)
{
    std::vector<T>().swap(items);
}
} // namespace

qTerrain::qTerrain()
    : tileMaterials(kMaxTiles, nullptr), tileBlendMaterials(kMaxTiles, nullptr),
      visibleObjects(kMaxVisibleObjects, nullptr), visiblePatches(kMaxVisiblePatches, nullptr)
{
    // A fixed seed gives the same table in every run. The product wraps at 32 bits: the first
    // value is 443547648, its remainder by 64000 is 27648, and the entry is 0.432.
    uint32_t value = 1u << 20;
    for (float& entry : randomTable)
    {
        value *= 16807u;
        entry = static_cast<float>(value % 64000u) * (1.0f / 64000.0f);
    }
    wind.phase = 0.0f;
    wind.phaseDirection = 1.0f;
}

qTerrain::~qTerrain()
{
    Unload();
    // Registrations still listed after the unload are dropped here; the loop relies on Unlink
    // moving the head on.
    while (lights.head != nullptr)
        lights.Unlink(lights.head);
}

void qTerrain::BuildPatches()
{
    // Must come before the new counts are set, because DestroyPatches walks the old columns by the
    // old patchesX.
    DestroyPatches();
    // Whole patches only: with 16 cells to a patch, a width of 100 gives 6 patches and the last 4
    // samples get none.
    patchesX = width > 0 ? width / qTerrainPatch::kCells : 0;
    patchesZ = height > 0 ? height / qTerrainPatch::kCells : 0;
    if (patchesX == 0 || patchesZ == 0)
    {
        patchesX = patchesZ = 0;
        return;
    }
    // The columns start as null, so if a later allocation throws, DestroyPatches can still walk
    // all patchesX of them.
    patches = new qTerrainPatch*[patchesX]();
    for (int32_t i = 0; i < patchesX; ++i)
        patches[i] = new qTerrainPatch[patchesZ];
    // Numbers run along the rows although storage is by column: with patchesX 4, patch (1, 2) gets
    // index 9.
    int32_t index = 0;
    for (int32_t j = 0; j < patchesZ; ++j)
        for (int32_t i = 0; i < patchesX; ++i)
            patches[i][j].Init(this, qTerrainPatch::kCells * i, qTerrainPatch::kCells * j, index++);
}

void qTerrain::DestroyPatches()
{
    if (patches != nullptr)
    {
        for (int32_t i = 0; i < patchesX; ++i)
        {
            ReportUnloadStep(55, i, patchesX, "Ter: destroy all the patches");
            delete[] patches[i];
        }
        delete[] patches;
        patches = nullptr;
    }
    patchesX = patchesZ = 0;
    // The visible list still holds pointers to the freed patches, so its count must drop to zero
    // with them.
    visiblePatchCount = 0;
}

qTerrainPatch* qTerrain::PatchAt(int32_t column, int32_t row) const
{
    if (patches == nullptr || column < 0 || column >= patchesX || row < 0 || row >= patchesZ)
        return nullptr;
    return &patches[column][row];
}

float qTerrain::HeightScale() const
{
    return areaFile != nullptr ? areaFile->heightScale : 1.0f;
}

qTerrainObject* qTerrain::GetVisibleObject(int32_t index) const
{
    // The bound is the list's fixed size, not this frame's count; a slot past the count gives
    // whatever it holds.
    if (index < 0 || index >= kMaxVisibleObjects)
        return nullptr;
    return visibleObjects[index];
}

void qTerrain::Report(int percent, const char* text) const
{
    if (progressCallback != nullptr)
        progressCallback(percent, text);
}

void qTerrain::ReportUnloadStep(int first, int32_t done, int32_t count, const char* text) const
{
    // Silent outside Unload, since BuildPatches also destroys patches. With first 55, item 3 of 10
    // reports 56; a count of 0 reports first and avoids the division.
    if (kReportUnload && unloading)
        Report(count > 0 ? first + static_cast<int>(5.0 * done / count) : first, text);
}

void qTerrain::Unload()
{
    unloading = true;
    if (kReportUnload)
        Report(13, "Ter: Start Destroying terrain");
    // The class-wide device may be another terrain's when this one never loaded.
    if (device != nullptr && areaFile != nullptr)
    {
        // Unbinds the material and both texture stages before the steps below free what they may
        // refer to.
        device->SetMaterial(nullptr, 1);
        device->SetTexture(nullptr, 0);
        device->SetTexture(nullptr, 1);
    }
    FreeVector(nearestLights);
    nearestLightCount = 0;

    if (kReportUnload)
        Report(20, "Ter: delete the water frames");
    FreeWaterMaterials();

    if (kReportUnload)
        Report(25, "Ter: delete sky");
    delete sky;
    sky = nullptr;
    if (kReportUnload)
        Report(28, "Ter: delete sun");
    if (sunLight != nullptr)
        sunLight->Release();
    sunLight = nullptr;

    FreeObjects();

    FreeVector(detailTable);
    FreeVector(detailIndices);
    FreeVector(detailVertices);
    detailVertexCount = detailIndexCount = 0;
    detailMaterial = nullptr;

    if (kReportUnload)
        Report(40, "Ter: delete all the objects in the DB");
    FreeLibrary();

    if (kReportUnload)
        Report(45, "Ter: delete all the terrain textures");
    FreeTiles();

    if (kReportUnload)
        Report(50, "Ter: unload the shadowmaps");
    UnloadLightmaps();

    if (kReportUnload)
        Report(55, "Ter: destroy all the patches");
    DestroyPatches();

    // The map pointers may point into these vectors or into the document, so they are cleared
    // whichever it was.
    FreeVector(ownHeightMap);
    FreeVector(ownColorMap);
    FreeVector(ownWaterMap);
    heightMap = nullptr;
    colorMap = nullptr;
    waterMap = nullptr;
    width = height = 0;

    // Nothing of the old area may be reached through the visible sets or the document.
    std::fill(visibleObjects.begin(), visibleObjects.end(), nullptr);
    // Emptied but not shrunk: GetVisibleObject indexes up to kMaxVisibleObjects without asking the
    // vector for its size.
    std::fill(visiblePatches.begin(), visiblePatches.end(), nullptr);
    visibleObjectCount = drawnObjectCount = 0;
    hookVisual = nullptr;
    // The document is let go, not deleted. A repeated Unload, such as the destructor's, then skips
    // the device calls.
    areaFile = nullptr;
    if (kReportUnload)
        Report(60, "Ter: Done");
    unloading = false;
}

void qTerrain::FreeObjects()
{
    if (kReportUnload)
        Report(30, "Ter: delete all qTerrainObjects");
    // Counted ahead only to scale the progress reports.
    int32_t count = 0;
    for (qTerrainObject* object = objects; object != nullptr; object = object->next)
        ++count;
    int32_t done = 0;
    while (objects != nullptr)
    {
        qTerrainObject* object = objects;
        // The head moves on before the destroy hook runs, because the hook gives back the record
        // that holds the next link.
        objects = object->next;
        ReportUnloadStep(30, done++, count, "Ter: delete all qTerrainObjects");
        if (objectHooks.destroy != nullptr)
            objectHooks.destroy(object);
    }
    if (kReportUnload)
        Report(35, "Ter: delete linked list memory");
    // Only after the loop, as the pools may be released only when no object is left.
    if (objectHooks.freePools != nullptr)
        objectHooks.freePools();
    // Drops what is still in the update list, so that a later Update can't reach a destroyed
    // object.
    while (updateList.head != nullptr)
        updateList.Unlink(updateList.head);
}
