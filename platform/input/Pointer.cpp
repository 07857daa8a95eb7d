#include "platform/input/Pointer.h"

#include <SDL.h>

namespace input
{
namespace
{
bool leftPressedSincePoll = false;
} // namespace

void CursorInWindow(SDL_Window* window, int32_t* x, int32_t* y)
{
    // The pointer is asked for now, not as the last event left it.
    int globalX = 0, globalY = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    if (window != nullptr)
        SDL_GetWindowPosition(window, &left, &top);
    *x = globalX - left;
    *y = globalY - top;
}

bool LeftButtonDown()
{
    return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

void NoteLeftButtonPress()
{
    leftPressedSincePoll = true;
}

int32_t PollLeftButton()
{
    const int32_t state = (LeftButtonDown() ? 0x8000 : 0) | (leftPressedSincePoll ? 1 : 0);
    leftPressedSincePoll = false;
    return state;
}
} // namespace input
