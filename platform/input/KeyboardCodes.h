#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace input
{
//! Bytes of a keyboard state: one per key code.
constexpr int kKeyboardStateSize = 256;
//! A key's byte in the state while it is down.
constexpr uint8_t kKeyDown = 0x80;

//! The key code of a physical key in the PC scan-code numbering the game polls with (the
//! keys that send an 0xE0 prefix sit at 0x80 above their base code: right Ctrl 0x9D, the
//! arrows 0xC8, 0xCB, 0xCD, 0xD0, keypad Enter 0x9C); 0 for a key without one.
uint8_t KeyCodeOf(SDL_Scancode scancode);

//! Fills the state from SDL's keyboard, kKeyDown for each key held, after taking in the
//! window system's waiting events so that a poll inside a loop sees the keys of now.
void ReadKeyboardState(uint8_t state[kKeyboardStateSize]);

//! The Ctrl, Shift and Alt keys among the modifiers (SDL_Keymod bits) of the key event being
//! handed on, which ReadKeyboardState reports as down until the next call (0 ends it). A
//! chord whose modifier was let go before a slow frame reached its key still reads as the
//! chord, not as the plain key.
void HoldEventModifiers(uint16_t modifiers);
} // namespace input
