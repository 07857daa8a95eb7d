#include "game/equipment/Scope4X.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/ImageButton.h"
#include "render/qSprite.h"

namespace
{
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
constexpr int32_t kAlphaBlendPreset = 13;
} // namespace

Scope4X::Scope4X()
{
    allowsRunning = 0;
    movable = 1;
    wantsUpdate = 0;
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k)
    {
        quad[k].color = 0xFFFFFFFF;
        quad[k].z = 0.0f;
        quad[k].rhw = 1.0f;
        quad[k].u = u[k];
        quad[k].v = v[k];
    }
}

Scope4X::~Scope4X()
{
    Scope4X::Release();
}

void Scope4X::Load(qDevice* device)
{
    Release();
    LoadIcon(device, IconPath());
    device->CreateBitmap(&dialog);
    if (dialog->Load("GameData/Menus/dialog.tga", 0, 0) < 0)
        throw TeskError("Can't load dialog.tga");
    dialog->Reformat(device->GetBackBuffer()->GetFormat());

    scopeMaterial = new qMaterial;
    scopeMaterial->lighting = 0;
    device->CreateTexture(&scopeMaterial->texture);
    if (scopeMaterial->texture->Load("Objects/Scope/scopehw.tga", 0, 0) < 0)
        device->DebugLog("Warning: Can't load Objects/Scope/scopehw.tga: %s",
                         scopeMaterial->texture->GetErrorString(0) ? scopeMaterial->texture->GetErrorString(0) : "");
    scopeMaterial->SetBlendPreset(kAlphaBlendPreset);

    reticle = new qSprite;
    reticle->Load(device, "Objects/Scope/reticle.tga");
    reticle->material.lighting = 0;
}

Scope4X::ReticlePlace Scope4X::PlaceReticle(int32_t screenWidth, int32_t screenHeight)
{
    const float scale = static_cast<float>(screenWidth) * 0.0015625f;
    const int32_t offset = static_cast<int32_t>(128.0f * scale);
    return {screenWidth / 2 - offset, screenHeight / 2 - offset, scale};
}

void Scope4X::DrawView(qDevice* device)
{
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int k = 0; k < 4; ++k)
    {
        quad[k].x = corners[k][0];
        quad[k].y = corners[k][1];
    }
    if (scopeMaterial)
    {
        const VertexFormat format = ScreenVertexFormat();
        device->SetLighting(false);
        device->DrawIndexed(kTriangleList, quad, 4, &format, kQuadIndices, 6, scopeMaterial);
        device->SetLighting(true);
    }
    if (reticle)
    {
        const ReticlePlace place = PlaceReticle(width, height);
        reticle->x = place.x;
        reticle->y = place.y;
        reticle->scale = place.scale;
        device->SetLighting(false);
        reticle->Draw(device);
        device->SetLighting(true);
    }
    if (gHuntSession)
        for (ImageButton* button : gHuntSession->rangeButtons)
            if (button)
                button->visible = 0;
}

void Scope4X::Release()
{
    if (scopeMaterial)
    {
        if (scopeMaterial->texture)
            scopeMaterial->texture->Release();
        delete scopeMaterial;
        scopeMaterial = nullptr;
    }
    delete reticle;
    reticle = nullptr;
    if (dialog)
        dialog->Release();
    dialog = nullptr;
    Tool::Release();
}
