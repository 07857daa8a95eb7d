#pragma once

#include <SDL_keycode.h>

#include <cstdint>

namespace input
{
//! The Windows virtual-key code of an SDL key ('A' to 'Z' for letters, '0' to '9' for the
//! digit row, 0x70 on for F1 and so on); 0 for a key that has none.
int32_t VirtualKeyOf(SDL_Keycode key);
//! Whether a Shift key is held, as the keyboard events taken so far leave it.
bool ShiftDown();
} // namespace input
