#include "driver/qMaterial.h"
#include "driver/qBitmap.h"

#include <cstring>

namespace
{
// Takes a new reference to the source's texture; the reference this material held is
// dropped, since the material owns one reference to each texture it holds.
void TakeTexture(qBitmap*& held, qBitmap* source)
{
    if (source == nullptr)
        return;
    qBitmap* old = held;
    held = source->AddRef();
    if (old != nullptr)
        old->Release();
}
} // namespace

void qMaterial::CopyFrom(const qMaterial* source)
{
    if (source == this)
        return;
    std::memcpy(name, source->name, sizeof(name));
    TakeTexture(texture, source->texture);
    TakeTexture(texture2, source->texture2);
#if defined(TESK_DRIVER_1_281)
    effectIndex = source->effectIndex;
#endif
    color = source->color;
    srcBlend = source->srcBlend;
    dstBlend = source->dstBlend;
    texOp = source->texOp;
    lighting = source->lighting;
    flags = source->flags;
#if defined(TESK_DRIVER_1_31)
    reserved = source->reserved;
#endif
}

void qMaterial::SetBlendPreset(int32_t preset)
{
    switch (preset)
    {
    case 4:
    case 5:
    case 6:
        srcBlend = 1;
        dstBlend = 3;
        break;
    case 7:
        srcBlend = 2;
        dstBlend = 2;
        break;
    case 13:
        srcBlend = 5;
        dstBlend = 6;
        break;
    default:
        break;
    }
}
