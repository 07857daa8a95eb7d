/*
 * Runs the list of hunter profiles: Enter turns the stored names into rows, and the mouse and keys
 * select, scroll, open a question box or leave for another screen. PlaceRows must follow a change
 * to rows or scroll, since it alone moves and hides the labels. The hunt session's career record
 * is shared state, and listing overwrites it with each profile read, so GoOn loads the selected
 * one again before it switches screens. While quitBox or deleteBox is set, input goes to that box
 * alone.
 */
#include "game/shell/LodgeScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/HunterProfile.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewHunterScreen.h"
#include "game/shell/StatsScreen.h"
#include "game/shell/TextLabel.h"
#include "platform/os/Folder.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

LodgeScreen* gLodgeScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/Lodge/";
constexpr int32_t kRowX = 95, kRowTop = 145, kRowStep = 26;
//! Names wider than this are drawn smaller.
constexpr int32_t kNameWidth = 195;
// The travel is the distance from top to bottom: 170 + 102 = 272.
constexpr int32_t kSliderX = 297, kSliderTop = 170, kSliderTravel = 102, kSliderBottom = 272;
constexpr int32_t kPortraitX = 359, kPortraitY = 38;
constexpr int32_t kStatBarX = 445, kStatBarY[kHunterStats] = {334, 347, 360};
//! The driver's alpha blend.
constexpr int32_t kAlphaBlendPreset = 13;
constexpr int32_t kQuestionOffsetY = -5;
} // namespace

LodgeScreen::LodgeScreen()
{
    click = 1;
}

LodgeScreen::~LodgeScreen()
{
    Unload();
}

void LodgeScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/Lodge/lodge.tga", &background);
    // With no remembered name, the next Enter selects the first row.
    rememberedName.clear();
}

void LodgeScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
}

bool LodgeScreen::LoadProfile(const char* name)
{
    std::string error;
    CareerRecord& career = gHuntSession->career;
    // A failed read returns before the name, the settings and the challenge hub are touched.
    if (!ReadHunterProfile(name, career, error))
    {
        gGameApp->device->DebugLog("Warning: %s", error.c_str());
        return false;
    }
    // SaveProfile takes its target from this field, so it must name the profile just read.
    std::snprintf(career.hunterName, sizeof career.hunterName, "%s", name);
    gGameApp->settings.currentHunter = std::string(name).substr(0, GameSettings::kHunterMax);
    // Another hunter starts the challenge hub at the first mission.
    gChallengeHubScreen->selectedMission = 0;
    gChallengeHubScreen->areaNumber = 0;
    return true;
}

bool LodgeScreen::SaveProfile(const CareerRecord& record)
{
    std::string error;
    // The target is the name in the session's record, even when the record passed in carries
    // another.
    if (WriteHunterProfile(gHuntSession->career.hunterName, record, error))
        return true;
    std::fprintf(stderr, "Warning: %s\n", error.c_str());
    gGameApp->device->DebugLog("Warning: %s", error.c_str());
    return false;
}

void LodgeScreen::DeleteProfile()
{
    if (selected < 0)
        return;
    TextLabel* label = rows[selected].label;
    std::string error;
    // The label's text finds the file, so this runs before the label is removed. A failure is only
    // logged, and the row goes in either case.
    if (!RemoveFile(FindHunterProfile(label->text), error))
        gGameApp->device->DebugLog("Warning: %s", error.c_str());
    gGameApp->RemoveWidget(label);
    rows.erase(rows.begin() + selected);
    // The old index now means the next row or lies past the end. With -1, continue, statistics and
    // remove do nothing until a row is clicked.
    selected = -1;
    // One row fewer can leave the list scrolled too far: from 9 rows at scroll 2, 8 remain and
    // scroll becomes 1. The inner max keeps the upper limit from going below 0 in a short list.
    scroll = std::clamp(scroll, 0, std::max(0, static_cast<int32_t>(rows.size()) - visibleRows));
    PlaceRows();
}

int32_t LodgeScreen::Enter()
{
    GameApp& app = *gGameApp;
    for (int32_t kind = 0; kind < kHunterKinds; ++kind)
        app.LoadImage((std::string(kFolder) + LodgePortraitName(kind)).c_str(), &portraits[kind]);
    for (int32_t value = 0; value < kStatBars; ++value)
        app.LoadImage((std::string(kFolder) + "statbar" + std::to_string(value) + ".tga").c_str(), &statBars[value]);
    slider = new qSprite;
    slider->Load(app.device, "GameData/Menus/Lodge/slider.tga");
    slider->material.SetBlendPreset(kAlphaBlendPreset);
    app.PlayMusic(0);
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);

    scroll = 0;
    visibleRows = kVisibleRows;
    selected = -1;
    rows.clear();
    const std::vector<std::string> names = ListHunterProfiles();
    for (size_t k = 0; k < names.size(); ++k)
    {
        const std::string& name = names[k];
        Row row;
        // The name is shown as it is, never used as a format.
        row.label = app.AddText(kRowX, kRowTop + kRowStep * static_cast<int32_t>(k), "%s", name.c_str());
        // Row 0 is the fallback; a later name equal to the remembered one, ignoring case, replaces
        // it.
        if (k == 0 || (!rememberedName.empty() && strcasecmp(name.c_str(), rememberedName.c_str()) == 0))
            selected = static_cast<int32_t>(k);
        // Reading each profile leaves the last one in the record until the player acts.
        if (LoadProfile(name.c_str()))
            row.kind = gHuntSession->career.hunterKind;
        // A profile that could not be read is still listed, with its kind left at -1.
        rows.push_back(row);
    }
    if (selected >= 0)
        rows[selected].label->highlighted = 1;
    // Brings the selection in as the last visible row: index 9 gives scroll 3, which shows rows 3
    // to 9.
    if (selected >= visibleRows)
        scroll = selected - (visibleRows - 1);
    PlaceRows();

    scrollUpButton = AddMenuButton(302, 140, kFolder, "suarrow");
    scrollDownButton = AddMenuButton(302, 305, kFolder, "sdarrow");
    createButton = AddMenuButton(66, 341, kFolder, "create");
    removeButton = AddMenuButton(205, 341, kFolder, "rem");
    statsButton = AddMenuButton(325, 435, kFolder, "PlayerStats");
    continueButton = AddMenuButton(455, 435, kFolder, "cont");
    exitButton = AddMenuButton(550, 435, kFolder, "exit");
    quitBox = deleteBox = nullptr;

    // Comes last, so the buttons and box pointers that Leave removes are already set.
    if (rows.empty())
        app.SetScreen(gNewHunterScreen);
    return 0;
}

int32_t LodgeScreen::Leave()
{
    GameApp& app = *gGameApp;
    // Read before the labels are removed below. Without a selection the earlier name stays.
    if (selected >= 0)
        rememberedName = rows[selected].label->text;
    for (qBitmap*& portrait : portraits)
        app.FreeImage(&portrait);
    for (qBitmap*& bar : statBars)
        app.FreeImage(&bar);
    delete slider;
    slider = nullptr;
    for (ImageButton** button :
         {&scrollUpButton, &scrollDownButton, &createButton, &removeButton, &statsButton, &continueButton, &exitButton})
        RemoveWidgetIn(*button);
    for (const Row& row : rows)
        app.RemoveWidget(row.label);
    rows.clear();
    selected = -1;
    RemoveWidgetIn(quitBox);
    RemoveWidgetIn(deleteBox);
    return 0;
}

void LodgeScreen::PlaceRows()
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // With scroll 3, index 3 lands at y 145 and index 9 at 301, while indexes 0 to 2 get
        // negative places and are hidden.
        const int32_t row = static_cast<int32_t>(i) - scroll;
        rows[i].label->visible = row >= 0 && row < visibleRows ? 1 : 0;
        rows[i].label->y = kRowTop + kRowStep * row;
    }
}

void LodgeScreen::ScrollUp()
{
    scroll = std::max(scroll - 1, 0);
    PlaceRows();
}

void LodgeScreen::ScrollDown()
{
    // Ten rows stop at scroll 3. With five rows the inner limit is -2, which the outer max lifts
    // to 0.
    scroll = std::max(std::min(scroll + 1, static_cast<int32_t>(rows.size()) - visibleRows), 0);
    PlaceRows();
}

void LodgeScreen::Select(int32_t index)
{
    // Cleared before the new one is set, so choosing the selected row again leaves it highlighted.
    if (selected >= 0)
        rows[selected].label->highlighted = 0;
    selected = index;
    rows[selected].label->highlighted = 1;
    rememberedName = rows[selected].label->text;
}

void LodgeScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    for (const Row& row : rows)
        row.label->FitWidth(kNameWidth);
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    font->red = font->green = font->blue = 1.0f;
    if (background != nullptr)
        background->Blit(0, 0, device->GetBackBuffer());
    const int32_t count = static_cast<int32_t>(rows.size());
    int32_t sliderY = kSliderTop;
    // This test keeps the divisor at 1 or more. With 10 rows and 7 visible, scroll 1 adds 102 / 3
    // = 34 for y 204, and scroll 3 reaches 272.
    if (count > visibleRows)
        sliderY = kSliderTop +
                  TruncateToInt(static_cast<float>(scroll * kSliderTravel) / static_cast<float>(count - visibleRows));
    slider->x = kSliderX;
    slider->y = std::min(sliderY, kSliderBottom);
    slider->Draw(device);
    if (selected < 0)
        return;
    // A kind that names no hunter (a damaged profile) has no portrait and empty stats.
    const int32_t kind = rows[selected].kind;
    if (kind >= 0 && kind < kHunterKinds && portraits[kind] != nullptr)
        portraits[kind]->Blit(kPortraitX, kPortraitY, device->GetBackBuffer());
    for (int stat = 0; stat < kHunterStats; ++stat)
        if (qBitmap* bar = statBars[HunterStat(kind, stat)]; bar != nullptr)
            bar->Blit(kStatBarX, kStatBarY[stat], device->GetBackBuffer());
}

void LodgeScreen::AskToQuit()
{
    // A set quitBox is what makes KeyDown and MouseUp take the next input as an answer.
    quitBox = gGameApp->AddDialog(-1, -1, "Are you sure you want to\nquit the game?", MessageDialog::kYesNo);
    quitBox->textOffsetY = kQuestionOffsetY;
}

void LodgeScreen::Quit()
{
    gGameApp->StopMusic();
    gGameApp->running = 0;
}

void LodgeScreen::GoOn(Screen* screen)
{
    // The record may still hold the last profile listed instead of the selected one. Callers check
    // first that there is a selection.
    LoadProfile(rows[selected].label->text);
    gGameApp->SetScreen(screen);
}

void LodgeScreen::KeyDown(int32_t key)
{
    // With either box open, Return or Y says yes and any other key closes it as a no.
    const bool yes = key == kKeyReturn || key == 'Y';
    if (quitBox != nullptr)
    {
        RemoveWidgetIn(quitBox);
        if (yes)
            Quit();
        return;
    }
    if (deleteBox != nullptr)
    {
        RemoveWidgetIn(deleteBox);
        if (yes)
            DeleteProfile();
        return;
    }
    if (key == kKeyReturn && selected >= 0)
        GoOn(gMainMenuScreen);
    else if (key == kKeyEscape)
        AskToQuit();
    else if (key == kKeyUp)
        ScrollUp();
    else if (key == kKeyDown)
        ScrollDown();
}

void LodgeScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if (quitBox != nullptr || deleteBox != nullptr)
    {
        // A reference to the member, so the removal below acts on quitBox or deleteBox itself and
        // not on a copy.
        MessageDialog*& box = quitBox != nullptr ? quitBox : deleteBox;
        if (hit != box)
            return;
        // The answer and the kind of box are read while the box still exists.
        const bool yes = box->answer == 1;
        const bool quitting = box == quitBox;
        RemoveWidgetIn(box);
        if (yes && quitting)
            Quit();
        else if (yes)
            DeleteProfile();
        return;
    }
    if (hit == scrollUpButton)
        ScrollUp();
    else if (hit == scrollDownButton)
        ScrollDown();
    else if (hit == createButton)
        app.SetScreen(gNewHunterScreen);
    else if (hit == removeButton && selected >= 0)
    {
        char question[512];
        std::snprintf(question, sizeof question, "Are you sure you want to\ndelete %s?", rows[selected].label->text);
        deleteBox = app.AddDialog(-1, -1, question, MessageDialog::kYesNo);
        deleteBox->textOffsetY = kQuestionOffsetY;
    }
    else if (hit == statsButton && selected >= 0)
    {
        // Loads the profile before the switch, so the statistics are the selected hunter's.
        GoOn(gStatsScreen);
        gStatsScreen->returnScreen = this;
    }
    else if (hit == continueButton && selected >= 0)
        GoOn(gMainMenuScreen);
    else if (hit == exitButton)
        AskToQuit();
    else
        for (size_t i = 0; i < rows.size(); ++i)
            if (hit == rows[i].label)
                Select(static_cast<int32_t>(i));
}
