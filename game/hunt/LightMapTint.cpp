/*
 * Scales the light colours by a terrain shade sample and undoes it later. Apply keeps the original
 * colours and the sun's pointer in the object, and Restore writes them back only while the tinted
 * flag is set. Calls must therefore pair on one object: a second Apply before Restore would save
 * the darkened colours as the originals. The sun must outlive the pair.
 */
#include "game/hunt/LightMapTint.h"

#include "driver/qDevice.h"
#include "driver/qLight.h"
#include "terrain/qTerrain.h"

#include <algorithm>

namespace
{
//! Channel c (shift) of the colour word as 0..1.
float Channel(ARGB colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

ARGB Compose(ARGB alpha, const float channels[3])
{
    ARGB word = alpha & 0xFF000000u;
    const int shifts[3] = {16, 8, 0};
    // Channels are clamped, then truncated: 0.5 becomes 127. Alpha comes from the original colour.
    for (int k = 0; k < 3; ++k)
        word |= static_cast<ARGB>(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f) << shifts[k];
    return word;
}
} // namespace

bool LightMapTint::Apply(qDevice* device, qTerrain* terrain, const Vector3& point)
{
    tinted = false;
    device->GetAmbientColor(&ambient);
    sun = terrain ? terrain->sunLight : nullptr;
    sunColour = sun ? sun->color : 0;
    ARGB sample = 0;
    if (!terrain || !terrain->GetShadeAt(point, &sample))
        return false;
    float lit[3], darkened[3];
    for (int k = 0; k < 3; ++k)
    {
        const int shift = 16 - 8 * k;
        const float light = Channel(sample, shift);
        lit[k] = Channel(ambient, shift) * light;
        // Shade below half is darker still on models.
        darkened[k] = Channel(sunColour, shift) * (light < 0.5f ? light * light : light);
    }
    device->SetAmbientColor(Compose(ambient, lit));
    if (sun)
    {
        sun->color = Compose(sunColour, darkened);
        sun->Commit();
    }
    tinted = true;
    return true;
}

void LightMapTint::Restore(qDevice* device)
{
    if (!tinted)
        return;
    device->SetAmbientColor(ambient);
    if (sun)
    {
        sun->color = sunColour;
        sun->Commit();
    }
    tinted = false;
}
