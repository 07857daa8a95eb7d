// The hunter's heads-up display: the wind flag, compass, posture buttons, stealth and life,
// quick slots, clock, time-scale picture and the backpack with its texts; the clicks on it;
// and the hunter's models drawn in the terrain's light.
#include "game/hunt/Hunter.h"

#include "driver/VertexFormat.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "driver/qLight.h"
#include "driver/qMaterial.h"
#include "game/equipment/Tool.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/LightMapTint.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/MatrixHelpers.h"
#include "game/platform/qMorph.h"
#include "game/shell/GameApp.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The career area in which DrawHud leaves out the wind flag.
constexpr int32_t kRifleRange = -2;
// The career mode in which the backpack lists mission objectives instead of tags.
constexpr int32_t kMissionMode = 2;
//! Width of the HUD's centre column.
constexpr int32_t kFrameWidth = 640;
//! Height of the bottom bar.
constexpr int32_t kBar = 64;
//! Width of the clock: weekday, AM or PM, and the digits up to +100.
constexpr int32_t kClockWidth = 112;
// From the weekday picture's left edge to the AM or PM picture.
constexpr int32_t kAmPmOffset = 48;
// Twelve pack slots in four columns make three rows. DrawBackpack and HudClick both work from
// these sizes, so an icon and its click area stay together.
constexpr int32_t kPackIconColumns = 4, kPackCellWidth = 56, kPackCellHeight = 55;
constexpr int32_t kLine = 11;
constexpr float kTextScale = 0.5f;
constexpr ARGB kNeedleColour = 0xFFB20000;
//! Rows of the posture strips: crouch, run, and the third.
constexpr int32_t kPostureRows[4] = {0, 20, 38, 64};
// Two triangles sharing the corners 0 and 2. The four vertices must therefore go round the outline
// in order, as the needle's and the life bar's do.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A missing picture counts as 0 wide, so places worked out from it stay defined and its click area
// is empty.
int32_t Width(qBitmap* picture)
{
    return picture ? picture->GetWidth() : 0;
}

int32_t Height(qBitmap* picture)
{
    return picture ? picture->GetHeight() : 0;
}

int32_t SpriteWidth(const qSprite* sprite)
{
    return sprite && sprite->material.texture ? sprite->material.texture->GetWidth() : 0;
}

int32_t SpriteHeight(const qSprite* sprite)
{
    return sprite && sprite->material.texture ? sprite->material.texture->GetHeight() : 0;
}

// The left and top edges belong to the area, the right and bottom ones don't, so neighbouring
// cells never share a pixel and a width or height of 0 is never hit.
bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return x >= left && x < left + width && y >= top && y < top + height;
}

//! The second font of the application, where the HUD writes its texts.
BitmapFont* HudFont()
{
    return gGameApp->fonts[GameApp::kSmallFont];
}

//! The text with its right edge at x.
void DrawRightAligned(qDevice* device, BitmapFont* font, int32_t x, int32_t y, const char* text)
{
    // The font measures at full size, so the width is scaled like the text before it is taken off
    // x. Fractions are cut: 101 becomes 50.
    const int32_t width = static_cast<int32_t>(static_cast<float>(font->GetTextWidth(text)) * kTextScale);
    font->DrawText(device, x - width, y, kTextScale, text);
}

} // namespace

int32_t Hunter::ClockHour(int32_t hourCount)
{
    // A count of 0 shows 1, 11 shows 12, 12 shows 1 again and 23 shows 12.
    return (hourCount % 24) % 12 + 1;
}

bool Hunter::ClockIsPm(int32_t hourCount)
{
    // The clock shows the hour count + 1 (1..24); hours 12 to 23 of that are afternoon.
    const int32_t shown = hourCount % 24 + 1;
    // Together with ClockHour, a count of 11 reads 12 PM and a count of 23 reads 12 AM, because 24
    // falls outside the range.
    return shown >= 12 && shown <= 23;
}

bool Hunter::SampleLight(qDevice* device)
{
    LightMapTint tint;
    // The light is taken 2 units above the hunter's centre. The tint stays on the device for the
    // models below until Restore, so a return added in between would leave it on.
    tint.Apply(device, qTerrainPatch::terrain, position + Vector3(0.0f, 2.0f, 0.0f));
    // View mode 0 shows neither the body nor its shadow. The shelter and the vehicle are drawn in
    // all view modes.
    if (viewMode != 0 && loaded)
    {
        if (blobShadow)
            blobShadow->RenderOnGround(device);
        if (bodyModel)
            bodyModel->Render(device);
    }
    // The held weapon draws itself as the active tool, after the scene, in its own depth range.
    for (qVisual* visual : {shelter, vehicle})
        if (visual)
            visual->Render(device);
    tint.Restore(device);
    return true;
}

// On a screen 1024 wide the frame's left is 192 and the weekday stands at 192 + 640 - 112 = 720.
// An open backpack moves it left by the width of the tags panel. DrawClock and HudClick both ask
// here, so the click area follows the picture.
void Hunter::WeekdayPlace(int32_t frameLeft, int32_t* x, int32_t* y) const
{
    *x = frameLeft + kFrameWidth - kClockWidth - (backpackOpen ? SpriteWidth(tagsPanel) : 0);
    *y = gGameApp->device->GetScreenHeight() - kBar - Height(weekdayPictures[0]);
}

// The panel stands on the bottom bar, its bottom edge at the bar's top. It reads the hunt session
// without a check, so callers make sure there is one.
void Hunter::PackPlace(int32_t frameLeft, int32_t* x, int32_t* y) const
{
    *x = frameLeft;
    *y = gGameApp->device->GetScreenHeight() - kBar - SpriteHeight(gHuntSession->packPicture);
}

void Hunter::DrawHud(qDevice* device)
{
    // The parts drawn below use the session without testing it again, so they rely on this check.
    if (!hudVisible || !gHuntSession)
        return;
    const int32_t area = gHuntSession->career.area;
    // The HUD is a column 640 wide in the middle of the screen, whatever the resolution: a width
    // of 1024 gives a left edge of 192.
    const int32_t frameLeft = device->GetScreenWidth() / 2 - kFrameWidth / 2;
    if (area != kRifleRange)
        DrawWindFlag(device);
    if (area >= 0)
        DrawCompass(device);
    if (controlMode != kLocked && area >= 0)
        DrawPostureButtons(device, frameLeft);
    DrawStealth(device, frameLeft);
    if (controlMode != kLocked)
        DrawQuickSlots(device, frameLeft);
    DrawClock(device, frameLeft);
    DrawTimeScale(device);
    // On screens narrower than 800 the open backpack hides its button.
    if (backpackButton && !(backpackOpen && device->GetScreenWidth() < 800))
        backpackButton->Draw(device);
    if (backpackOpen)
        DrawBackpack(device, frameLeft);
}

void Hunter::DrawWindFlag(qDevice* device)
{
    if (!windFlag || !camera)
        return;
    // The projection is saved here and put back at the end, as the flag is drawn with a flat one
    // of its own.
    float projection[16];
    device->GetProjectionMatrix(projection);
    // Height over width keeps the flag's proportions: 1024 by 768 gives 0.75, so the view spans
    // -0.375 to 0.375 vertically. The lower bound of 1 avoids a division by zero.
    const float aspect =
        static_cast<float>(device->GetScreenHeight()) / static_cast<float>(std::max(1, device->GetScreenWidth()));
    Matrix4 flat;
    // Mirrored in x, as the view's own projection is.
    MakeOrthoMatrix(flat, 0.5f, -0.5f, -0.5f * aspect, 0.5f * aspect, 1.0f, 300.0f);
    device->SetProjectionMatrix(flat.m);
    camera->SetNearClip(0.01f);
    // The nearest tenth of the depth range goes to the flag, which keeps it in front of anything
    // drawn within 0.1 to 1.0. That remaining range is what the device is left with.
    device->SetDepthRange(0.0f, 0.1f);
    windFlag->Render(device);
    device->SetDepthRange(0.1f, 1.0f);
    camera->SetNearClip(1.0f);
    device->SetProjectionMatrix(projection);
}

void Hunter::DrawCompass(qDevice* device)
{
    if (!compass)
        return;
    compass->Draw(device);
    // The needle turns about this point of the compass picture, 31 to the right and 32 down from
    // its corner.
    const float centreX = static_cast<float>(compass->x + 31);
    const float centreY = static_cast<float>(compass->y + 32);
    // Offsets from the turning point: the tip 20 pixels up (screen y grows downwards), the sides 4
    // out and the tail 8 down.
    const float points[4][2] = {{0.0f, -20.0f}, {4.0f, 0.0f}, {0.0f, 8.0f}, {-4.0f, 0.0f}};
    ScreenVertex needle[4];
    const Matrix3& turn = compassOrientation;
    for (int k = 0; k < 4; ++k)
    {
        // The screen's x and y stand for the world's x and z.
        const float x = points[k][0], y = points[k][1];
        // Only the x and z parts of the orientation count, so pitch moves the needle no more than
        // its share in them. With no rotation the tip stands straight above the centre.
        needle[k].x = centreX + x * turn[0] + y * turn[6];
        needle[k].y = centreY + x * turn[2] + y * turn[8];
        needle[k].color = kNeedleColour;
    }
    const VertexFormat format = ScreenVertexFormat();
    // No texture, so the needle shows its vertex colour alone.
    device->SetTexture(nullptr, 0);
    device->DrawIndexed(kTriangleList, needle, 4, &format, kQuadIndices, 6, nullptr);
    // The font keeps its colour between texts, so it is set to white here for the labels that
    // follow.
    if (BitmapFont* font = HudFont())
        font->red = font->green = font->blue = 1.0f;
}

void Hunter::DrawPostureButtons(qDevice* device, int32_t frameLeft)
{
    if (!postureOff || !postureOn)
        return;
    const float width = static_cast<float>(Width(postureOff));
    const float left = static_cast<float>(frameLeft + kFrameWidth) - width;
    const float top = static_cast<float>(device->GetScreenHeight() - kBar);
    // In strip order: crouch, run and the third, which takes the off picture at all times.
    const bool lit[3] = {crouched != 0, running != 0, false};
    for (int strip = 0; strip < 3; ++strip)
    {
        // Each strip reaches to the start of the next: strip 1 begins at row 20 and has 38 - 20 =
        // 18 rows. The last entry of kPostureRows serves only as the end of strip 2.
        const float y = static_cast<float>(kPostureRows[strip]);
        const float rows = static_cast<float>(kPostureRows[strip + 1] - kPostureRows[strip]);
        // Left, top, width and height. The strip is cut from the same rows it is drawn to, so the
        // two pictures must share one layout.
        const float source[4] = {0.0f, y, width, rows};
        const float target[4] = {left, top + y, width, rows};
        (lit[strip] ? postureOn : postureOff)->BlitRect(source, target, device->GetBackBuffer());
    }
}

void Hunter::DrawStealth(qDevice* device, int32_t frameLeft)
{
    // The less the animals can sense, the higher the level: a scent of 15 and a noise of 30 add up
    // to 45, which is level 3. A sum of 80 or more stays at level 1.
    const float visibility = scent + noise;
    int level = 1;
    if (visibility < 20.0f)
        level = 5;
    else if (visibility < 40.0f)
        level = 4;
    else if (visibility < 60.0f)
        level = 3;
    else if (visibility < 80.0f)
        level = 2;
    qSprite* picture = stealthPictures[level - 1];
    if (!picture)
        return;
    picture->x = frameLeft;
    picture->y = device->GetScreenHeight() - kBar;
    picture->Draw(device);
    if (!lifeBarTexture)
        return;
    // The life bar is placed from the stealth picture, so it must come after the picture has its
    // position, and it is missing when the picture is.
    const float left = static_cast<float>(picture->x + 14), right = static_cast<float>(picture->x + 17);
    const float bottom = static_cast<float>(picture->y + 45);
    // The bottom is fixed and the top sinks with life: 100 gives a bar 33 pixels high, 50 about
    // 16.
    const float top = bottom - life * 0.33f;
    ScreenVertex bar[4];
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f}, vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k)
    {
        bar[k].x = xs[k];
        bar[k].y = ys[k];
        bar[k].u = us[k];
        bar[k].v = vs[k];
    }
    qMaterial material;
    material.texture = lifeBarTexture;
    const VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kTriangleList, bar, 4, &format, kQuadIndices, 6, &material);
}

void Hunter::DrawQuickSlots(qDevice* device, int32_t frameLeft)
{
    const int32_t y = device->GetScreenHeight() - kBar;
    BitmapFont* font = HudFont();
    char label[8];
    for (int i = 0; i < kQuickSlots; ++i)
    {
        // The first 64 pixels of the frame are left to the stealth picture. Slot 0 starts at
        // frameLeft + 64, which is the same as the width / 2 - 256 HudClick tests.
        const int32_t x = frameLeft + 64 * (i + 1);
        // One sprite serves all slots: it is moved and drawn once for each, also for the empty
        // ones.
        if (slotFrame)
        {
            slotFrame->x = x;
            slotFrame->y = y;
            slotFrame->Draw(device);
        }
        if (!quickSlots[i])
            continue;
        quickSlots[i]->DrawIcon(device, x, y);
        std::snprintf(label, sizeof label, "F%d", i + 1);
        if (font)
            font->DrawText(device, x + 8, y + 6, kTextScale, label);
    }
}

void Hunter::DrawClock(qDevice* device, int32_t frameLeft)
{
    int32_t x = 0, y = 0;
    WeekdayPlace(frameLeft, &x, &y);
    const int32_t hourCount = gHuntSession->hour;
    const int32_t day = gHuntSession->GetDayOfWeek();
    qBitmap* back = device->GetBackBuffer();
    // The day indexes the picture table, so a value outside 0..6 draws no weekday.
    if (day >= 0 && day < 7 && weekdayPictures[day])
        weekdayPictures[day]->Blit(x, y, back);
    if (qBitmap* half = ClockIsPm(hourCount) ? pmPicture : amPicture)
        half->Blit(x + kAmPmOffset, y, back);
    BitmapFont* digits = gGameApp->fonts[GameApp::kDigitalFont];
    if (!digits)
        return;
    char hours[8], minutes[8];
    // Both texts are two characters long, since the loop below takes them apart: hour 7 becomes a
    // space and a 7, minute 7 becomes 07.
    std::snprintf(hours, sizeof hours, "%2d", ClockHour(hourCount));
    std::snprintf(minutes, sizeof minutes, "%.02d", gHuntSession->minute);
    const char colon[2] = ":";
    // Each digit is drawn alone at a fixed place, hours at 71 and 77 and minutes at 90 and 100, so
    // the clock doesn't shift with the widths of its digits.
    for (int k = 0; k < 2; ++k)
    {
        const char one[2] = {hours[k], '\0'};
        digits->DrawText(device, x + 71 + 6 * k, y, kTextScale, one);
        const char minute[2] = {minutes[k], '\0'};
        digits->DrawText(device, x + 90 + 10 * k, y, kTextScale, minute);
    }
    digits->DrawText(device, x + 87, y, kTextScale, colon);
}

void Hunter::DrawTimeScale(qDevice* device)
{
    if (clockIndicatorTimer <= 0)
        return;
    // The time runs down only here, so a hidden HUD also stops it.
    clockIndicatorTimer -= device->GetFrameTime();
    // A scale of 1 has its own picture; all other values show the four-times one.
    qSprite* picture = gHuntSession->timeScale == 1 ? oneTimesPicture : fourTimesPicture;
    if (!picture)
        return;
    // The picture thins out with the time left: 3000 ms would give 0.999 and is held at 0.99, 1500
    // ms gives about 0.5.
    picture->alpha = std::min(static_cast<float>(clockIndicatorTimer) * 0.000333f, 0.99f);
    picture->Draw(device);
}

void Hunter::DrawBackpack(qDevice* device, int32_t frameLeft)
{
    int32_t packX = 0, packY = 0;
    PackPlace(frameLeft, &packX, &packY);
    if (qSprite* panel = gHuntSession->packPicture)
    {
        panel->x = packX;
        panel->y = packY;
        panel->Draw(device);
    }
    if (tagsPanel && gHuntSession->career.area >= 0)
        tagsPanel->Draw(device);
    // Slot 5 is column 1 of row 1, so its icon stands at 15 + 56 = 71 and 60 + 55 = 115 from the
    // panel's corner. HudClick repeats this sum and must change with it.
    for (int i = 0; i < kPackSlots; ++i)
        if (pack[i])
            pack[i]->DrawIcon(device, packX + 15 + kPackCellWidth * (i % kPackIconColumns),
                              packY + 60 + kPackCellHeight * (i / kPackIconColumns));
    DrawPackTexts(device);
}

void Hunter::DrawPackTexts(qDevice* device)
{
    BitmapFont* font = HudFont();
    if (!font || !tagsPanel)
        return;
    HuntSession& hunt = *gHuntSession;
    const CareerRecord& career = hunt.career;
    // The season indexes the career's tables below, so it is held within them.
    const int32_t season = std::clamp(career.season, 0, CareerRecord::kSeasons - 1);
    // The colour is set on the shared HUD font and put back to white at the end, or later texts
    // would take it over.
    font->red = 0.96f;
    font->green = 1.0f;
    font->blue = 0.62f;
    const int32_t labelX = tagsPanel->x + 30, valueX = tagsPanel->x + 225;
    int32_t y = tagsPanel->y + 147;
    char text[64];
    // Writes one row and moves y, captured by reference, down for the next. A null value makes the
    // row a heading.
    auto line = [&](const char* label, const char* value)
    {
        font->DrawText(device, labelX, y, kTextScale, label);
        if (value)
            DrawRightAligned(device, font, valueX, y, value);
        y += kLine;
    };
    // Two kills for three tags give "2/3"; from the third kill on, the done format is used. The
    // result lies in the shared text buffer and lasts only until the next call, so it has to be
    // drawn first.
    auto tally = [&](int32_t kills, int32_t tags, const char* done)
    {
        std::snprintf(text, sizeof text, kills >= tags ? done : "%d/%d", kills, tags);
        return text;
    };
    // Separate from the tally's buffer, because a row needs its label and its value at the same
    // time.
    char label[320];
    if (career.mode == kMissionMode)
    {
        line("Mission Objectives:", nullptr);
        for (int32_t id = 0; id < CareerRecord::kSpecies; ++id)
        {
            const int32_t tags = career.tagsOwned[season][id];
            // A species the hunt does not know has no name to show, so its row is left out.
            const SpeciesInfo* species = hunt.FindSpecies(id);
            if (tags <= 0 || !species)
                continue;
            std::snprintf(label, sizeof label, "%s:", species->name);
            line(label, tally(career.kills[season][id], tags, "(done)  %d/%d"));
        }
        if (career.missionVarmints > 0)
        {
            int32_t varmints = 0, other = 0;
            hunt.CountVarmints(season, &varmints, &other);
            line("Varmints:", tally(varmints, career.missionVarmints, "(done)  %d/%d"));
        }
    }
    else if (career.area >= 0)
    {
        // The heading waits for the first species with tags, so it never stands alone.
        bool header = false;
        for (qListNode<SpeciesInfo>* node = hunt.species.head; node; node = node->next)
        {
            const SpeciesInfo& species = *node->item;
            // The index must lie within the career's tables before it is used below. Entries whose
            // id differs from their index are passed over, as is the rival.
            if (species.id != species.index || species.index == kRivalIndex || species.index < 0 ||
                species.index >= CareerRecord::kSpecies)
                continue;
            const int32_t tags = career.tagsOwned[season][species.index];
            if (tags <= 0)
                continue;
            if (!header)
            {
                line("Tags:", nullptr);
                header = true;
            }
            std::snprintf(label, sizeof label, "%s:", species.name);
            line(label, tally(career.kills[season][species.index], tags, "(done) %d/%d"));
        }
    }
    y += 4;
    // This plain count is drawn in all modes, below a mission's own row that measures it against
    // the goal.
    int32_t varmints = 0, other = 0;
    hunt.CountVarmints(season, &varmints, &other);
    std::snprintf(label, sizeof label, "%d", varmints);
    line("Varmints:", label);
    // The last row has a fixed place, 240 - 5 = 235 below the panel's top, however many rows came
    // before.
    y = tagsPanel->y + 240 - kLine / 2;
    std::snprintf(label, sizeof label, "Cash: $%d", career.cash);
    font->DrawText(device, labelX, y, kTextScale, label);
    std::snprintf(label, sizeof label, "Penalties/Max: %d/%d", career.penaltyPoints, 10);
    DrawRightAligned(device, font, valueX, y, label);
    font->red = font->green = font->blue = 1.0f;
}

// The areas are tried in a fixed order and the first that takes the click ends the search. False
// hands the click back to the caller, also when the HUD is hidden.
bool Hunter::HudClick(int32_t button, int32_t x, int32_t y)
{
    if (!hudVisible || !gHuntSession)
        return false;
    HuntSession& hunt = *gHuntSession;
    qDevice* device = gGameApp->device;
    const int32_t width = device->GetScreenWidth(), height = device->GetScreenHeight();
    const int32_t frameLeft = width / 2 - kFrameWidth / 2;

    if (!backpackOpen && backpackButton &&
        Inside(x, y, backpackButton->x, backpackButton->y, SpriteWidth(backpackButton), SpriteHeight(backpackButton)))
    {
        backpackOpen = 1;
        return true;
    }
    int32_t packX = 0, packY = 0;
    PackPlace(frameLeft, &packX, &packY);
    // The top 64 rows of the open panel close it. The icon cells start at row 60, so in the four
    // shared rows this test wins by coming first.
    if (backpackOpen && Inside(x, y, packX, packY, SpriteWidth(hunt.packPicture), 64))
    {
        backpackOpen = 0;
        return true;
    }
    int32_t dayX = 0, dayY = 0;
    WeekdayPlace(frameLeft, &dayX, &dayY);
    // Fast time belongs to the hunting areas; the ranges and the lodge keep the clock.
    if (hunt.career.area >= -1 && Inside(x, y, dayX, dayY, Width(weekdayPictures[0]), Height(weekdayPictures[0])))
    {
        hunt.timeScale = hunt.timeScale == 1 ? 4 : 1;
        // Starts the 3000 ms for which DrawTimeScale shows the new scale.
        clockIndicatorTimer = 3000;
        return true;
    }
    if (y >= height - kBar)
    {
        // An empty slot doesn't take the click, so the search goes on past it.
        for (int i = 0; i < kQuickSlots; ++i)
            if (quickSlots[i] && x >= width / 2 - 256 + 64 * i && x < width / 2 - 192 + 64 * i)
            {
                hunt.SetActiveTool(quickSlots[i]);
                return true;
            }
        const int32_t postureLeft = frameLeft + kFrameWidth - Width(postureOff);
        if (postureOff && x >= postureLeft && x < frameLeft + kFrameWidth)
        {
            // Counted from the bar's top with the rows the buttons are drawn by: row 25 lies
            // between 20 and 38 and toggles running. From row 38 on the click is taken but changes
            // nothing.
            const int32_t row = y - (height - kBar);
            if (row < kPostureRows[1])
                ToggleCrouch();
            else if (row < kPostureRows[2])
                ToggleRun();
            return true;
        }
    }
    if (backpackOpen)
        for (int i = 0; i < kPackSlots; ++i)
        {
            const int32_t left = packX + 15 + kPackCellWidth * (i % kPackIconColumns);
            const int32_t top = packY + 60 + kPackCellHeight * (i / kPackIconColumns);
            if (!Inside(x, y, left, top, kPackCellWidth, kPackCellHeight))
                continue;
            // The cells don't overlap, so no other one can match, and a click on an empty cell is
            // passed on.
            if (!pack[i])
                return false;
            // Button 1 on an item is used up without effect. Other buttons make the item the
            // active tool and close the backpack.
            if (button != 1)
            {
                hunt.SetActiveTool(pack[i]);
                backpackOpen = 0;
            }
            return true;
        }
    return false;
}
