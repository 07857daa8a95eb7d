#pragma once

#include <cstdint>

// The hunt's two timed texts, as the tools set them.

//! The HUD message at the top of the screen, for ms milliseconds.
void ShowHudMessage(const char* text, int32_t ms);
//! The small message at the bottom of the screen, for ms milliseconds.
void ShowBottomMessage(const char* text, int32_t ms);
