/*
 * Puts a text and its display time into the session's HUD or bottom message, cutting text that
 * exceeds the buffer.
 */
#include "game/equipment/HuntMessages.h"

#include "game/hunt/HuntSession.h"

#include <cstdio>

void ShowHudMessage(const char* text, int32_t ms)
{
    std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s", text);
    gHuntSession->hudMessageTime = ms;
}

void ShowBottomMessage(const char* text, int32_t ms)
{
    std::snprintf(gHuntSession->bottomMessage, sizeof gHuntSession->bottomMessage, "%s", text);
    gHuntSession->bottomMessageTime = ms;
}
