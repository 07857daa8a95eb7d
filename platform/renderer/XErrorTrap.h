#pragma once

// Holds the X errors of one display connection while it lives, so that a request naming a
// window that is gone fails where it is made instead of ending the process through Xlib's
// default handler. The handler is process-wide: errors of other connections go on to the
// handler that was installed before, which is put back when the trap goes.
class XErrorTrap
{
public:
    explicit XErrorTrap(void* display); // Display*
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has answered every request so far; whether any failed.
    bool Caught();

private:
    friend struct XErrorTrapAccess;

    void* display_;
    XErrorTrap* outer_;
    bool caught_ = false;
};
