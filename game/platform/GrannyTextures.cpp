/*
 * Turns the material records of a model into engine materials, each with one texture or none. The
 * walk over the records sends each picture one of two ways: a picture kept in its own file is
 * loaded and brought to a 16-bit format, while pixels held by the model are copied through a
 * temporary bitmap into a texture. Either way a failure releases the bitmaps made so far for that
 * picture and throws, and a success hands the texture to the material.
 */
#include "game/platform/GrannyTextures.h"

#include "core/TeskError.h"
#include "model/DataPath.h"
#include "platform/os/Path.h"

#include <cstring>
#include <string>

namespace
{
//! The longest texture path the game forms; longer names in a file are refused.
constexpr size_t kMaxTexturePath = 255;
//! Blend factors source alpha and inverse source alpha.
constexpr int32_t kAlphaBlendPreset = 13;

//! The bitmap format and alpha of the pixels a model file may hold.
struct PixelMapping
{
    int32_t format;
    bool alpha;
};

// Any format other than Argb4444 is taken as opaque 565. The alpha flag later decides whether the
// material gets the blend preset.
PixelMapping MappingOf(anim::PixelFormat format)
{
    return format == anim::PixelFormat::Argb4444 ? PixelMapping{kFormatARGB4444, true}
                                                 : PixelMapping{kFormatRGB565, false};
}

//! The bitmap's error text, then the bitmap released.
std::string Failure(qBitmap* bitmap)
{
    // The reason is copied into a string before the release, since the pointer may lead into the
    // bitmap itself.
    const char* reason = bitmap->GetErrorString(0);
    std::string text = reason != nullptr ? reason : "";
    bitmap->Release();
    return text;
}

qBitmap* LoadPictureFile(qDevice* device, const std::string& path)
{
    if (path.size() > kMaxTexturePath)
        throw TeskError("Can't load texture %s: %s", path.c_str(), "the path is longer than 255 characters");
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    if (texture->Load(DataFilePath(path).c_str(), 0, 0) < 0)
        throw TeskError("Can't load texture %s: %s", path.c_str(), Failure(texture).c_str());
    const int32_t format = static_cast<int8_t>(texture->GetFormat() & 0xFF);
    // Alpha in the loaded format picks 4444, which keeps four bits of it; everything else becomes
    // 565, which has none.
    if (texture->Reformat(FormatHasAlpha(format) ? kFormatARGB4444 : kFormatRGB565) < 0)
        throw TeskError("Can't load texture %s: %s", path.c_str(), Failure(texture).c_str());
    return texture;
}

qBitmap* TextureFromPixels(qDevice* device, const anim::Picture& picture, const PixelMapping& mapping)
{
    const char* name = picture.name.c_str();
    qBitmap* bitmap = nullptr;
    device->CreateBitmap(&bitmap);
    if (bitmap->Create("GrannyTempBitmap", picture.width, picture.height, mapping.format, 0) < 0)
        throw TeskError("Can't create bitmap for %s: %s", name, Failure(bitmap).c_str());
    auto* rows = static_cast<uint8_t*>(bitmap->Lock(2));
    if (rows == nullptr)
        throw TeskError("Can't create bitmap for %s: %s", name, Failure(bitmap).c_str());
    // A bitmap row may be longer than width * 2 bytes, so each row starts at y * pitch, while the
    // source words run on without gaps between rows.
    const int32_t pitch = bitmap->GetPitch();
    const uint16_t* word = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y)
    {
        uint8_t* out = rows + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = 0; x < picture.width; ++x, ++word)
        {
            // The low byte goes first whatever the machine's byte order: the word 0xF800 is stored
            // as 00 F8.
            out[x * 2] = static_cast<uint8_t>(*word & 0xFF);
            out[x * 2 + 1] = static_cast<uint8_t>(*word >> 8);
        }
    }
    bitmap->Unlock();

    // Texture names are fixed-size fields of the driver's bitmaps.
    const std::string textureName = picture.name.substr(0, kMaxTexturePath);
    qBitmap* texture = nullptr;
    device->CreateTexture(&texture);
    const int32_t status = texture->CreateFromBitmap(textureName.c_str(), bitmap, mapping.format, 0);
    // The temporary bitmap is released before the status is looked at, so that success and failure
    // both let go of it.
    bitmap->Release();
    if (status < 0)
        throw TeskError("Can't create texture from bitmap %s: %s", name, Failure(texture).c_str());
    return texture;
}
} // namespace

void MakeGrannyMaterials(qDevice* device, const anim::Model& model, const char* modelFile, const char* textureFolder,
                         std::vector<qMaterial*>& materials)
{
    // Only a null folder falls back to the model's own; an empty string is used as it is. The
    // picture's name is appended directly, so a folder passed in must end with its separator.
    const std::string folder = textureFolder != nullptr ? textureFolder : SplitPath(modelFile).folder;
    for (const anim::Material& source : model.Materials())
    {
        auto* material = new qMaterial;
        materials.push_back(material);
        std::strncpy(material->name, source.name.c_str(), sizeof(material->name) - 1);
        material->name[sizeof(material->name) - 1] = '\0';
        // A negative picture index means an untextured material; it still takes its place in the
        // list, so material indexes keep matching the file's.
        if (source.picture < 0)
            continue;
        const anim::Picture& picture = model.Pictures()[static_cast<size_t>(source.picture)];
        if (picture.inFile)
        {
            material->texture = LoadPictureFile(device, folder + picture.name);
            if (material->texture->GetFlags() & kBitmapHasAlpha)
                material->SetBlendPreset(kAlphaBlendPreset);
        }
        else
        {
            const PixelMapping mapping = MappingOf(picture.format);
            material->texture = TextureFromPixels(device, picture, mapping);
            if (mapping.alpha)
                material->SetBlendPreset(kAlphaBlendPreset);
        }
    }
}
