#include "GlLight.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
float Channel(ARGB color, int shift)
{
    return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}
} // namespace

void GlLight::Commit()
{
    DrawLight light;
    // Every type but the directional one lights from a point.
    light.type = type == kLightDirectional ? kLightDirectional : kLightPoint;
    light.color[0] = Channel(color, 16);
    light.color[1] = Channel(color, 8);
    light.color[2] = Channel(color, 0);
    // A point light needs a place, a directional one a direction; neither reads the other.
    const float* used = light.type == kLightDirectional ? direction : position;
    bool finite = true;
    for (int i = 0; i < 3; ++i)
    {
        light.position[i] = position[i];
        light.direction[i] = direction[i];
        finite = finite && std::isfinite(used[i]);
    }
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (light.type == kLightDirectional && length > 0.0f && std::isfinite(length))
        for (float& d : light.direction)
            d /= length;
    // No range (or a negative one) reaches nothing; an endless one reaches as far as a float goes.
    light.range = std::isnan(range) || range < 0.0f ? 0.0f : std::min(range, FLT_MAX);
    // A light with no direction to shine in, or no place, lights nothing (and brings no
    // number that is not one into the shading).
    if (!finite || (light.type == kLightDirectional && !(length > 0.0f && std::isfinite(length))))
    {
        light = DrawLight();
        light.color[0] = light.color[1] = light.color[2] = 0.0f;
    }
    committed_ = light;
}

void GlLight::Release()
{
    set_->Enable(this, false);
    delete this;
}

void GlLight::Enable(bool on)
{
    set_->Enable(this, on);
}

void LightSet::Enable(const GlLight* light, bool on)
{
    auto at = std::find(enabled_.begin(), enabled_.end(), light);
    if (on && at == enabled_.end())
        enabled_.push_back(light);
    else if (!on && at != enabled_.end())
        enabled_.erase(at);
}

int32_t LightSet::Collect(DrawLight* out, int32_t max) const
{
    int32_t count = 0;
    for (const GlLight* light : enabled_)
    {
        if (count >= max)
            break;
        out[count++] = light->Committed();
    }
    return count;
}
