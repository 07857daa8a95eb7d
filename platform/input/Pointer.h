#pragma once

#include <cstdint>

struct SDL_Window;

namespace input
{
//! The pointer now, in client pixels of the window (outside the window too).
void CursorInWindow(SDL_Window* window, int32_t* x, int32_t* y);
//! Whether the left mouse button is down now.
bool LeftButtonDown();
//! Notes a press of the left button (the window's button-down event) for PollLeftButton.
void NoteLeftButtonPress();
//! The left button as an asynchronous key poll answers it: bit 0x8000 while it is down,
//! bit 1 when it was pressed since the previous poll. Each poll clears the pressed bit, so
//! a caller can read a click away before anyone else sees it.
int32_t PollLeftButton();
} // namespace input
