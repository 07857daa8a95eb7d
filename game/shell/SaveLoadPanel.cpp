/*
 * Builds, draws and takes down the list panel that saving and loading share. Load has to come
 * before Activate, which centres the panel by the background's size; x0 and y0 are then the origin
 * for buttons, drawing and hit tests. Activate reads the list and creates the buttons and slider,
 * and Deactivate removes them. Scroll changes top, the index of the first file shown, and
 * DrawPanel and RowAt both count rows from it, so a click picks the name drawn there.
 */
#include "game/shell/SaveLoadPanel.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MenuButton.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"
#include "render/qSprite.h"

#include <algorithm>
#include <string>

namespace
{
const char* const kFolder = "GameData/Menus/SaveLoad/";
constexpr int32_t kAlphaBlendPreset = 13;
constexpr int32_t kRowX = 17, kNameY = 30, kRowTop = 60, kRowStep = 24;
constexpr int32_t kSliderX = 231, kSliderTop = 60, kSliderTravel = 39, kSliderBottom = 99;
constexpr float kSelectedBlue = 0.2784f;

// Used for drawing and for measuring, so that click widths match the text on screen. Callers check
// it for null.
BitmapFont* ListFont()
{
    return gGameApp->fonts[GameApp::kRegularFont];
}
} // namespace

SaveLoadPanel::SaveLoadPanel(const char* backgroundName, const char* actionStem, const char* cancelStem)
    : backgroundName(backgroundName), actionStem(actionStem), cancelStem(cancelStem)
{
}

SaveLoadPanel::~SaveLoadPanel()
{
    SaveLoadPanel::Release();
}

void SaveLoadPanel::Load(qDevice*)
{
    // A second call keeps the bitmap already held instead of loading another over it.
    if (background)
        return;
    const std::string path = std::string(kFolder) + backgroundName;
    std::string error;
    background = gGameApp->LoadPicture(path.c_str(), &error);
    if (!background)
        throw TeskError("%s", error.c_str());
}

void SaveLoadPanel::Release()
{
    if (background)
        background->Release();
    // Cleared because the destructor runs Release again, and the bitmap must be released only
    // once.
    background = nullptr;
    Tool::Release();
}

bool SaveLoadPanel::Activate()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    // The list and the buttons are clicked: the pointer, not mouse look, while open.
    if (HoldsHunter())
        hold.Take();
    files = ListSavedGames();
    top = 0;
    // On a screen 800 wide, a background 300 wide starts at 250. Without a background the origin
    // is the middle of the screen.
    x0 = (device->GetScreenWidth() - (background ? background->GetWidth() : 0)) / 2;
    y0 = (device->GetScreenHeight() - (background ? background->GetHeight() : 0)) / 2;
    actionButton = AddMenuButton(x0 + 113, y0 + 163, kFolder, actionStem);
    cancelButton = AddMenuButton(x0 + 179, y0 + 163, kFolder, cancelStem);
    scrollUpButton = AddMenuButton(x0 + 234, y0 + 30, kFolder, "ScrollUp");
    scrollDownButton = AddMenuButton(x0 + 234, y0 + 132, kFolder, "ScrollDown");
    // Four files or fewer fit without scrolling. The buttons still exist then, so other code can
    // use the pointers.
    if (static_cast<int32_t>(files.size()) <= kVisibleRows)
        scrollUpButton->visible = scrollDownButton->visible = 0;
    app.LoadImage("GameData/Menus/SaveLoad/ScrollBG.tga", &scrollBackground);
    slider = new qSprite;
    slider->Load(device, "GameData/Menus/SaveLoad/ScrollSlider.tga");
    slider->material.SetBlendPreset(kAlphaBlendPreset);
    // The click that opened the panel is not one of its own.
    app.LeftButtonDown();
    if (BitmapFont* font = ListFont())
        font->red = font->green = font->blue = 1.0f;
    return false;
}

void SaveLoadPanel::RemoveScrollButtons()
{
    // At shut-down the application empties its widget list before the hunt lets go of its
    // tools: a button no longer listed is gone already.
    for (ImageButton** button : {&scrollUpButton, &scrollDownButton})
    {
        if (*button && gGameApp->widgets.Find(*button))
            gGameApp->RemoveWidget(*button);
        *button = nullptr;
    }
}

bool SaveLoadPanel::Deactivate()
{
    GameApp& app = *gGameApp;
    delete slider;
    slider = nullptr;
    if (scrollBackground)
        app.FreeImage(&scrollBackground);
    // Does nothing if the save panel has removed them already, since the pointers are null by
    // then.
    RemoveScrollButtons();
    for (ImageButton** button : {&actionButton, &cancelButton})
    {
        if (*button && app.widgets.Find(*button))
            app.RemoveWidget(*button);
        *button = nullptr;
    }
    // Runs whether or not Activate took the hold, so PanelHold has to accept a Give without a
    // Take.
    hold.Give();
    return false;
}

void SaveLoadPanel::Close()
{
    gHuntSession->SetActiveTool(nullptr);
}

bool SaveLoadPanel::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    // The null test matters because a removed button's pointer is null too, and a click on no
    // widget would match it. KeyDown is virtual, so the derived panel carries out the action.
    if (hit != nullptr && hit == actionButton)
        return KeyDown(kKeyReturn);
    if (hit != nullptr && hit == cancelButton)
    {
        Close();
        return false;
    }
    if (Scroll(hit))
        return false;
    if (const int32_t row = RowAt(x, y); row >= 0)
        name = files[static_cast<size_t>(row)];
    return false;
}

bool SaveLoadPanel::Scroll(Widget* hit)
{
    const int32_t count = static_cast<int32_t>(files.size());
    if (hit != nullptr && hit == scrollDownButton)
    {
        // Stops when the last file is on the bottom row: with 6 files top goes 0, 1, 2 and stays,
        // showing files 2 to 5. At the limit the click still counts as handled.
        if (top + 1 < count - (kVisibleRows - 1))
            ++top;
        return true;
    }
    if (hit != nullptr && hit == scrollUpButton)
    {
        top = std::max(top - 1, 0);
        return true;
    }
    return false;
}

int32_t SaveLoadPanel::RowAt(int32_t x, int32_t y) const
{
    BitmapFont* font = ListFont();
    for (int32_t k = 0; k < kVisibleRows; ++k)
    {
        const int32_t index = top + k;
        if (index >= static_cast<int32_t>(files.size()))
            break;
        const int32_t width = font ? font->GetTextWidth(files[static_cast<size_t>(index)].c_str()) : 0;
        // The bounds are exclusive: row 0 covers y0 + 60 to y0 + 76 and row 1 covers y0 + 84 to y0
        // + 100, so clicks in the gap choose nothing. Sideways the area reaches a little past the
        // text at both ends.
        if (x > x0 + 15 && x < x0 + 25 + width && y > y0 + 59 + kRowStep * k && y < y0 + 77 + kRowStep * k)
            return index;
    }
    return -1;
}

int32_t SaveLoadPanel::DrawPanel(qDevice* device)
{
    qBitmap* backBuffer = device->GetBackBuffer();
    if (background)
        background->Blit(x0, y0, backBuffer);
    const int32_t count = static_cast<int32_t>(files.size());
    // More files than rows also keeps the divisor below above zero.
    if (count > kVisibleRows && slider)
    {
        if (scrollBackground)
            scrollBackground->Blit(x0 + 234, y0 + 22, backBuffer);
        slider->x = x0 + kSliderX;
        // Maps top from 0..count - 4 onto the slider's travel. With 6 files and top at 1, half of
        // 39 is 19.5, cut to 19, which puts the slider at y0 + 79; top at 2 gives y0 + 99.
        slider->y = y0 + std::min(kSliderTop + TruncateToInt(static_cast<float>(top) /
                                                             static_cast<float>(count - kVisibleRows) * kSliderTravel),
                                  kSliderBottom);
        slider->Draw(device);
    }
    BitmapFont* font = ListFont();
    if (!font)
        return x0 + kRowX;
    // The font object is shared and keeps its colour, so it is set before each kind of text:
    // tinted for the name, white for the rows.
    font->red = font->green = 1.0f;
    font->blue = kSelectedBlue;
    font->PrintF(device, x0 + kRowX, y0 + kNameY, "%s", name.c_str());
    // The save panel draws its caret at this x.
    const int32_t after = x0 + kRowX + font->GetTextWidth(name.c_str());
    font->blue = 1.0f;
    for (int32_t k = 0; k < kVisibleRows && top + k < count; ++k)
        font->PrintF(device, x0 + kRowX, y0 + kRowTop + kRowStep * k, "%s",
                     files[static_cast<size_t>(top + k)].c_str());
    return after;
}

bool SaveLoadPanel::Render(qDevice* device)
{
    DrawPanel(device);
    return true;
}
