/*
 * Lets the player type a name and choose a hunter kind, then writes the new profile. The name has
 * no copy of its own: the key handling edits the text inside nameLabel, Draw measures it for the
 * caret and Create reads it. An open cancelBox or okBox takes the keys and clicks for itself, so a
 * second box cannot open over the first. Create checks the name, saves through the lodge screen
 * and switches to it only when the save succeeded. Enter gets the pictures and widgets that Leave
 * gives back, while the background lives from Load to Unload.
 */
#include "game/shell/NewHunterScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/HunterProfile.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/TextLabel.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

NewHunterScreen* gNewHunterScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/NewHunter/";
constexpr int32_t kNameX = 413, kNameY = 147;
//! Names wider than this are drawn smaller.
constexpr int32_t kNameWidth = 150;
//! The name field ends a name after 32 characters; the typing rule keeps it at 16.
constexpr size_t kFieldLimit = 32;
constexpr int32_t kPortraitX = 138, kPortraitY = 93;
constexpr int32_t kStatBarX = 441, kStatBarY[kHunterStats] = {200, 213, 226};
constexpr int32_t kKindNameCentre = 241, kKindNameY = 378;
constexpr int32_t kQuestionOffsetY = -5;
} // namespace

NewHunterScreen::NewHunterScreen()
{
    click = 1;
}

NewHunterScreen::~NewHunterScreen()
{
    Unload();
}

void NewHunterScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/NewHunter/newhunter.tga", &background);
}

void NewHunterScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
}

int32_t NewHunterScreen::Enter()
{
    GameApp& app = *gGameApp;
    // The joined path is a temporary string that lives until the call returns, so its c_str stays
    // valid for LoadImage.
    for (int32_t k = 0; k < kHunterKinds; ++k)
        app.LoadImage((std::string(kFolder) + NewHunterPortraitName(k)).c_str(), &portraits[k]);
    // The number in the file name is the index in statBars: "statbar0.tga" goes to statBars[0].
    // Draw looks the bar up by the stat's value.
    for (int32_t value = 0; value < kStatBars; ++value)
        app.LoadImage((std::string(kFolder) + "statbar" + std::to_string(value) + ".tga").c_str(), &statBars[value]);
    app.PlayMusic(0);
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    caretOn = 1;
    caretCountdown = kCaretBlink;
    nameLabel = app.AddText(kNameX, kNameY, "%s", "");
    kind = 0;
    kindLeftButton = AddMenuButton(145, 378, kFolder, "slarrow");
    kindRightButton = AddMenuButton(319, 378, kFolder, "srarrow");
    continueButton = AddMenuButton(538, 436, kFolder, "cont");
    cancelButton = AddMenuButton(447, 436, kFolder, "cancel");
    // A box pointer that is not null means an open box to KeyDown and MouseUp, so both must start
    // as null.
    cancelBox = okBox = nullptr;
    return 0;
}

int32_t NewHunterScreen::Leave()
{
    GameApp& app = *gGameApp;
    // Taken by reference, so that FreeImage gets the address of the member and not of a loop copy.
    for (qBitmap*& portrait : portraits)
        app.FreeImage(&portrait);
    for (qBitmap*& bar : statBars)
        app.FreeImage(&bar);
    RemoveWidgetIn(nameLabel);
    for (ImageButton** button : {&kindLeftButton, &kindRightButton, &continueButton, &cancelButton})
        RemoveWidgetIn(*button);
    RemoveWidgetIn(cancelBox);
    RemoveWidgetIn(okBox);
    return 0;
}

void NewHunterScreen::Tell(const char* text)
{
    okBox = gGameApp->AddDialog(-1, -1, text, MessageDialog::kOk);
    okBox->textOffsetY = kQuestionOffsetY;
}

void NewHunterScreen::AskToCancel()
{
    cancelBox =
        gGameApp->AddDialog(-1, -1, "Are you sure you want to\ncancel this hunter creation?", MessageDialog::kYesNo);
    cancelBox->textOffsetY = kQuestionOffsetY;
}

void NewHunterScreen::Create()
{
    // This points into the label's own text. It is good only while the label lives, so nothing may
    // use it after the switch to the lodge.
    const char* name = nameLabel->text;
    // Continue with no name typed is treated like Cancel and asks first.
    if (name[0] == '\0')
    {
        AskToCancel();
        return;
    }
    // Upper and lower case count as the same name: "BOB" is refused when "bob" exists.
    for (const std::string& taken : ListHunterProfiles())
        if (strcasecmp(taken.c_str(), name) == 0)
        {
            Tell("That player name is\nalready in use.");
            return;
        }
    // A new hunter's record is zeros but for what is set here, the vehicles' places included.
    CareerRecord record;
    // The rows of a two-dimensional array lie end to end, so one fill reaches them all. An array
    // of [2][3] floats has 24 bytes, and 24 / 4 gives 6 elements.
    std::fill(&record.atvOrientations[0][0],
              &record.atvOrientations[0][0] + sizeof record.atvOrientations / sizeof(float), 0.0f);
    record.difficulty = 1;
    std::snprintf(record.hunterName, sizeof record.hunterName, "%s", name);
    record.hunterKind = kind;
    CareerRecord& career = gHuntSession->career;
    // The session's career takes over only the name here; its other fields keep their values.
    std::snprintf(career.hunterName, sizeof career.hunterName, "%s", name);
    // A profile that was not written is said so here: going back would show no new hunter.
    if (!gLodgeScreen->SaveProfile(record))
    {
        Tell("The hunter could not\nbe saved.");
        return;
    }
    gGameApp->SetScreen(gLodgeScreen);
}

void NewHunterScreen::Type(char c)
{
    char* name = nameLabel->text;
    const size_t length = std::strlen(name);
    if (length >= kFieldLimit)
        return;
    // With 5 characters typed, the new one goes to index 5 and the terminator to 6. With 16 typed,
    // the index stops at 15, so the last character is replaced and the length stays 16.
    const size_t at = length < static_cast<size_t>(kNameMax - 1) ? length : static_cast<size_t>(kNameMax - 1);
    const bool letter = c >= 'A' && c <= 'Z';
    // Letter keys arrive as capitals and are lowered unless Shift is down: 'B' - 'A' + 'a' is 'b'.
    // Digits and the space are stored as they come.
    name[at] = letter && !gGameApp->ShiftDown() ? static_cast<char>(c - 'A' + 'a') : c;
    name[at + 1] = '\0';
}

void NewHunterScreen::KeyDown(int32_t key)
{
    // Whatever key is pressed closes the question, but only Return or Y also leaves the screen.
    // Escape therefore means no here.
    if (cancelBox != nullptr)
    {
        RemoveWidgetIn(cancelBox);
        if (key == kKeyReturn || key == 'Y')
            gGameApp->SetScreen(gLodgeScreen);
        return;
    }
    // The key that closes the message is used up and does not reach the name.
    if (okBox != nullptr)
    {
        RemoveWidgetIn(okBox);
        return;
    }
    if (key == kKeyEscape)
        AskToCancel();
    else if (key == kKeyReturn)
        Create();
    else if (key == kKeyBackspace)
    {
        if (const size_t length = std::strlen(nameLabel->text); length > 0)
            nameLabel->text[length - 1] = '\0';
    }
    else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == kKeySpace)
        Type(static_cast<char>(key));
}

void NewHunterScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if (cancelBox != nullptr)
    {
        // While the question is open, a click on another widget does nothing.
        if (hit != cancelBox)
            return;
        // The answer is copied out first, because the box is not to be used after its removal.
        const bool yes = cancelBox->answer == 1;
        RemoveWidgetIn(cancelBox);
        if (yes)
            app.SetScreen(gLodgeScreen);
        return;
    }
    if (okBox != nullptr)
    {
        if (hit == okBox)
            RemoveWidgetIn(okBox);
        return;
    }
    // The choice wraps at both ends: of six kinds, left from 0 gives 5 and right from 5 gives 0.
    // This keeps kind a valid index for portraits in Draw.
    if (hit == kindLeftButton)
        kind = kind == 0 ? kHunterKinds - 1 : kind - 1;
    else if (hit == kindRightButton)
        kind = kind == kHunterKinds - 1 ? 0 : kind + 1;
    else if (hit == continueButton)
        Create();
    else if (hit == cancelButton)
        AskToCancel();
}

void NewHunterScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    const int32_t lineHeight = font->GetLineHeight();
    // Fits the name before the lines below read the label's scale for its height and for the
    // caret.
    nameLabel->FitWidth(kNameWidth);
    // Centres a shrunken name in the full line: with line height 20 and scale 0.5, y is 147 + (20
    // - 10) / 2 = 152.
    nameLabel->y = kNameY + (lineHeight - TruncateToInt(static_cast<float>(lineHeight) * nameLabel->scale)) / 2;
    font->red = font->green = font->blue = 1.0f;
    if (background != nullptr)
        background->Blit(0, 0, device->GetBackBuffer());
    if (portraits[kind] != nullptr)
        portraits[kind]->Blit(kPortraitX, kPortraitY, device->GetBackBuffer());
    for (int stat = 0; stat < kHunterStats; ++stat)
        if (qBitmap* bar = statBars[HunterStat(kind, stat)]; bar != nullptr)
            bar->Blit(kStatBarX, kStatBarY[stat], device->GetBackBuffer());
    const char* kindName = HunterKindName(kind);
    // Centred on its x: a name 100 wide starts at 241 - 50 = 191.
    font->DrawText(device, kKindNameCentre - font->GetTextWidth(kindName) / 2, kKindNameY, 1.0f, kindName);

    // With 30 ms left, a frame of 50 ms takes the countdown to -20, which flips the caret and
    // starts again from 400. The overshoot is dropped, so a very long frame still flips it only
    // once.
    caretCountdown -= static_cast<int32_t>(device->GetFrameTime());
    if (caretCountdown < 1)
    {
        caretOn = caretOn ? 0 : 1;
        caretCountdown = kCaretBlink;
    }
    if (caretOn)
    {
        BitmapFont* title = app.fonts[GameApp::kTitleFont];
        // Other screens can reach this font through the app, so its colour is restored after the
        // caret.
        const float saved[3] = {title->red, title->green, title->blue};
        title->red = title->green = title->blue = 1.0f;
        // The caret stands at the right end of the drawn name, so the width is measured with the
        // regular font and scaled like the label: 80 wide at scale 0.5 puts it 40 to the right of
        // the label's x.
        const int32_t caretX =
            nameLabel->x + TruncateToInt(static_cast<float>(font->GetTextWidth(nameLabel->text)) * nameLabel->scale);
        title->DrawText(device, caretX, nameLabel->y + lineHeight / 3 - 5, nameLabel->scale * 0.5f, "_");
        title->red = saved[0];
        title->green = saved[1];
        title->blue = saved[2];
    }
}
