#pragma once

#include <cstdint>

struct SDL_Window;

namespace input
{
//! The pointer now, in client pixels of the window (outside the window too).
void CursorInWindow(SDL_Window* window, int32_t* x, int32_t* y);
//! Whether the left mouse button is down now.
bool LeftButtonDown();
} // namespace input
