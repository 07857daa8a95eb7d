/*
 * Covers the whole screen with one picture, drawn as two triangles in screen coordinates. The
 * constructor sets what stays the same in the corners, Load builds the material, and Draw fills in
 * the positions before handing both to the device.
 */
#include "game/equipment/ScreenQuad.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"

namespace
{
// Both triangles share the diagonal from corner 0 to corner 2.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr int32_t kAlphaBlendPreset = 13;
} // namespace

ScreenQuad::ScreenQuad()
{
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
    {
        corners[k].color = 0xFFFFFFFF;
        corners[k].z = 0.0f;
        // With the same rhw at all corners the picture is interpolated linearly, without
        // perspective.
        corners[k].rhw = 1.0f;
        corners[k].u = u[k];
        corners[k].v = v[k];
    }
}

ScreenQuad::~ScreenQuad()
{
    Release();
}

void ScreenQuad::Load(qDevice* device, const char* picture)
{
    // Frees the earlier material, so a repeated Load does not leak it.
    Release();
    material = new qMaterial;
    material->lighting = 0;
    device->CreateTexture(&material->texture);
    if (material->texture && material->texture->Load(picture, 0, 0) < 0)
    {
        const char* why = material->texture->GetErrorString(0);
        device->DebugLog("Warning: Can't load %s: %s", picture, why ? why : "");
    }
    material->SetBlendPreset(kAlphaBlendPreset);
}

void ScreenQuad::Release()
{
    if (!material)
        return;
    if (material->texture)
        material->texture->Release();
    delete material;
    material = nullptr;
}

void ScreenQuad::Draw(qDevice* device)
{
    // Read on each draw, so a changed screen size needs no new Load.
    const float w = static_cast<float>(device->GetScreenWidth()), h = static_cast<float>(device->GetScreenHeight());
    const float x[4] = {0, w, w, 0}, y[4] = {0, 0, h, h};
    for (int k = 0; k < 4; ++k)
    {
        corners[k].x = x[k];
        corners[k].y = y[k];
    }
    if (!material)
        return;
    const VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kTriangleList, corners, 4, &format, kQuadIndices, 6, material);
}
