/*
 * Draws the view through a scope with a reticle over its middle, and owns the pictures this needs.
 * Load starts by releasing, so it can be repeated without leaking; DrawView skips whatever is not
 * loaded.
 */
#include "game/equipment/Scope4X.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/ImageButton.h"
#include "render/qSprite.h"

Scope4X::Scope4X()
{
    allowsRunning = 0;
    movable = 1;
    wantsUpdate = 0;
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
    // On failure the bitmap stays in dialog, so the next Release frees it.
    if (dialog->Load("GameData/Menus/dialog.tga", 0, 0) < 0)
        throw TeskError("Can't load dialog.tga");
    dialog->Reformat(device->GetBackBuffer()->GetFormat());

    view.Load(device, "Objects/Scope/scopehw.tga");

    reticle = new qSprite;
    reticle->Load(device, "Objects/Scope/reticle.tga");
    reticle->material.lighting = 0;
}

Scope4X::ReticlePlace Scope4X::PlaceReticle(int32_t screenWidth, int32_t screenHeight)
{
    // The factor is 1/640, so the reticle grows with the screen width. At 1024 by 768 the scale is
    // 1.6 and the offset 204, cut from 204.8, which puts the corner at 308, 180.
    const float scale = static_cast<float>(screenWidth) * 0.0015625f;
    const int32_t offset = static_cast<int32_t>(128.0f * scale);
    return {screenWidth / 2 - offset, screenHeight / 2 - offset, scale};
}

void Scope4X::DrawView(qDevice* device)
{
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    if (view.material)
    {
        device->SetLighting(false);
        view.Draw(device);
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
    // Repeated at each draw, so the range's buttons stay hidden while the scope is in view.
    if (gHuntSession)
        for (ImageButton* button : gHuntSession->rangeButtons)
            if (button)
                button->visible = 0;
}

void Scope4X::Release()
{
    view.Release();
    delete reticle;
    reticle = nullptr;
    if (dialog)
        dialog->Release();
    dialog = nullptr;
    Tool::Release();
}
