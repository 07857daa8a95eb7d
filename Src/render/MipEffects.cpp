/*
 * Implements two effects that act on a primitive's material. The alpha effect reads its reference
 * in Init, and Begin and End swap it with the device's own around a draw; the other effect drops
 * the texture's mip levels on Apply. The Apply overloads differ only in the primitive's type. They
 * read its material, so the primitive must not be null, though the material may be.
 */
#include "render/MipEffects.h"

#include "driver/qDevice.h"
#include "render/EffectText.h"

void DropMipMaps(qBitmap* bitmap)
{
    if (bitmap == nullptr || !bitmap->HasMipMaps())
        return;
    // The flag has to be set before Reformat, so that the rebuild finds it.
    bitmap->SetFlags(bitmap->GetFlags() | kBitmapNoMipMaps);
    bitmap->Reformat(bitmap->GetFormat());
}

void AlphaRef::Init(qDevice* device, qBitmap* texture, const char* text, int32_t unused)
{
    EffectText params(text);
    // Only the low 8 bits count: 300 becomes 44 and -1 becomes 255.
    reference = static_cast<uint8_t>(params.Int(0, 0) & 0xFF);
#if defined(TESK_DRIVER_1_31)
    DropMipMaps(texture);
#endif
}

void AlphaRef::Begin(qDevice* device, qMaterial* material)
{
    // The effect holds one saved value, so each Begin needs its End before the next Begin, or the
    // device's own reference is lost.
    savedReference = static_cast<uint8_t>(device->GetAlphaRef());
    if (material != nullptr)
        material->flags |= kMaterialAlphaTest;
    device->SetAlphaRef(reference);
}

void AlphaRef::End(qDevice* device)
{
    device->SetAlphaRef(savedReference);
}

#if defined(TESK_DRIVER_1_31)
void AlphaRef::Apply(qDevice* device, qPrimitive* primitive)
{
    Begin(device, primitive->material);
}

void AlphaRef::Restore(qDevice* device, qPrimitive* primitive)
{
    End(device);
}

// DropMipMaps tests for mip levels on every call, so a texture without them is not rebuilt at each
// draw.
void NoMipMap::Apply(qDevice* device, qPrimitive* primitive)
{
    if (primitive->material != nullptr)
        DropMipMaps(primitive->material->texture);
}
#else
void AlphaRef::Apply(qDevice* device, MeshPrimitive* primitive)
{
    Begin(device, primitive->material);
}

void AlphaRef::Restore(qDevice* device, MeshPrimitive* primitive)
{
    End(device);
}

void AlphaRef::Apply(qDevice* device, ScreenPrimitive* primitive)
{
    Begin(device, primitive->material);
}

void AlphaRef::Restore(qDevice* device, ScreenPrimitive* primitive)
{
    End(device);
}

void AlphaRef::Apply(qDevice* device, StreamPrimitive* primitive)
{
    Begin(device, primitive->material);
}

void AlphaRef::Restore(qDevice* device, StreamPrimitive* primitive)
{
    End(device);
}

void NoMipMap::Apply(qDevice* device, MeshPrimitive* primitive)
{
    if (primitive->material != nullptr)
        DropMipMaps(primitive->material->texture);
}

void NoMipMap::Apply(qDevice* device, ScreenPrimitive* primitive)
{
    if (primitive->material != nullptr)
        DropMipMaps(primitive->material->texture);
}

void NoMipMap::Apply(qDevice* device, StreamPrimitive* primitive)
{
    if (primitive->material != nullptr)
        DropMipMaps(primitive->material->texture);
}
#endif
