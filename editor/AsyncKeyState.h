#pragma once

#include <cstdint>

//! The editor's polled key state, kept from the key events of its own windows: for each
//! virtual-key code whether the key is down and whether it was pressed since the last
//! poll of that key.
class AsyncKeyState
{
public:
    static constexpr int kKeyCount = 256;
    //! Bits of Poll's answer.
    static constexpr uint16_t kDown = 0x8000;
    static constexpr uint16_t kPressedSinceLastPoll = 0x0001;

    void Press(int key);
    void Release(int key);
    //! Lets go of every key, keeping what was pressed since the last poll (the window
    //! lost the keyboard and will not hear the keys come up).
    void ReleaseAll();
    //! kDown while the key is down, with kPressedSinceLastPoll when it went down since this
    //! key was last polled; polling clears that bit. Codes outside 0..255 read as 0.
    uint16_t Poll(int key);

private:
    bool down[kKeyCount] = {};
    bool pressed[kKeyCount] = {};
};

// Virtual-key codes the editor polls or hears.
namespace vk
{
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kMenu = 0x12; //!< Alt
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;
constexpr int kNext = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kNumpad0 = 0x60; //!< kNumpad0 + n for numpad n
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70; //!< kF1 + n - 1 for Fn, up to F24
} // namespace vk
