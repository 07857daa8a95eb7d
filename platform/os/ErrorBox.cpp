/*
 * Writes the error to stderr and flushes it before the box blocks the caller.
 */
#include "platform/os/ErrorBox.h"

#include <SDL.h>

#include <cstdio>

void ShowErrorBox(const char* text)
{
    std::fprintf(stderr, "Error: %s\n", text);
    std::fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
}
