#pragma once

#include <string>

// The window the driver makes and owns for a full-screen start: borderless, at the top
// left of the screen, the size of the display mode, raised and given the keyboard focus.
// The program receives its events by selecting them on its own connection (SDL wraps the
// window); this connection selects only structure events, so it never holds the button
// events X lets one client select, and it stays open while the window lives.
class FullScreenWindow
{
public:
    FullScreenWindow() = default;
    ~FullScreenWindow();
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

    // Makes and shows the window; false with GetError() explaining.
    bool Create(int width, int height);
    // Gives the window a new size and waits until the server has applied it.
    bool Resize(int width, int height);
    void Destroy();

    bool IsOpen() const { return window_ != 0; }
    unsigned long GetHandle() const { return window_; }
    const std::string& GetError() const { return error_; }

private:
    bool Fail(const char* what);
    // Waits (a while at most) for an event of the type on the window that passes the check.
    template <class Check> bool WaitFor(int type, Check check);

    void* display_ = nullptr; // Display*
    unsigned long window_ = 0;
    std::string error_;
};
