/*
 * Checks the conversion from SDL key symbols, which follow the layout, to Windows virtual key
 * codes. A single table pairs each symbol with its expected code, and 0 stands for a key without
 * one. No state is shared and no order of calls matters.
 */
#include "platform/input/VirtualKeys.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

namespace
{
TEST(VirtualKeys, SdlKeysBecomeTheirWindowsCodes)
{
    struct Case
    {
        SDL_Keycode key;
        int32_t virtualKey;
    };
    // The mapping is not one to one: left and right shift both give 0x10, and Return and keypad
    // Enter both give 13. Letters change case, since SDLK_a is the lower-case character while the
    // expected code is the upper-case 'A'.
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, 0x70},
        {SDLK_F12, 0x7B},
        {SDLK_ESCAPE, 27},
        {SDLK_RETURN, 13},
        {SDLK_KP_ENTER, 13},
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
        {SDLK_SPACE, 0x20},
        {SDLK_LEFT, 0x25},
        {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},
        {SDLK_DELETE, 46},
        {SDLK_INSERT, 45},
        {SDLK_HOME, 0x24},
        {SDLK_END, 0x23},
        {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22},
        {SDLK_LSHIFT, 0x10},
        {SDLK_RSHIFT, 0x10},
        {SDLK_LCTRL, 0x11},
        {SDLK_RCTRL, 0x11},
        {SDLK_LALT, 0x12},
        {SDLK_KP_0, 0x60},
        {SDLK_KP_9, 0x69},
        {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, 0x6D},
        {SDLK_KP_PERIOD, 0x6E},
        {SDLK_KP_DIVIDE, 0x6F},
        {SDLK_COMMA, 0xBC},
        {SDLK_PERIOD, 0xBE},
        {SDLK_MINUS, 0xBD},
        {SDLK_EQUALS, 0xBB},
        {SDLK_SEMICOLON, 0xBA},
        {SDLK_SLASH, 0xBF},
        {SDLK_QUOTE, 0xDE},
        {SDLK_BACKQUOTE, 0xC0},
        {SDLK_PAUSE, 0x13},
        {SDLK_CAPSLOCK, 0x14},
        // Keys the game has no code for.
        {SDLK_F13, 0},
        {SDLK_UNKNOWN, 0},
        {SDLK_MUTE, 0},
    };
    // The key's name goes with a failure, so a wrong row can be told from the others.
    for (const Case& c : cases)
        EXPECT_EQ(input::VirtualKeyOf(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
}
} // namespace
