// The two water materials: a blended surface picture and an added reflection with the
// environment map.
#include "terrain/qTerrain.h"

#include "platform/os/FolderGuard.h"
#include "platform/os/Path.h"
#include "terrain/AreaFile.h"
#include "terrain/FixedText.h"

#include <cstdio>
#include <string>

namespace
{
// Nulling the pointers matters because LoadWaterTextures keeps the materials after a failed load,
// and FreeWaterMaterials later passes them here again.
void ReleaseTextures(qMaterial* material)
{
    for (qBitmap** texture : {&material->texture, &material->texture2})
    {
        if (*texture != nullptr)
            (*texture)->Release();
        *texture = nullptr;
    }
}

//! A texture of the picture at path, or null with the driver's reason in error.
qBitmap* LoadWaterPicture(qDevice* device, const std::string& path, std::string& error)
{
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture->Load(path.c_str(), 0, 0) >= 0)
        return texture;
    // The text is copied into error before the release, since it is obtained from the texture
    // itself.
    const char* text = texture->GetErrorString(0);
    error = text != nullptr ? text : "";
    texture->Release();
    return nullptr;
}
} // namespace

void qTerrain::FreeWaterMaterials()
{
    for (qMaterial*& material : waterMaterials)
    {
        if (material == nullptr)
            continue;
        ReleaseTextures(material);
        delete material;
        material = nullptr;
    }
}

// All or nothing: a water name of water/lake needs water/lake-00.tga, water/lake-01.tga and
// envmap.tga from the same folder. If one fails, the textures already loaded are released, but
// both materials stay in place without pictures.
void qTerrain::LoadWaterTextures()
{
    if (areaFile == nullptr || device == nullptr)
        return;
    FolderGuard folderGuard;
    EnterDocumentFolder();
    // Unbinds the material and texture from the device before the old water materials are deleted.
    device->SetMaterial(nullptr, 0);
    device->SetTexture(nullptr, 0);
    FreeWaterMaterials();

    for (int j = 0; j < 2; ++j)
    {
        auto* material = new qMaterial;
        material->lighting = 0;
        material->flags = kMaterialTwoSided;
        material->SetBlendPreset(j == 0 ? 13 : 7);
        material->texOp = j == 0 ? 4 : 7;
        waterMaterials[j] = material;
    }

    const std::string waterName(FixedText(areaFile->waterName));
    std::string path, error;
    for (int j = 0; j < 2; ++j)
    {
        char suffix[8];
        // The suffix is 7 characters, such as -01.tga, and with its terminator fills the buffer
        // exactly. A longer pattern needs a larger buffer.
        std::snprintf(suffix, sizeof suffix, "-%02d.tga", j);
        path = waterName + suffix;
        waterMaterials[j]->texture = LoadWaterPicture(device, path, error);
        // Stopping here keeps path and error on the picture that failed, for the log message
        // below.
        if (waterMaterials[j]->texture == nullptr)
            break;
    }
    if (waterMaterials[0]->texture != nullptr && waterMaterials[1]->texture != nullptr)
    {
        path = SplitPath(waterName).folder + "envmap.tga";
        qBitmap* environment = LoadWaterPicture(device, path, error);
        if (environment != nullptr)
        {
            const int32_t format = environment->GetFormat();
            // Brings the environment map down to 16 bits, keeping alpha bits only where the source
            // has them. Other formats stay as loaded.
            if (format == kFormatRGB24 || format == kFormatXRGB32)
                environment->Reformat(kFormatRGB565);
            else if (format == kFormatARGB32)
                environment->Reformat(kFormatARGB4444);
            waterMaterials[1]->texture2 = environment;
            return;
        }
    }
    // Reached only on failure, because the complete set returns above.
    device->DebugLog("Can't load %s: %s\nRemember that this path should be relative to .map file, NOT the executable.",
                     path.c_str(), error.c_str());
    for (qMaterial* material : waterMaterials)
        ReleaseTextures(material);
}
