/*
 * Opens an X11 window for a driver to present into and reads its pixels back. Each TestWindow owns
 * its own connection, and the constructor returns only once the window is mapped. If the display
 * cannot be opened, window_ stays 0 and ReadPixels returns an empty vector.
 */
#include "TestWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace
{
// The header holds the connection as void*, which keeps Xlib's macros away from the files that
// include it.
Display* AsX(void* display)
{
    return static_cast<Display*>(display);
}
} // namespace

TestWindow::TestWindow(int width, int height) : width_(width), height_(height)
{
    Display* display = AsX(OpenDisplay());
    if (!display)
        return;
    display_ = display;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // no window manager may move or decorate it
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask | ExposureMask;
    // Tests run side by side on one display with their windows on top of each other; the
    // server keeps each window's pixels where another covers it, so reading back sees its own frame.
    attributes.backing_store = Always;
    window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWEventMask | CWBackingStore, &attributes);
    XMapRaised(display, window_);
    XEvent event;
    // Mapping is only a request, so wait for the server's notice before anything is drawn or read.
    // StructureNotifyMask above is what delivers it; without it this loop would not end.
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    XSync(display, False);
}

TestWindow::~TestWindow()
{
    if (window_)
        XDestroyWindow(AsX(display_), window_);
    if (display_)
        XCloseDisplay(AsX(display_));
}

std::vector<uint32_t> TestWindow::ReadPixels() const
{
    std::vector<uint32_t> pixels;
    if (!window_)
        return pixels;
    XImage* image = XGetImage(AsX(display_), window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // XGetPixel allows for the image's byte order and row padding. The mask drops the top byte, so
    // 0xFFFF0000 reads as 0x00FF0000.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixels;
}

void* TestWindow::OpenDisplay()
{
    // Shared test displays sometimes drop a new connection; try again before giving up.
    Display* display = nullptr;
    // Five attempts with 20 ms between them, so a dead display costs at least 80 ms before null
    // comes back.
    for (int attempt = 0; attempt < 5 && !display; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display = XOpenDisplay(nullptr);
    }
    return display;
}

unsigned long TestWindow::GoneWindow()
{
    Display* display = AsX(OpenDisplay());
    if (!display)
        return 0;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, window);
    // Makes the server carry out the destruction before the id is handed out as gone.
    XSync(display, False);
    XCloseDisplay(display);
    return window;
}

void TestWindow::Resize(int width, int height)
{
    if (!display_)
        return;
    XResizeWindow(AsX(display_), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(AsX(display_), False);
    // ReadPixels asks for this area, and the server rejects one larger than the window, so the
    // size follows the finished resize.
    width_ = width;
    height_ = height;
}
