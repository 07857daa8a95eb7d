/*
 * Confines the 3D view to a viewfinder window and saves that same window as a photo. Activate,
 * Render and TakePhoto each get the rectangle from WindowFor, so viewport, message and picture
 * agree without a stored copy. Activate saves the hunter's state and Deactivate restores it along
 * with the full viewport, so they belong in pairs. Both need the application and the hunt session
 * to exist; only the hunter may be missing.
 */
#include "game/equipment/PhotoCamera.h"

#include "driver/qBitmap.h"
#include "game/equipment/KeyedPicture.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"

namespace
{
//! The scale of the screen against a 640-pixel-wide one.
float ScreenScale(int32_t screenWidth)
{
    // The factor is 1/640, so 640 gives 1.0 and 800 gives 1.25.
    return static_cast<float>(screenWidth) * 0.0015625f;
}
} // namespace

PhotoCamera::Window PhotoCamera::WindowFor(int32_t screenWidth)
{
    // Height scales with the screen's width too, so the window keeps its shape. Fractions are cut:
    // 800 pixels give x 142, y 127, width 500 and height 342.
    const float s = ScreenScale(screenWidth);
    return {static_cast<int32_t>(114.0f * s), static_cast<int32_t>(102.0f * s), static_cast<int32_t>(400.0f * s),
            static_cast<int32_t>(274.0f * s)};
}

PhotoCamera::PhotoCamera()
{
    allowsRunning = 0;
    movable = 1;
}

PhotoCamera::~PhotoCamera()
{
    PhotoCamera::Release();
}

void PhotoCamera::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/Camera/icon.tga");
    if (overlay)
        overlay->Release();
    // Cleared before the new load, so the member does not name a released bitmap in the meantime.
    overlay = nullptr;
    // The camera works without its viewfinder picture; magenta is its see-through window.
    overlay = LoadKeyedPicture(device, "GameData/Items/Camera/overlay.tga", nullptr);
}

void PhotoCamera::Release()
{
    if (overlay)
        overlay->Release();
    overlay = nullptr;
    Tool::Release();
}

bool PhotoCamera::Activate()
{
    qDevice* device = gGameApp->device;
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    Hunter* hunter = gHuntSession->hunter;
    if (hunter)
    {
        savedControlMode = hunter->controlMode;
        savedViewMode = hunter->viewMode;
        wasRunning = hunter->running;
        hunter->controlMode = Hunter::kMouseLook;
        hunter->backpackOpen = 0;
        hunter->hudVisible = 0;
    }
    // Blackens the whole back buffer once, since the 3D view is confined to the window from here
    // on.
    device->GetBackBuffer()->FillRect(0, 0, width, height, 0xFF000000);
    gGameApp->SetMousePos(width / 2, height / 2);
    if (hunter)
        hunter->SetViewMode(0, true);
    const Window window = WindowFor(width);
    device->SetViewport(window.x, window.y, window.width, window.height);
    return false;
}

bool PhotoCamera::Deactivate()
{
    qDevice* device = gGameApp->device;
    if (Hunter* hunter = gHuntSession->hunter)
    {
        hunter->controlMode = savedControlMode;
        hunter->SetViewMode(savedViewMode, false);
        hunter->hudVisible = 1;
        // Must follow the restored control mode, because a hunter who was locked at activation
        // must not start running again.
        if (wasRunning && !hunter->running && !hunter->crouched && hunter->controlMode != Hunter::kLocked)
            hunter->running = 1;
    }
    // Outside the hunter test, so the full viewport returns even when there is no hunter.
    device->SetViewport(0, 0, device->GetScreenWidth(), device->GetScreenHeight());
    return false;
}

bool PhotoCamera::Render(qDevice* device)
{
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    if (overlay)
    {
        const float source[4] = {0.0f, 0.0f, static_cast<float>(overlay->GetWidth()),
                                 static_cast<float>(overlay->GetHeight())};
        const float destination[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        overlay->BlitRect(source, destination, device->GetBackBuffer());
    }
    // Counts down by the frame time before the test: with 16 ms frames, 2000 ms shows the message
    // for 124 draws.
    messageTime -= device->GetFrameTime();
    if (messageTime > 0)
    {
        const float s = ScreenScale(width);
        const Window window = WindowFor(width);
        // Screens narrower than 640 pixels use the small font at half scale.
        if (s >= 1.0f)
        {
            if (BitmapFont* font = gGameApp->fonts[GameApp::kDigitalFont])
                font->PrintF(device, window.x, window.y, "Photo saved to %s", fileName);
        }
        else if (BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont])
            font->PrintScaledF(device, window.x, window.y, 0.5f, "Photo saved to %s", fileName);
    }
    return true;
}

void PhotoCamera::TakePhoto()
{
    const Window window = WindowFor(gGameApp->device->GetScreenWidth());
    gGameApp->SaveScreenshot(window.x, window.y, window.width, window.height, fileName);
    // Restarts the full display time, so a second photo taken while the message shows extends it
    // under the new name.
    messageTime = kMessageMs;
}

bool PhotoCamera::KeyDown(int32_t key)
{
    if (key == kEscape)
        gHuntSession->SetActiveTool(nullptr);
    else if (key == kEnter)
        TakePhoto();
    return false;
}

bool PhotoCamera::MouseUp(int32_t button, int32_t, int32_t)
{
    if (button == 0)
        TakePhoto();
    else
        gHuntSession->SetActiveTool(nullptr);
    return false;
}
