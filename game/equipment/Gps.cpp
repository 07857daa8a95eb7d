/*
 * Shows a small navigation display and turns clicks on its buttons into a direction to point in.
 * Activate creates the buttons and Deactivate removes them; between the two, MouseUp changes
 * marker and pointMode, and Render reads them afresh to draw the arrow and distance. Handlers
 * return true to let the event go on to the hunt and false when a button used it.
 */
#include "game/equipment/Gps.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "game/equipment/AreaObjects.h"
#include "game/equipment/KeyedPicture.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr float kDigitAdvance = 7.0f;
constexpr float kTextScale = 0.5f;

//! The value as "%.0f", one character at a time from x on, 7 pixels apart; the x after it.
int32_t DrawDigits(qDevice* device, BitmapFont* font, int32_t x, int32_t y, float value)
{
    // Large enough for any finite float, which needs at most 39 digits and a sign.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    // Stepping by a fixed width keeps columns even whatever the glyph widths. "123" from x = 100
    // puts its characters at 100, 107 and 114 and returns 121.
    for (const char* c = text; *c; ++c, x += static_cast<int32_t>(kDigitAdvance))
        font->PrintScaledF(device, x, y, kTextScale, "%c", *c);
    return x;
}
} // namespace

Gps::Gps()
{
    allowsRunning = 1;
    movable = 1;
}

Gps::~Gps()
{
    Gps::Release();
}

void Gps::Load(qDevice* device)
{
    LoadIcon(device, "GameData/Items/GPS/icon.tga");
    if (picture)
        picture->Release();
    // Cleared at once so that a failing load leaves no released pointer behind for Release.
    picture = nullptr;
    std::string error;
    picture = LoadKeyedPicture(device, "GameData/Items/GPS/gps.tga", &error);
    if (!picture)
        throw TeskError("%s", error.c_str());
    // A new load forgets the marker and the truck; a mere reactivation keeps both and resets only
    // pointMode.
    marker = Vector3(0.0f, 0.0f, 0.0f);
    pointMode = 0;
    truck = nullptr;
}

void Gps::Release()
{
    if (picture)
        picture->Release();
    picture = nullptr;
    Tool::Release();
}

int32_t Gps::Right(qDevice* device) const
{
    return device->GetScreenWidth() - (picture ? picture->GetWidth() : 0);
}

bool Gps::Activate()
{
    qDevice* device = gGameApp->device;
    // Buttons are placed relative to the picture's left edge: on a 1024 pixel screen with a
    // picture 200 wide, r is 824 and the place button starts at 841.
    const int32_t r = Right(device);
    placeButton =
        gGameApp->AddButton(r + 17, 41, "GameData/Items/GPS/placeb.tga", "GameData/Items/GPS/placed.tga", nullptr);
    markerButton =
        gGameApp->AddButton(r + 43, 23, "GameData/Items/GPS/locatemb.tga", "GameData/Items/GPS/locatemd.tga", nullptr);
    truckButton =
        gGameApp->AddButton(r + 76, 23, "GameData/Items/GPS/locatetb.tga", "GameData/Items/GPS/locatetd.tga", nullptr);
    closeButton =
        gGameApp->AddButton(r + 104, 41, "GameData/Items/GPS/closeb.tga", "GameData/Items/GPS/closed.tga", nullptr);
    if (Hunter* hunter = gHuntSession->hunter)
        hunter->backpackOpen = 0;
    // Searched again at each activation until one is found.
    if (!truck)
        truck = FindAreaObject("TRUCK");
    pointMode = 0;
    return false;
}

bool Gps::Deactivate()
{
    // At shut-down the application empties its widget list before the hunt lets go of its
    // tools: a button no longer listed is gone already.
    for (ImageButton** button : {&closeButton, &truckButton, &markerButton, &placeButton})
    {
        if (*button && gGameApp->widgets.Find(*button))
            gGameApp->RemoveWidget(*button);
        *button = nullptr;
    }
    return false;
}

bool Gps::MouseDown(int32_t, int32_t, int32_t)
{
    return true;
}

bool Gps::KeyDown(int32_t)
{
    return true;
}

bool Gps::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* widget = gGameApp->WidgetAt(x, y);
    // Must come before the comparisons: a null widget would equal a button pointer that is null.
    if (!widget)
        return true;
    if (widget == placeButton)
    {
        if (gHuntSession->hunter)
            marker = gHuntSession->hunter->position;
        return false;
    }
    if (widget == markerButton)
    {
        // A second press turns the direction off, while a press of the other button switches
        // straight over: the marker button takes 2 to 1 and 1 to 0.
        pointMode = pointMode != 1 ? 1 : 0;
        return false;
    }
    if (widget == truckButton)
    {
        pointMode = pointMode != 2 ? 2 : 0;
        return false;
    }
    if (widget == closeButton)
    {
        gHuntSession->SetActiveTool(nullptr);
        return false;
    }
    return true;
}

bool Gps::Render(qDevice* device)
{
    const int32_t r = Right(device);
    qBitmap* backBuffer = device->GetBackBuffer();
    if (picture)
    {
        const float width = static_cast<float>(picture->GetWidth()), height = static_cast<float>(picture->GetHeight());
        const float source[4] = {0.0f, 0.0f, width, height};
        // Both rectangles are left, top, width and height, not two corners.
        const float destination[4] = {static_cast<float>(r), 0.0f, width, height};
        picture->BlitRect(source, destination, backBuffer);
    }
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    const Hunter* hunter = gHuntSession->hunter;
    // Leaves before the overlay state is switched off, so this path has nothing to restore.
    if (!font || !hunter)
        return true;
    font->red = font->green = font->blue = 0.4f;
    device->SetOverlayState(false);

    const Vector3 at = hunter->position;
    char probe[64];
    std::snprintf(probe, sizeof probe, "%.0f", static_cast<double>(at.x));
    // A number without a minus starts one character later, so that first digits line up: "-45"
    // starts at r + 178 and "45" at r + 185, both with the 4 at r + 185.
    DrawDigits(device, font, r + 178 + (probe[0] == '-' ? 0 : 7), 158, at.x);
    std::snprintf(probe, sizeof probe, "%.0f", static_cast<double>(at.z));
    DrawDigits(device, font, r + 178 + (probe[0] == '-' ? 0 : 7), 143, at.z);

    bool pointing = false;
    Vector3 target;
    // A marker at the origin counts as none.
    if (pointMode == 1 && marker.x == 0.0f && marker.y == 0.0f && marker.z == 0.0f)
    {
        // Written at each render while this mode lasts without a marker, which keeps restarting
        // the message's time.
        std::snprintf(gHuntSession->hudMessage, sizeof gHuntSession->hudMessage, "%s",
                      "You must place\nthe marker first");
        gHuntSession->hudMessageTime = kMarkerMessageMs;
    }
    else if (pointMode == 1)
    {
        target = marker;
        pointing = true;
    }
    else if (pointMode == 2 && truck && truck->instance)
    {
        target = Vector3(truck->instance->x, truck->instance->y, truck->instance->z);
        pointing = true;
    }
    if (pointing)
    {
        const float dx = target.x - at.x, dz = target.z - at.z;
        // Distance over the ground plane, height left out. With dx = 30 and dz = 40 it is 50, the
        // direction is (0.6, 0.8) and the tip lies 4.8 pixels right of and 6.4 above the base. At
        // distance 0 the arrow shrinks to its head.
        const float distance = std::sqrt(dx * dx + dz * dz);
        const float ux = distance != 0.0f ? dx / distance : dx;
        const float uz = distance != 0.0f ? dz / distance : dz;
        const float baseX = static_cast<float>(r + 191), baseY = 181.0f;
        // Screen y grows downward, so z is subtracted to make positive z point up.
        const float tipX = baseX + 8.0f * ux, tipY = baseY - 8.0f * uz;
        backBuffer->DrawLine(baseX, baseY, tipX, tipY, kArrowColor);
        backBuffer->FillRect(static_cast<int32_t>(tipX) - 1, static_cast<int32_t>(tipY) - 1, 3, 3, kArrowColor);
        // The returned x lets the unit follow the last digit, however long the number.
        const int32_t end = DrawDigits(device, font, r + 172, 203, distance);
        font->PrintScaledF(device, end, 203, kTextScale, "%s", "ft");
    }
    device->SetOverlayState(true);
    return true;
}
