#pragma once

#include <cstdint>

//! A message of the game's window, as the window procedure receives it. Keys are Windows
//! virtual-key codes; positions are client pixels.
struct WindowMessage
{
    enum class Type
    {
        KeyDown,
        KeyUp,
        MouseMove,
        ButtonDown,
        ButtonUp,
        DoubleClick,
        Close, //!< the user closes the window
        Quit   //!< ends the frame loop with code
    };

    Type type = Type::MouseMove;
    int32_t key = 0;
    int32_t button = 0; //!< 0 left, 1 right
    int32_t x = 0;
    int32_t y = 0;
    int32_t code = 0; //!< exit code of Quit
};

//! Virtual-key codes the shell itself looks at.
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySpace = 0x20;
constexpr int32_t kKeyUp = 0x26;
constexpr int32_t kKeyDown = 0x28;
constexpr int32_t kKeyF1 = 0x70;
constexpr int32_t kKeyF12 = 0x7B;
