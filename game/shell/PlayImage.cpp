/*
 * Shows one picture for a set time under a black overlay that fades out at the start and in at the
 * end. Set must come before each Enter, because Leave clears the path. Time running out, a key or
 * a mouse release only raises done; the next Update then switches to nextScreen.
 */
#include "game/shell/PlayImage.h"

#include "game/shell/GameApp.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>

PlayImage* gPlayImage = nullptr;

PlayImage::PlayImage()
{
    click = 0;
}

PlayImage::~PlayImage()
{
    Unload();
}

void PlayImage::Load()
{
    done = 0;
}

void PlayImage::Unload()
{
    Leave();
}

void PlayImage::Set(const char* path, int32_t showMilliseconds, int32_t fadeMilliseconds)
{
    std::snprintf(picturePath, sizeof picturePath, "%s", path != nullptr ? path : "");
    showTime = showMilliseconds;
    fadeTime = fadeMilliseconds;
}

int32_t PlayImage::Enter()
{
    qDevice* device = gGameApp->device;
    done = 0;
    if (picturePath[0] == '\0')
    {
        device->DebugLog("Warning: PlayImage started w/o a specified video filename.");
        // Without a path the first Update moves straight on.
        done = 1;
        return 0;
    }
    // A picture that does not load throws: the caller's guard shows why.
    gGameApp->LoadImage(picturePath, &picture);
    overlay = new qSprite;
    overlay->x = overlay->y = 0;
    overlay->width = device->GetScreenWidth();
    overlay->height = device->GetScreenHeight();
    overlay->red = overlay->green = overlay->blue = 0.0f;
    // Opaque from the start, so a frame drawn before the first Update is black.
    overlay->alpha = 1.0f;
    startTime = device->GetTime();
    gGameApp->SetCursorImage(nullptr);
    return 0;
}

void PlayImage::Update()
{
    if (done)
    {
        if (overlay != nullptr)
            overlay->alpha = 1.0f;
        gGameApp->SetScreen(nextScreen);
        return;
    }
    const int64_t t = static_cast<int64_t>(gGameApp->device->GetTime() - startTime);
    if (t >= showTime)
        done = 1;
    float alpha = 0.0f;
    // A fade of no time is a cut.
    if (fadeTime > 0 && t < fadeTime)
        alpha = static_cast<float>(fadeTime - t) / static_cast<float>(fadeTime);
    else if (fadeTime > 0 && t > showTime - fadeTime)
        alpha = static_cast<float>(t - (showTime - fadeTime)) / static_cast<float>(fadeTime);
    if (overlay != nullptr)
        overlay->alpha = std::clamp(alpha, 0.0f, 1.0f);
    gGameApp->SetCursorImage(nullptr);
}

void PlayImage::Draw()
{
    if (done || picture == nullptr)
        return;
    qDevice* device = gGameApp->device;
    picture->Blit(0, 0, device->GetBackBuffer());
    if (overlay != nullptr)
        overlay->Draw(device);
}

int32_t PlayImage::Leave()
{
    picturePath[0] = '\0';
    done = 0;
    // The destructor also comes through here by way of Unload, so a null application must be
    // tolerated.
    if (gGameApp != nullptr)
        gGameApp->FreeImage(&picture);
    delete overlay;
    overlay = nullptr;
    if (gGameApp != nullptr)
        gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
    return 0;
}

void PlayImage::KeyDown(int32_t)
{
    done = 1;
}

void PlayImage::MouseUp(int32_t, int32_t, int32_t)
{
    done = 1;
}
