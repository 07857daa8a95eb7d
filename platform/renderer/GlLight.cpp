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
    set_->Committed(this, everSwitched_);
}

void GlLight::Release()
{
    set_->Enable(this, false);
    delete this;
}

void GlLight::Enable(bool on)
{
    everSwitched_ = true;
    set_->Enable(this, on);
}

void LightSet::Committed(const GlLight* light, bool everSwitched)
{
    if (!everSwitched)
        Enable(light, true);
}

void LightSet::Enable(const GlLight* light, bool on)
{
    auto at = std::find(lit_.begin(), lit_.end(), light);
    if (on && at == lit_.end())
        lit_.push_back(light);
    else if (!on && at != lit_.end())
        lit_.erase(at);
}

namespace
{
// Where the camera stands: the point the view matrix takes to the origin, p R + t = 0 for
// its upper 3 by 3 rows R and its translation t. A view that flattens space has no such
// point; the world's origin stands in for it.
void EyeOf(const float view[16], float eye[3])
{
    const float* r = view;
    const float* t = view + 12;
    // Cofactors of R, for p = -t R^-1.
    const float c00 = r[5] * r[10] - r[6] * r[9], c01 = r[6] * r[8] - r[4] * r[10], c02 = r[4] * r[9] - r[5] * r[8];
    const float c10 = r[2] * r[9] - r[1] * r[10], c11 = r[0] * r[10] - r[2] * r[8], c12 = r[1] * r[8] - r[0] * r[9];
    const float c20 = r[1] * r[6] - r[2] * r[5], c21 = r[2] * r[4] - r[0] * r[6], c22 = r[0] * r[5] - r[1] * r[4];
    const float determinant = r[0] * c00 + r[1] * c01 + r[2] * c02;
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-20f)
    {
        eye[0] = eye[1] = eye[2] = 0.0f;
        return;
    }
    // R^-1 is the transposed cofactor matrix over the determinant; a row vector times it
    // takes each column of R^-1, that is each row of the cofactors.
    eye[0] = -(t[0] * c00 + t[1] * c10 + t[2] * c20) / determinant;
    eye[1] = -(t[0] * c01 + t[1] * c11 + t[2] * c21) / determinant;
    eye[2] = -(t[0] * c02 + t[1] * c12 + t[2] * c22) / determinant;
}

float SquaredDistance(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

int32_t LightSet::Collect(DrawLight* out, int32_t max, const float view[16]) const
{
    if (max <= 0)
        return 0;
    int32_t count = 0;
    if (lit_.size() <= static_cast<size_t>(max))
    {
        for (const GlLight* light : lit_)
            out[count++] = light->Committed();
        return count;
    }
    // Too many: every directional light first, then the nearest point lights.
    std::vector<const DrawLight*> points;
    for (const GlLight* light : lit_)
    {
        const DrawLight& settings = light->Committed();
        if (settings.type != kLightDirectional)
            points.push_back(&settings);
        else if (count < max)
            out[count++] = settings;
    }
    float eye[3];
    EyeOf(view, eye);
    const size_t wanted = std::min(points.size(), static_cast<size_t>(max - count));
    std::partial_sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(wanted), points.end(),
                      [&](const DrawLight* a, const DrawLight* b)
                      { return SquaredDistance(a->position, eye) < SquaredDistance(b->position, eye); });
    for (size_t i = 0; i < wanted; ++i)
        out[count++] = *points[i];
    return count;
}
