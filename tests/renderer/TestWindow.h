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

    // The window's pixels as 0x00RRGGBB words, rows top to bottom.
    std::vector<uint32_t> ReadPixels() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    int width_;
    int height_;
};
