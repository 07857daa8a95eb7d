/*
 * Translates SDL key codes to Windows virtual-key codes: contiguous ranges by arithmetic first,
 * then the numpad digits and the remaining keys by table search, with 0 for whatever matches
 * nothing. Shift is asked of SDL's modifier state separately.
 */
#include "platform/input/VirtualKeys.h"

#include <SDL_keyboard.h>

namespace input
{
namespace
{
struct KeyPair
{
    SDL_Keycode key;
    int32_t virtualKey;
};

// Keys whose codes follow no range.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},      {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},       {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},         {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},       {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},      {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},         {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},        {SDLK_DOWN, 0x28},         {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},       {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_MULTIPLY, 0x6A},  {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},        {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// The numpad's digits are not contiguous among SDL's codes.
constexpr SDL_Keycode kNumpad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                     SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
} // namespace

int32_t VirtualKeyOf(SDL_Keycode key)
{
    // SDL numbers the letters without gaps, so the offset carries over: SDLK_c is 2 past SDLK_a
    // and gives 0x43, 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // F5 gives 0x74. SDL numbers F13 and up apart from these, so they fall through to 0.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    // The index in kNumpad is the digit itself, so its order matters: SDLK_KP_7 sits at 7 and
    // gives 0x67.
    for (int digit = 0; digit < 10; ++digit)
        if (key == kNumpad[digit])
            return 0x60 + digit;
    for (const KeyPair& pair : kKeys)
        if (pair.key == key)
            return pair.virtualKey;
    return 0;
}

bool ShiftDown()
{
    // KMOD_SHIFT holds the bits of both Shift keys, so either one counts.
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}
} // namespace input
