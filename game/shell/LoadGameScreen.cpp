/*
 * Shows the saved games as a scrolling list and loads the one selected. Enter builds the widgets
 * and reads the list anew, and Leave removes the widgets, while the background lives from Load to
 * Unload. Input changes only two indexes, the first visible row and the selected row, or calls
 * LoadSelected. Draw brings the selection back into range and paints from those indexes.
 */
#include "game/shell/LoadGameScreen.h"

#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"
#include "render/qSprite.h"

#include <algorithm>

LoadGameScreen* gLoadGameScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/LoadGame/";
constexpr int32_t kAlphaBlendPreset = 13;
// Row k is hit strictly between 131 + 20k and 149 + 20k: row 0 takes y 132 to 148 and row 1 takes
// 152 to 168, so a click in the gap selects nothing.
constexpr int32_t kRowLeft = 116, kRowRight = 509, kRowTop = 131, kRowBottom = 149, kRowStep = 20;
constexpr int32_t kTextX = 115, kTextY = 130;
constexpr int32_t kSliderX = 521, kSliderTop = 156, kSliderTravel = 73, kSliderBottom = 229;
constexpr float kSelectedBlue = 0.2784f;
} // namespace

LoadGameScreen::LoadGameScreen()
{
    click = 1;
}

LoadGameScreen::~LoadGameScreen()
{
    Unload();
}

void LoadGameScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/LoadGame/LoadGameBG.tga", &background);
}

void LoadGameScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
    files.clear();
}

int32_t LoadGameScreen::Enter()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    app.LoadImage("GameData/Menus/LoadGame/ScrollBG.tga", &scrollBackground);
    slider = new qSprite;
    slider->Load(app.device, "GameData/Menus/LoadGame/ScrollSlider.tga");
    slider->material.SetBlendPreset(kAlphaBlendPreset);
    backButton = AddMenuButton(548, 435, kFolder, "Back");
    loadButton = AddMenuButton(96, 281, kFolder, "LoadGame");
    scrollUpButton = AddMenuButton(524, 128, kFolder, "ScrollUp");
    scrollDownButton = AddMenuButton(524, 261, kFolder, "ScrollDown");
    files = ListSavedGames();
    // The files may differ from the last visit, so old indexes would point at other games.
    top = selected = 0;
    // A list that fits needs no scrolling; Draw leaves out the slider under the same condition.
    if (Count() <= kVisibleRows)
        scrollUpButton->visible = scrollDownButton->visible = 0;
    return 0;
}

// Undoes what Enter made, so each visit starts with new widgets and a new slider.
int32_t LoadGameScreen::Leave()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    if (scrollBackground != nullptr)
        app.FreeImage(&scrollBackground);
    delete slider;
    slider = nullptr;
    for (ImageButton** button : {&backButton, &loadButton, &scrollUpButton, &scrollDownButton})
        RemoveWidgetIn(*button);
    return 0;
}

void LoadGameScreen::LoadSelected(int32_t action)
{
    if (action == 0)
    {
        gGameApp->SetScreen(gMainMenuScreen);
        return;
    }
    // The selection is -1 for an empty list, and KeyDown can leave it one or more past either end
    // until the next Draw. Without this test the index below could fall outside files.
    if (selected < 0 || selected >= Count())
        return;
    // The list holds names without their extension, so it is added back here.
    LoadSavedGame(SavedGamePath(files[static_cast<size_t>(selected)] + ".sav"), false);
}

void LoadGameScreen::KeyDown(int32_t key)
{
    // The arrow keys step without a bounds check and rely on Draw to clamp: with three files, Down
    // on index 2 gives 3, and the next Draw makes it 2 again.
    if (key == kKeyReturn)
        LoadSelected(1);
    else if (key == kKeyEscape)
        LoadSelected(0);
    else if (key == kKeyUp)
        --selected;
    else if (key == kKeyDown)
        ++selected;
}

void LoadGameScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    // The null tests matter because a button pointer can be null too, and a click on no widget
    // would then match it. Scrolling down stops when the last file reaches the bottom row; for a
    // list shorter than the view the limit is negative, and the outer max keeps top at 0.
    if (hit != nullptr && hit == backButton)
        LoadSelected(0);
    else if (hit != nullptr && hit == loadButton)
        LoadSelected(1);
    else if (hit != nullptr && hit == scrollUpButton)
        top = std::max(top - 1, 0);
    else if (hit != nullptr && hit == scrollDownButton)
        top = std::max(std::min(top + 1, Count() - kVisibleRows), 0);
    else if (x > kRowLeft && x < kRowRight)
        for (int32_t k = 0; k < kVisibleRows; ++k)
            if (y > kRowTop + kRowStep * k && y < kRowBottom + kRowStep * k && top + k < Count())
                selected = top + k;
}

// Draw asks for this text each time, so it follows the mouse without any stored state.
const char* LoadGameScreen::Hint() const
{
    int32_t x = 0, y = 0;
    gGameApp->GetMousePos(&x, &y);
    Widget* widget = gGameApp->WidgetAt(x, y);
    if (widget != nullptr && widget == loadButton)
        return "Loads the currently selected game.";
    if (widget != nullptr && widget == backButton)
        return "Go back to the main menu.";
    if (widget != nullptr && widget == scrollUpButton)
        return "Scoll list up one.";
    if (widget != nullptr && widget == scrollDownButton)
        return "Scoll list down one.";
    return "Choose a save game to load by selecting it then \nclicking on \"Load Game\"";
}

void LoadGameScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    qBitmap* backBuffer = device->GetBackBuffer();
    if (background != nullptr)
        background->Blit(0, 0, backBuffer);
    const int32_t count = Count();
    // An empty list is handled apart because std::clamp needs its upper bound to be no less than
    // its lower one, and count - 1 would be -1.
    selected = count == 0 ? -1 : std::clamp(selected, 0, count - 1);
    // This also keeps the division below from having a zero divisor.
    if (count > kVisibleRows)
    {
        if (scrollBackground != nullptr)
            scrollBackground->Blit(524, 121, backBuffer);
        slider->x = kSliderX;
        // The slider's place is the scrolled share of its travel: top 0 gives 156, halfway adds
        // the whole part of 36.5 for 192, and the end gives 229.
        slider->y = std::min(kSliderTop + TruncateToInt(static_cast<float>(top) /
                                                        static_cast<float>(count - kVisibleRows) * kSliderTravel),
                             kSliderBottom);
        slider->Draw(device);
    }
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    if (font == nullptr)
        return;
    for (int32_t k = 0; k < kVisibleRows && top + k < count; ++k)
    {
        // Lowering only blue turns the chosen row yellow, while the others stay white.
        const bool chosen = top + k == selected;
        font->red = font->green = 1.0f;
        font->blue = chosen ? kSelectedBlue : 1.0f;
        font->PrintF(device, kTextX, kTextY + kRowStep * k, "%s", files[static_cast<size_t>(top + k)].c_str());
    }
    // The font belongs to the app and keeps its colour, so white is restored for the hint and for
    // later users.
    font->red = font->green = font->blue = 1.0f;
    font->PrintScaledF(device, kTextX, 325, 0.9f, "%s", Hint());
}
