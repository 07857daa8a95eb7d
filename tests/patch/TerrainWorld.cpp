/*
 * Builds a terrain in memory and keeps its parts wired together: the setters write into the area's
 * maps, Build hands the terrain raw pointers to those maps and makes the patches, and the library
 * calls lead from AddModel through AddPart and AddInstance to Place. Place needs Build first,
 * because it bins the object into patches. Map edits after Build reach the terrain through the
 * same memory, but tile records stay as they were until the patch rebuilds them. The terrain,
 * object and patch classes share static pointers, so only one world may live at a time.
 */
#include "patch/TerrainWorld.h"

#include "mesh/MeshBuilder.h"
#include "model/qVisual.h"
#include "terrain/qTerrainDB.h"

#include <cstdio>
#include <cstring>

TerrainWorld::TerrainWorld(int32_t width, int32_t height, float cellSize, float heightScale)
{
    qTerrain::device = &device;
    qTerrainObject::InstallTerrainHooks();
    area.width = width;
    area.height = height;
    area.fpp = cellSize;
    area.heightScale = heightScale;
    // Three bytes are kept for a sample. The cast comes first so that the product is worked out in
    // size_t, not in 32 bits.
    area.heightMap.assign(static_cast<size_t>(width) * height * 3, 0);
    area.colorMap.assign(static_cast<size_t>(width) * height, 0);
    area.waterMap.assign(AreaFile::WaterValueCount(width, height), 0);
    camera = std::make_unique<qCamera>(&device);
    terrain = std::make_unique<qTerrain>();
    terrain->areaFile = &area;
    terrain->camera = camera.get();
    terrain->cellSize = cellSize;
    terrain->width = width;
    terrain->height = height;
    terrain->libraryCapacity = 64;
    // The trailing () fills the array with nulls. AddPart writes to the next slot without growing
    // it, so a test may add at most 64 entries.
    terrain->library = new qTerrainDB*[terrain->libraryCapacity]();
    // No detail table here: keep the patches from asking for detail objects.
    terrain->detailOn = 0;
}

TerrainWorld::~TerrainWorld()
{
    // Everything the terrain points at is let go here, so that its own unloading (run by
    // its destructor) finds only what it made itself.
    while (terrain->objects != nullptr)
        Remove(terrain->objects);
    // The pools go only after the loop above has destroyed every linked object.
    qTerrainProp::FreePool();
    qTerrainObject::FreePool();
    for (int32_t i = 0; i < terrain->libraryCount; ++i)
        delete terrain->library[i];
    delete[] terrain->library;
    terrain->library = nullptr;
    terrain->libraryCount = terrain->libraryCapacity = 0;
    // Taken by reference so that the null is stored in the terrain's own array, which the
    // terrain's destructor will still see.
    for (qMaterial*& material : terrain->tileMaterials)
    {
        delete material;
        material = nullptr;
    }
    for (qMaterial*& material : terrain->tileBlendMaterials)
    {
        delete material;
        material = nullptr;
    }
    terrain->tileCount = 0;
    terrain->DestroyPatches();
    terrain.reset();
    camera.reset();
    // The static pointers are cleared last, so the terrain and the camera are destroyed while they
    // are still set.
    qTerrain::device = nullptr;
    qTerrainObject::terrain = nullptr;
    qTerrainPatch::terrain = nullptr;
}

void TerrainWorld::SetHeight(int32_t column, int32_t row, uint8_t value)
{
    // Samples lie row by row and all three bytes get the value: with a width of 32, column 19 of
    // row 2 starts at byte (2 × 32 + 19) × 3 = 249.
    std::memset(&area.heightMap[(static_cast<size_t>(row) * area.width + column) * 3], value, 3);
}

void TerrainWorld::SetTile(int32_t column, int32_t row, uint16_t tile)
{
    area.colorMap[static_cast<size_t>(row) * area.width + column] = tile;
}

void TerrainWorld::SetWater(int32_t patchColumn, int32_t patchRow, uint16_t level)
{
    // There is one level for each patch of 16 × 16 samples, so a map 32 wide has two per row. The
    // width should be a multiple of 16.
    area.waterMap[static_cast<size_t>(patchRow) * (area.width / 16) + patchColumn] = level;
}

qMaterial* TerrainWorld::AddTile(int32_t n, bool blended)
{
    char name[32];
    std::snprintf(name, sizeof name, "tile%d", n);
    auto* material = new qMaterial;
    std::snprintf(material->name, sizeof material->name, "%s", name);
    material->texture = device.MakeTexture(name, 64, 64, kFormatRGB565);
    material->lighting = 0;
    if (blended)
    {
        material->srcBlend = 5;
        material->dstBlend = 6;
    }
    auto* blend = new qMaterial;
    // The copy is taken once the material is complete, so both share name, texture and lighting
    // and differ in their blending. Fogged terrain is drawn with this second one.
    blend->CopyFrom(material);
    blend->SetBlendPreset(13);
    terrain->tileMaterials[n] = material;
    terrain->tileBlendMaterials[n] = blend;
    // This is the highest tile number plus one, not a count of materials: tiles 0 and 6 give 7,
    // with null entries between them.
    terrain->tileCount = std::max(terrain->tileCount, n + 1);
    return material;
}

void TerrainWorld::Build()
{
    terrain->heightMap = area.heightMap.data();
    terrain->colorMap = area.colorMap.data();
    terrain->waterMap = area.waterMap.data();
    terrain->BuildPatches();
}

int16_t TerrainWorld::AddModel(float half, float top, std::vector<const char*> lines)
{
    std::vector<Face> faces = {
        MakeFace(Corner(-half, top, half), Corner(half, top, half), Corner(-half, top, -half), NewMaterial("roof")),
        MakeFace(Corner(half, top, half), Corner(half, top, -half), Corner(-half, top, -half), nullptr)};
    auto part = std::make_unique<qVisual>();
    // release() passes the mesh to the visual, which keeps a raw pointer.
    part->mesh = BuildMesh(device, faces).release();
    part->mesh->ComputeBounds();
    return AddPart(std::move(part), std::move(lines));
}

int16_t TerrainWorld::AddPart(std::unique_ptr<qVisual> part, std::vector<const char*> lines)
{
    auto* model = new qVisual;
    part.release()->SetParent(model);

    char libraryName[16] = "Props";
    char modelName[32];
    std::snprintf(modelName, sizeof modelName, "model%d.tesk", terrain->libraryCount);
    AreaEntry* entry = area.AddEntry(modelName, modelName, libraryName);
    // Lines past kPropertyLineCount are dropped and longer texts are cut to fit. The "%s" keeps
    // percent signs in a line from being read as formats.
    for (size_t i = 0; i < lines.size() && i < kPropertyLineCount; ++i)
        std::snprintf(entry->props[i], kPropertyLineSize, "%s", lines[i]);

    auto* record = new qTerrainDB;
    record->visual = model;
    record->entry = entry;
    terrain->library[terrain->libraryCount] = record;
    // The entry and the library record are added as a pair, so the index before the increment fits
    // both lists.
    return static_cast<int16_t>(terrain->libraryCount++);
}

AreaInstance* TerrainWorld::AddInstance(int16_t entry, float x, float y, float z, float scale)
{
    return area.AddInstance(entry, x, y, z, 0.0f, 0.0f, 0.0f, 1.0f, scale);
}

qTerrainObject* TerrainWorld::Place(AreaInstance* instance)
{
    qTerrainObject* object = qTerrain::objectHooks.create(terrain.get(), instance);
    if (object == nullptr)
        return nullptr;
    // The object becomes the head of the doubly linked list. Remove relies on the head being the
    // one object whose prev is null.
    object->next = terrain->objects;
    if (terrain->objects != nullptr)
        terrain->objects->prev = object;
    terrain->objects = object;
    terrain->BinObject(object);
    return object;
}

void TerrainWorld::Remove(qTerrainObject* object)
{
    for (int32_t i = 0; i < terrain->patchesX; ++i)
        for (int32_t j = 0; j < terrain->patchesZ; ++j)
            while (SlotsHolding(terrain->patches[i][j], object) > 0)
                terrain->patches[i][j].RemoveObj(object);
    // Without a prev the object is the head, so the list start moves on instead. Both neighbours
    // are joined before destroy, as the links are gone afterwards.
    if (object->prev != nullptr)
        object->prev->next = object->next;
    else
        terrain->objects = object->next;
    if (object->next != nullptr)
        object->next->prev = object->prev;
    qTerrain::objectHooks.destroy(object);
}

void TerrainWorld::SetCamera(const Vector3& position, float farClip)
{
    camera->position = position;
    camera->farClip = farClip;
    camera->Update(0.0f);
}

int32_t TerrainWorld::PatchesHolding(const qTerrainObject* object) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < terrain->patchesX; ++i)
        for (int32_t j = 0; j < terrain->patchesZ; ++j)
            count += SlotsHolding(terrain->patches[i][j], object) > 0 ? 1 : 0;
    return count;
}

int32_t SlotsHolding(const qTerrainPatch& patch, const qTerrainObject* object)
{
    int32_t count = 0;
    // Runs over the capacity, not objectCount, because a removal leaves an empty slot in the
    // middle.
    for (int32_t slot = 0; slot < patch.objectCapacity; ++slot)
        count += patch.objects[slot] == object ? 1 : 0;
    return count;
}
