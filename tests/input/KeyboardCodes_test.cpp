/*
 * Checks how SDL keyboard input becomes one-byte key codes and a state array indexed by those
 * codes. One test compares a lookup by physical key with a table and tries values outside SDL's
 * range. The other drives a pair of calls in order: held modifiers are set first, then the state
 * is read into a caller's array. The held set lives in the input module between calls, so the test
 * ends by clearing it.
 */
#include "platform/input/KeyboardCodes.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keys of the main block keep their scan codes; keys sent with the 0xE0 prefix sit 0x80 above.
TEST(KeyboardCodes, PhysicalKeysBecomeTheirScanCodes)
{
    struct Case
    {
        SDL_Scancode scancode;
        uint8_t code;
    };
    // Left and right control, 29 and 157, are 0x1D and 0x9D, so they differ by exactly the 0x80 of
    // the prefix. Keypad 7 (0x47) and Home (0xC7) differ the same way. Keys without a code give 0.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_A, 0x1E},           {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},        {SDL_SCANCODE_RETURN, 0x1C},      {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_RCTRL, 157},        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_LALT, 0x38},        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},   {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},       {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_END, 0xCF},         {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},      {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB},     {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::KeyCodeOf(c.scancode), c.code) << SDL_GetScancodeName(c.scancode);
    // One below and one past SDL's range must also give 0, so both bounds matter.
    EXPECT_EQ(input::KeyCodeOf(static_cast<SDL_Scancode>(-1)), 0);
    EXPECT_EQ(input::KeyCodeOf(SDL_NUM_SCANCODES), 0);
}

// The modifiers a key event came with read as held (no key is down here), each on its own
// side, the lock keys not at all; 0 lets them go.
TEST(KeyboardCodes, TheHeldEventModifiersReadAsDownUntilLetGo)
{
    uint8_t state[input::kKeyboardStateSize];
    // Lists the codes in ascending order, and fails on a byte that is neither kKeyDown nor 0.
    auto down = [&]()
    {
        std::vector<int> codes;
        for (int code = 0; code < input::kKeyboardStateSize; ++code)
            if (state[code] == input::kKeyDown)
                codes.push_back(code);
            else
                EXPECT_EQ(state[code], 0) << code;
        return codes;
    };
    input::HoldEventModifiers(KMOD_LCTRL | KMOD_RSHIFT | KMOD_CAPS | KMOD_NUM);
    input::ReadKeyboardState(state);
    EXPECT_EQ(down(), (std::vector<int>{0x1D, 0x36}));
    // A new set replaces the earlier one: 0x1D and 0x36 must be gone.
    input::HoldEventModifiers(KMOD_RCTRL | KMOD_LSHIFT | KMOD_LALT | KMOD_RALT);
    input::ReadKeyboardState(state);
    EXPECT_EQ(down(), (std::vector<int>{0x2A, 0x38, 0x9D, 0xB8}));
    input::HoldEventModifiers(0);
    input::ReadKeyboardState(state);
    EXPECT_EQ(down(), std::vector<int>{});
}

} // namespace
