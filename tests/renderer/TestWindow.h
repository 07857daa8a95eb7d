#pragma once

#include <cstdint>
#include <vector>

// A plain X11 window on the test display that a driver can be started on, and
// that reads back what was presented into it.
class TestWindow
{
public:
    TestWindow(int width, int height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool IsOpen() const { return window_ != 0; }
    unsigned long GetHandle() const { return window_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // Changes the window's size and waits until the server has done it.
    void Resize(int width, int height);

    // The window's pixels as 0x00RRGGBB words, rows top to bottom.
    std::vector<uint32_t> ReadPixels() const;

    // A new connection to the test display (a Display*), or null.
    static void* OpenDisplay();

    // The id of a window that was made on the test display and destroyed again; 0 when
    // the display could not be opened.
    static unsigned long GoneWindow();

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    int width_;
    int height_;
};
