/*
 * Builds the list of modes from a table of usual sizes and the size of the X screen.
 * AvailableDisplayModes reads the screen size and passes it to DisplayModesFor, which filters and
 * sorts the sizes and gives each two depths. HasDisplayMode searches such a list for an exact
 * match.
 */
#include "DisplayModes.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <unistd.h>

namespace
{
// The sizes games of the driver's age ask for; the game's menus are laid out for the first.
const DisplayMode kUsualSizes[] = {{640, 480, 0},   {800, 600, 0},   {1024, 768, 0},  {1152, 864, 0},  {1280, 960, 0},
                                   {1280, 1024, 0}, {1600, 1200, 0}, {1920, 1080, 0}, {1920, 1200, 0}, {2560, 1440, 0}};
} // namespace

// A 1366 by 768 screen keeps 640x480, 800x600 and 1024x768, gains its own size, and so yields 8
// modes.
std::vector<DisplayMode> DisplayModesFor(int32_t screenWidth, int32_t screenHeight)
{
    std::vector<DisplayMode> sizes;
    const bool known = screenWidth > 0 && screenHeight > 0;
    for (const DisplayMode& size : kUsualSizes)
        if (!known || (size.width <= screenWidth && size.height <= screenHeight))
            sizes.push_back(size);
    // Without this check a 1920 by 1080 screen would get its size twice.
    const bool screenListed =
        std::any_of(sizes.begin(), sizes.end(),
                    [&](const DisplayMode& m) { return m.width == screenWidth && m.height == screenHeight; });
    if (known && !screenListed)
        sizes.push_back(DisplayMode{screenWidth, screenHeight, 0});
    // The table is already in order; the sort places the screen's own size, which was appended
    // last.
    std::stable_sort(sizes.begin(), sizes.end(),
                     [](const DisplayMode& a, const DisplayMode& b)
                     { return a.width != b.width ? a.width < b.width : a.height < b.height; });
    std::vector<DisplayMode> modes;
    for (const DisplayMode& size : sizes)
        for (int32_t bits : {16, 32})
            modes.push_back(DisplayMode{size.width, size.height, bits});
    return modes;
}

bool ReadScreenSize(int32_t* width, int32_t* height)
{
    // A busy server may drop a new connection; it is worth a second try.
    Display* display = nullptr;
    // Five tries at most, with four waits of 20 ms between them.
    for (int attempt = 0; attempt < 5 && !display; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display = XOpenDisplay(nullptr);
    }
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    *width = DisplayWidth(display, screen);
    *height = DisplayHeight(display, screen);
    XCloseDisplay(display);
    return true;
}

std::vector<DisplayMode> AvailableDisplayModes()
{
    int32_t width = 0, height = 0;
    // The result can be ignored: on failure both sizes stay 0, which DisplayModesFor takes as no
    // known screen.
    ReadScreenSize(&width, &height);
    return DisplayModesFor(width, height);
}

bool HasDisplayMode(const std::vector<DisplayMode>& modes, int32_t width, int32_t height, int32_t bits)
{
    return std::any_of(modes.begin(), modes.end(),
                       [&](const DisplayMode& m) { return m.width == width && m.height == height && m.bits == bits; });
}
