// The detail-object table: which library group strews each tile, read from the tile
// folder's detail file and bound to the library entries of each group.
#include "terrain/qTerrain.h"

#include "model/qVisual.h"
#include "pack/PackFile.h"
#include "terrain/AreaFile.h"
#include "terrain/DetailObjFile.h"
#include "terrain/FixedText.h"
#include "terrain/qTerrainDB.h"

#include <string>

void qTerrain::ReadDetailFile()
{
    const std::string path = std::string(FixedText(areaFile->tilesDir)) + "DetailObj.def";
    PackFile* file = PackOpen(path.c_str(), "rt");
    if (file == nullptr)
    {
        detailOn = 0;
        detailTable.clear();
        detailMaterial = nullptr;
        return;
    }
    ReadDetailObjFile([file](char* line, int capacity) { return PackGets(line, capacity, file) != nullptr; }, tileCount,
                      areaFile->libraryNames, areaFile->libraryCount, detailRadius, detailTable,
                      [](const char* text) { device->DebugLog("%s", text); });
    PackClose(file);
    FillDetailObjects();
}

void qTerrain::FillDetailObjects()
{
    detailMaterial = nullptr;
    for (DetailRecord& record : detailTable)
    {
        if (!(record.density > 0.0f))
            continue;
        record.objectCount = 0;
        std::fill(std::begin(record.objects), std::end(record.objects), nullptr);
        for (int32_t k = 0; k < libraryCount; ++k)
        {
            qTerrainDB* candidate = library[k];
            if (candidate->entry == nullptr || candidate->entry->library != record.group)
                continue;
            // A record holds a few objects to choose from; more of the group add nothing.
            if (record.objectCount < DetailRecord::kMaxObjects)
                record.objects[record.objectCount++] = candidate;
            const qVisual* part = candidate->GetPart();
            if (detailMaterial == nullptr && part != nullptr && part->mesh != nullptr)
                if (RenderPrimitive* primitive = part->mesh->GetPrimitive(0))
                    if ((detailMaterial = primitive->material) != nullptr)
                        detailMaterial->lighting = 0;
        }
        // A group without entries strews nothing.
        if (record.objectCount == 0)
            record.density = 0.0f;
    }
}
