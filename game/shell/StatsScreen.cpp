/*
 * Shows the current hunter's career figures, penalties and best trophies on a background centred
 * on the screen. Enter loads the pictures and makes the buttons and one label for each best
 * trophy; Draw reads the figures from the career record every time, while the labels stay as Enter
 * made them. Clicks change scroll and selected, and PlaceRows carries both over to the labels, so
 * it has to follow any change to either. Leave takes down what Enter built and ends the pause that
 * Enter put on a running hunt.
 */
#include "game/shell/StatsScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/TextLabel.h"
#include "game/shell/TrophyText.h"
#include "render/qSprite.h"

#include <algorithm>
#include <string>

StatsScreen* gStatsScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/Stats/";
constexpr int32_t kRowX = 328, kRowTop = 110, kRowStep = 21;
// Relative to the background's corner. The slider's top runs from 123 down to 168, which is 123
// plus the travel of 45, so the last two values have to change together.
constexpr int32_t kSliderX = 592, kSliderTop = 123, kSliderTravel = 45, kSliderBottom = 168;
constexpr float kRowHighlight[3] = {1.0f, 1.0f, 0.278f};
//! The driver's alpha blend.
constexpr int32_t kAlphaBlendPreset = 13;

const char* SpeciesName(int32_t id)
{
    // An id with no species record still gets a readable row.
    const SpeciesInfo* species = gHuntSession->FindSpecies(id);
    return species != nullptr ? species->name : "Unknown";
}

//! The number of best trophies the record holds, within its room.
int32_t BestTrophyCount(const CareerRecord& career)
{
    // The count comes from the career record, so it is held to the size of bestTrophies before
    // anything indexes by it.
    return std::clamp(career.bestTrophyCount, 0, CareerRecord::kTrophies);
}
} // namespace

StatsScreen::StatsScreen()
{
    click = 1;
}

StatsScreen::~StatsScreen()
{
    Unload();
}

void StatsScreen::Load() {}

void StatsScreen::Unload()
{
    // The pictures are null until the first Enter, and the destructor comes through here too.
    if (background != nullptr)
        gGameApp->FreeImage(&background);
    if (scrollBackground != nullptr)
        gGameApp->FreeImage(&scrollBackground);
}

int32_t StatsScreen::Enter()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    app.LoadImage("GameData/Menus/Stats/PlayerStatsBG.tga", &background);
    app.LoadImage("GameData/Menus/Stats/ScrollBG.tga", &scrollBackground);
    // Halved with its sign: a picture larger than the screen stays centred on it.
    offsetX = (device->GetScreenWidth() - background->GetWidth()) / 2;
    // A screen 768 high with a picture 600 high gives 84; a screen 480 high gives -60, and the
    // picture is cut equally at both ends.
    offsetY = (device->GetScreenHeight() - background->GetHeight()) / 2;
    slider = new qSprite;
    slider->Load(device, "GameData/Menus/Stats/ScrollSlider.tga");
    slider->material.SetBlendPreset(kAlphaBlendPreset);
    // Widgets and pictures are placed in screen coordinates, so the corner is added to each
    // position by hand.
    scrollUpButton = AddMenuButton(offsetX + 594, offsetY + 93, kFolder, "ScrollUp");
    scrollDownButton = AddMenuButton(offsetX + 594, offsetY + 200, kFolder, "ScrollDown");
    backButton = AddMenuButton(offsetX + 548, offsetY + 435, kFolder, "Back");

    const CareerRecord& career = gHuntSession->career;
    const int32_t count = BestTrophyCount(career);
    trophyLabels.clear();
    // Label i belongs to bestTrophies[i]. Draw and MouseUp use the label's index as the record's
    // index, so no entry may be skipped here.
    for (int32_t i = 0; i < count; ++i)
    {
        TextLabel* label = app.AddText(offsetX + kRowX, offsetY + kRowTop + kRowStep * i, "%s",
                                       SpeciesName(career.bestTrophies[i].species));
        std::copy(std::begin(kRowHighlight), std::end(kRowHighlight), label->highlightColor);
        label->hoverHighlight = 1;
        trophyLabels.push_back(label);
    }
    if (count <= kVisibleRows)
        scrollUpButton->visible = scrollDownButton->visible = 0;
    scroll = 0;
    selected = 0;
    // The labels were made at consecutive rows, also past the fifth; this hides those out of view
    // and marks the first one.
    PlaceRows();

    // The hunt waits while its hunter looks at the statistics; the hunter's control mode and
    // backpack are the hunter's to keep and give back.
    inHunt = gHuntSession->areaLoaded;
    if (inHunt)
    {
        // Leave ends the pause but does not take a tool up again.
        gHuntSession->SetActiveTool(nullptr);
        gHuntSession->huntPaused = 1;
    }
    return 0;
}

int32_t StatsScreen::Leave()
{
    GameApp& app = *gGameApp;
    app.FreeImage(&background);
    app.FreeImage(&scrollBackground);
    delete slider;
    slider = nullptr;
    // The widgets have to go before the vector is cleared, since it holds the pointers to them.
    for (TextLabel*& label : trophyLabels)
        RemoveWidgetIn(label);
    trophyLabels.clear();
    for (ImageButton** button : {&scrollUpButton, &scrollDownButton, &backButton})
        RemoveWidgetIn(*button);
    // Only a pause that Enter set is lifted; opened from outside a hunt, the screen leaves
    // huntPaused alone.
    if (inHunt)
        gHuntSession->huntPaused = 0;
    inHunt = 0;
    // Forgotten at each exit, so an opener that sets nothing gets the main menu and not the screen
    // of an earlier visit.
    returnScreen = nullptr;
    return 0;
}

void StatsScreen::PlaceRows()
{
    for (size_t i = 0; i < trophyLabels.size(); ++i)
    {
        // The row is relative to the first one in view: with scroll 2, label 2 lands on row 0 and
        // label 6 on row 4, while labels 1 and 7 get rows -1 and 5 and are hidden.
        const int32_t row = static_cast<int32_t>(i) - scroll;
        trophyLabels[i]->visible = row >= 0 && row < kVisibleRows ? 1 : 0;
        trophyLabels[i]->y = offsetY + kRowTop + kRowStep * row;
        trophyLabels[i]->highlighted = static_cast<int32_t>(i) == selected ? 1 : 0;
    }
}

void StatsScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    qBitmap* backBuffer = device->GetBackBuffer();
    const CareerRecord& career = gHuntSession->career;
    const int32_t count = static_cast<int32_t>(trophyLabels.size());
    const int32_t x = offsetX, y = offsetY;
    background->Blit(x, y, backBuffer);
    // More labels than rows also means that the divisor below is at least 1. With 9 labels and
    // scroll 2 the share is 2 / 4, 45 times that is cut to 22, and the slider sits at 145.
    if (count > kVisibleRows)
    {
        scrollBackground->Blit(x + 594, y + 87, backBuffer);
        slider->x = x + kSliderX;
        slider->y = y + std::min(kSliderTop + TruncateToInt(static_cast<float>(scroll) /
                                                            static_cast<float>(count - kVisibleRows) * kSliderTravel),
                                 kSliderBottom);
        slider->Draw(device);
    }

    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    font->red = font->green = font->blue = 1.0f;
    font->PrintF(device, x + 85, y + 100, "%s", career.hunterName);
    font->DrawText(device, x + 85, y + 130, 1.0f, "Shots Fired:");
    font->PrintF(device, x + 235, y + 130, "%d", career.shotsFired);
    font->DrawText(device, x + 85, y + 160, 1.0f, "Hit Percentage:");
    font->DrawText(device, x + 235, y + 160, 1.0f, HitPercentageText(career.shotsFired, career.shotsHit).c_str());
    font->DrawText(device, x + 85, y + 190, 1.0f, "Clean Kills:");
    font->PrintF(device, x + 235, y + 190, "%d", career.cleanKills);

    // With no trophies count is 0, so selected, which is then 0 as well, reads no record.
    if (selected >= 0 && selected < count)
    {
        const TrophyRecord& trophy = career.bestTrophies[selected];
        font->DrawText(device, x + 328, y + 260, 0.7f, TrophyText(trophy, SpeciesName(trophy.species)).c_str());
    }
    auto centred = [&](int32_t centre, int32_t top, const char* text)
    { font->DrawText(device, x + centre - font->GetTextWidth(text) / 2, y + top, 1.0f, text); };
    centred(457, 92, "All-time best trophies (by type)");
    centred(457, 239, "Trophy Information");
    centred(186, 240, "Penalty Breakdown");

    BitmapFont* small = app.fonts[GameApp::kSmallFont];
    const struct
    {
        const char* text;
        int32_t top;
        int32_t count;
    } penalties[] = {
        {"No tag for trophy:", 265, career.lifetimePenaltyCounts[0]},
        {"Firing on protected species:", 280, career.lifetimePenaltyCounts[1]},
        {"Hunting out of season:", 295, career.lifetimePenaltyCounts[2]},
        {"Firing after dusk:", 310, career.lifetimePenaltyCounts[3]},
        {"Leaving unclaimed animals:", 325, career.lifetimePenaltyCounts[4]},
    };
    device->SetOverlayState(false);
    for (const auto& penalty : penalties)
    {
        small->DrawText(device, x + 68, y + penalty.top, 0.5f, penalty.text);
        small->PrintScaledF(device, x + 218, y + penalty.top, 0.5f, "%d", penalty.count);
    }
    // The small font is shared through the app, so its colour is put back after the white player
    // line. The penalty rows above are drawn in the colour the font already had.
    const float saved[3] = {small->red, small->green, small->blue};
    small->red = small->green = small->blue = 1.0f;
    small->PrintScaledF(device, x + 104, y + 384, 0.6f, "Player: %s", career.hunterName);
    small->red = saved[0];
    small->green = saved[1];
    small->blue = saved[2];
    device->SetOverlayState(true);
}

void StatsScreen::GoBack()
{
    // The target is read before SetScreen runs, so it does not matter that Leave clears
    // returnScreen.
    gGameApp->SetScreen(returnScreen != nullptr ? returnScreen : gMainMenuScreen);
}

void StatsScreen::MouseUp(int32_t, int32_t px, int32_t py)
{
    Widget* hit = gGameApp->WidgetAt(px, py);
    if (hit == nullptr)
        return;
    const int32_t count = static_cast<int32_t>(trophyLabels.size());
    if (hit == backButton)
    {
        GoBack();
        return;
    }
    // Scrolling stops at count - kVisibleRows: 8 labels allow 0 to 3. With 3 labels that limit is
    // -2, and the outer max brings it back to 0. The selection stays on its trophy even when that
    // scrolls out of view.
    if (hit == scrollUpButton)
        scroll = std::max(scroll - 1, 0);
    else if (hit == scrollDownButton)
        scroll = std::max(std::min(scroll + 1, count - kVisibleRows), 0);
    else
        for (int32_t i = 0; i < count; ++i)
            if (hit == trophyLabels[i])
                selected = i;
    PlaceRows();
}

void StatsScreen::KeyDown(int32_t key)
{
    if (key == kKeyEscape)
        GoBack();
}
