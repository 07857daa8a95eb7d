#pragma once

#include <cstdint>
#include <vector>

// The display modes the driver offers. A mode is a size for the window the driver makes
// for a full-screen start; the desktop's own mode is never changed, so a mode is offered
// only where it fits on the screen.
struct DisplayMode
{
    int32_t width;
    int32_t height;
    int32_t bits; // bits per pixel: 16 or 32
};

// The modes that fit a screen of this size, smallest first, each in 16 and 32 bits: the
// usual sizes from 640 by 480 up, and the screen's own size. A size of 0 (no screen known)
// gives every usual size.
std::vector<DisplayMode> DisplayModesFor(int32_t screenWidth, int32_t screenHeight);

// The size of the X display's default screen; false when no display opens.
bool ReadScreenSize(int32_t* width, int32_t* height);

// The modes of the display the driver runs on (the usual sizes when no display opens).
std::vector<DisplayMode> AvailableDisplayModes();

// Whether the list holds the mode.
bool HasDisplayMode(const std::vector<DisplayMode>& modes, int32_t width, int32_t height, int32_t bits);
