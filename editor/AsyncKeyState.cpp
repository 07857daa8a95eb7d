/*
 * Keeps two flags per key: Press sets both, the releases clear only the held one, and Poll reports
 * both.
 */
#include "AsyncKeyState.h"

namespace
{
bool Valid(int key)
{
    return key >= 0 && key < AsyncKeyState::kKeyCount;
}
} // namespace

void AsyncKeyState::Press(int key)
{
    if (!Valid(key))
        return;
    down[key] = true;
    // Outlives Release, so a quick tap between polls still reads as 0x0001.
    pressed[key] = true;
}

void AsyncKeyState::Release(int key)
{
    if (Valid(key))
        down[key] = false;
}

void AsyncKeyState::ReleaseAll()
{
    for (bool& key : down)
        key = false;
}

uint16_t AsyncKeyState::Poll(int key)
{
    if (!Valid(key))
        return 0;
    uint16_t state = down[key] ? kDown : 0;
    if (pressed[key])
        state |= kPressedSinceLastPoll;
    pressed[key] = false;
    return state;
}
