#pragma once

#include "game/equipment/Tool.h"

class qBitmap;

//! A viewfinder: the 3D view confined to the overlay's see-through window, mouse look in first
//! person, no HUD and no running; Enter or a left click saves that window as a picture.
class PhotoCamera : public Tool
{
public:
    static constexpr int32_t kMessageMs = 2000;
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kEscape = 27;

    //! The hunter's control mode, view mode and running flag at activation.
    int32_t savedControlMode = 0;
    int32_t savedViewMode = 0;
    uint8_t wasRunning = 0;
    //! "GameData/Items/Camera/overlay.tga", owned; null when it did not load.
    qBitmap* overlay = nullptr;
    //! Milliseconds the "Photo saved to %s" text still shows.
    int32_t messageTime = 0;
    //! The last saved picture's name.
    char fileName[256] = {};

    //! The viewfinder window (x, y, width, height) in pixels for a screen width.
    struct Window
    {
        int32_t x, y, width, height;
    };
    static Window WindowFor(int32_t screenWidth);

    PhotoCamera();
    ~PhotoCamera() override;
    //! The icon and the overlay (an overlay that does not load is left out). Throws TeskError
    //! for the icon.
    void Load(qDevice* device);
    void Release() override;
    //! The overlay over the whole screen and the saved message while it lasts.
    bool Render(qDevice* device) override;
    bool Activate() override;
    bool Deactivate() override;
    //! Left button: a photo; any other: the camera ends.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter: a photo; Escape: the camera ends; every key is swallowed.
    bool KeyDown(int32_t key) override;

private:
    void TakePhoto();
};
