/*
 * Leans the world matrix by the terrain's class-wide wind while one primitive is drawn, then puts
 * the old matrix back. Each Apply goes through Lean, which keeps the device's matrix in the
 * effect, and each Restore goes through Unlean. There is room for one matrix, so the two must
 * alternate: a second Apply would save the leaned matrix over the original.
 */
#include "terrain/WindShader.h"

#include "terrain/qTerrain.h"

#include <cmath>
#include <cstring>

namespace
{
qShader* MakeWindShader(const char* text, qShader** kill)
{
    if (kill != nullptr)
    {
        delete *kill;
        *kill = nullptr;
        return nullptr;
    }
    auto* effect = new WindShader;
    effect->enabled = 1;
    // Zeroed first, so a text shorter than the field is followed by zeros.
    std::memset(effect->name, 0, sizeof(effect->name));
    if (text != nullptr)
        std::memcpy(effect->name, text, strnlen(text, sizeof(effect->name)));
    return effect;
}
} // namespace

Matrix4 LeanedByWind(const Matrix4& m)
{
    const qTerrain::Wind& wind = qTerrain::wind;
    // Phase 0 to 1 swings the sway from 0.5 to -0.5. With phase 0, damping 2 and no current wind,
    // sx and sz are 0.07 and n is about 0.995, so an up row (0, 1, 0) becomes about (0.07, 0.995,
    // 0.07), still of unit length.
    const float sway = std::cos(wind.phase * 3.1415927f) * 0.5f;
    const float sx = (sway * wind.damping + wind.current.x) * 0.07f;
    const float sz = (sway * wind.damping + wind.current.z) * 0.07f;
    const float n = 1.0f / std::sqrt(sx * sx + 1.0f + sz * sz);
    Matrix4 leaned = m;
    leaned.at(1, 0) = (m.at(1, 0) + sx) * n;
    leaned.at(1, 1) = m.at(1, 1) * n;
    leaned.at(1, 2) = (m.at(1, 2) + sz) * n;
    leaned.at(1, 3) = m.at(1, 3) * n;
    return leaned;
}

void WindShader::Lean(qDevice* device)
{
    device->GetWorldMatrix(saved.m);
    const Matrix4 leaned = LeanedByWind(saved);
    device->SetWorldMatrix(leaned.m);
}

void WindShader::Unlean(qDevice* device)
{
    device->SetWorldMatrix(saved.m);
}

#if defined(TESK_DRIVER_1_31)
qShader* WindShader::Create(const char* text, int32_t value, qShader** kill)
{
    qShader* effect = MakeWindShader(text, kill);
    if (effect != nullptr)
        effect->value = value;
    return effect;
}

void WindShader::Apply(qDevice* device, qPrimitive*)
{
    Lean(device);
}

void WindShader::Restore(qDevice* device, qPrimitive*)
{
    Unlean(device);
}
#else
qShader* WindShader::Create(const char* text, qShader** kill)
{
    return MakeWindShader(text, kill);
}

void WindShader::Apply(qDevice* device, MeshPrimitive*)
{
    Lean(device);
}

void WindShader::Restore(qDevice* device, MeshPrimitive*)
{
    Unlean(device);
}

void WindShader::Apply(qDevice* device, StreamPrimitive*)
{
    Lean(device);
}

void WindShader::Restore(qDevice* device, StreamPrimitive*)
{
    Unlean(device);
}
#endif
