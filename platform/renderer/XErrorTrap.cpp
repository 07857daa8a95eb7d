#include "XErrorTrap.h"

#include <X11/Xlib.h>

namespace
{
using Handler = int (*)(Display*, XErrorEvent*);

// The innermost trap and the handler that was there before the outermost one.
XErrorTrap* innermost = nullptr;
Handler previous = nullptr;
} // namespace

// Defined here so that it can reach the traps' fields.
struct XErrorTrapAccess
{
    static int Handle(Display* display, XErrorEvent* event)
    {
        for (XErrorTrap* trap = innermost; trap; trap = trap->outer_)
            if (trap->display_ == display)
            {
                trap->caught_ = true;
                return 0;
            }
        return previous ? previous(display, event) : 0;
    }
};

XErrorTrap::XErrorTrap(void* display) : display_(display), outer_(innermost)
{
    // Requests sent before belong to whoever sent them.
    XSync(static_cast<Display*>(display_), False);
    if (!outer_)
        previous = XSetErrorHandler(&XErrorTrapAccess::Handle);
    innermost = this;
}

XErrorTrap::~XErrorTrap()
{
    XSync(static_cast<Display*>(display_), False);
    innermost = outer_;
    if (!outer_)
    {
        XSetErrorHandler(previous);
        previous = nullptr;
    }
}

bool XErrorTrap::Caught()
{
    XSync(static_cast<Display*>(display_), False);
    return caught_;
}
