#include "FullScreenWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace
{
Display* AsX(void* display)
{
    return static_cast<Display*>(display);
}

// How long the server gets to map or resize the window.
constexpr int kWaitMilliseconds = 3000;

// Asks window managers for no frame or title bar (the Motif hints they all read).
void RemoveDecorations(Display* display, Window window)
{
    struct
    {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

// Keeps window managers from resizing the window away from the mode's size.
void FixSize(Display* display, Window window, int width, int height)
{
    XSizeHints* size = XAllocSizeHints();
    if (!size)
        return;
    size->flags = PPosition | PMinSize | PMaxSize;
    size->x = size->y = 0;
    size->min_width = size->max_width = width;
    size->min_height = size->max_height = height;
    XSetWMNormalHints(display, window, size);
    XFree(size);
}
} // namespace

FullScreenWindow::~FullScreenWindow()
{
    Destroy();
}

bool FullScreenWindow::Fail(const char* what)
{
    error_ = what;
    Destroy();
    return false;
}

template <class Check> bool FullScreenWindow::WaitFor(int type, Check check)
{
    Display* display = AsX(display_);
    XFlush(display);
    for (int waited = 0; waited < kWaitMilliseconds; waited += 5)
    {
        XEvent event;
        while (XCheckTypedWindowEvent(display, window_, type, &event))
            if (check(event))
                return true;
        usleep(5000);
    }
    return false;
}

bool FullScreenWindow::Create(int width, int height)
{
    Destroy();
    error_.clear();
    if (width <= 0 || height <= 0)
        return Fail("The window needs a size");
    // A busy server may drop a new connection; it is worth a second try.
    Display* display = nullptr;
    for (int attempt = 0; attempt < 5 && !display; ++attempt)
    {
        if (attempt > 0)
            usleep(20000);
        display = XOpenDisplay(nullptr);
    }
    if (!display)
        return Fail("Can't open the X display");
    display_ = display;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask;
    window_ = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &attributes);
    if (!window_)
        return Fail("Can't create the full-screen window");
    RemoveDecorations(display, window_);
    FixSize(display, window_, width, height);
    XMapRaised(display, window_);
    if (!WaitFor(MapNotify, [](const XEvent&) { return true; }))
        return Fail("The full-screen window was not shown");
    // Focusing a window that is not viewable is an X error, so look first.
    XWindowAttributes now;
    if (XGetWindowAttributes(display, window_, &now) && now.map_state == IsViewable)
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    XSync(display, False);
    return true;
}

bool FullScreenWindow::Resize(int width, int height)
{
    if (!window_ || width <= 0 || height <= 0)
        return false;
    Display* display = AsX(display_);
    XWindowAttributes now;
    if (XGetWindowAttributes(display, window_, &now) && now.width == width && now.height == height)
        return true; // the server sends no notice for a size that does not change
    FixSize(display, window_, width, height);
    XResizeWindow(display, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    const bool resized = WaitFor(ConfigureNotify, [&](const XEvent& event)
                                 { return event.xconfigure.width == width && event.xconfigure.height == height; });
    XSync(display, False);
    return resized;
}

void FullScreenWindow::Destroy()
{
    if (window_)
        XDestroyWindow(AsX(display_), window_);
    window_ = 0;
    if (display_)
        XCloseDisplay(AsX(display_));
    display_ = nullptr;
}
