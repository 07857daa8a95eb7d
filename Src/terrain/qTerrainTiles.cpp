// The numbered tile pictures of the area and the two materials each tile is drawn with.
#include "terrain/qTerrain.h"

#include "core/TeskError.h"
#include "pack/PackFile.h"
#include "platform/os/FolderGuard.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <algorithm>
#include <string>

// Loads 0.tga, 1.tga and so on until a number can't be opened, so a gap in the numbering hides
// each picture after it. No separator is added to tilesDir, so it must end in its own. Slots are
// overwritten without a release, which is why ReloadTiles calls FreeTiles first.
void qTerrain::LoadTiles(float start, float step, float limit, const char* text)
{
    const std::string tilesDir(FixedText(areaFile->tilesDir));
    float progress = start;
    tileCount = 0;
    for (int32_t n = 0; n < kMaxTiles; ++n)
    {
        if (text != nullptr)
        {
            // The step comes from the previous tile count: 44 tiles give 22 / 44 = 0.5 each, going
            // from 76 to 98. The limit holds the bar there when more tiles turn up than before.
            progress = std::min(progress + step, limit);
            Report(static_cast<int>(progress), text);
        }
        const std::string path = tilesDir + std::to_string(n) + ".tga";
        PackFile* file = PackOpen(path.c_str(), "rb");
        if (file == nullptr)
            break;
        PackClose(file);

        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        if (texture->Load(path.c_str(), 0, tileMipMaps ? 0 : kBitmapNoMipMaps) < 0)
        {
            // The reason is asked of the texture, so the error is built before the texture is
            // released. Tiles finished earlier stay in the tables for FreeTiles.
            TeskError error("Error loading tile %s: %s", path.c_str(), texture->GetErrorString(0));
            texture->Release();
            throw error;
        }
        auto* material = new qMaterial;
        material->texture = texture;
        material->lighting = 0;
        const int32_t format = texture->GetFormat();
        // Pictures with alpha are blended and drawn from both sides, and 32-bit ones shrink to 16
        // bits. The rest become RGB565, which has no alpha bits.
        if (format == kFormatARGB4444 || format == kFormatARGB1555 || format == kFormatARGB32)
        {
            material->srcBlend = 5;
            material->dstBlend = 6;
            material->flags |= kMaterialTwoSided;
            if (format == kFormatARGB32)
                texture->Reformat(kFormatARGB4444);
        }
        else
        {
            texture->Reformat(kFormatRGB565);
        }
        tileMaterials[n] = material;
        auto* blended = new qMaterial;
        // The preset must follow the copy, which would otherwise overwrite it. FreeTiles releases
        // the texture once through each material of the pair, so the copy has to hold its own
        // reference.
        blended->CopyFrom(material);
        blended->SetBlendPreset(13);
        tileBlendMaterials[n] = blended;
        tileCount = n + 1;
    }
    if (tileCount == 0)
        throw TeskError("No terrain textures loaded, check tile directory in .map file");
}

void qTerrain::FreeTiles()
{
    const int32_t loaded = tileCount;
    // Walks the whole table, not just tileCount slots, so a material stored before its tile was
    // counted is freed too. Emptied slots are nulled, which makes a second call harmless.
    for (int32_t n = 0; n < kMaxTiles; ++n)
    {
        if (n < loaded)
            ReportUnloadStep(45, n, loaded, "Ter: delete all the terrain textures");
        for (std::vector<qMaterial*>* table : {&tileMaterials, &tileBlendMaterials})
        {
            qMaterial*& material = (*table)[n];
            if (material == nullptr)
                continue;
            if (material->texture != nullptr)
                material->texture->Release();
            delete material;
            material = nullptr;
        }
    }
    tileCount = 0;
}

void qTerrain::ReloadTiles()
{
    // The device lets go of its material and both texture stages before the tiles behind them are
    // deleted.
    device->SetMaterial(nullptr, 1);
    device->SetTexture(nullptr, 0);
    device->SetTexture(nullptr, 1);
    // Taken now because FreeTiles sets tileCount to 0, and the progress step below needs the old
    // count.
    const int32_t previousCount = tileCount;
    FreeTiles();
    FolderGuard folderGuard;
    if (!EnterDocumentFolder())
        throw TeskError("Can't open the map's folder %s", areaFile->folder);
#if defined(TESK_BUILD_GAME)
    Report(76, "Reloading Terrain Tiles");
    LoadTiles(76.0f, previousCount > 0 ? 22.0f / previousCount : 22.0f, 98.0f, "Reloading Terrain Tiles");
#else
    (void)previousCount;
    LoadTiles(0.0f, 0.0f, 0.0f, nullptr);
#endif
    CheckTileNumbers();
}
