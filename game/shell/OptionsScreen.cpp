/*
 * Shows the game settings as rows on four pages and changes them by mouse. The row number ties
 * everything together: it indexes the table of texts, the label and value widgets, and the choice
 * of setting in Plain. MouseUp turns the clicked widget into a page, the way back or a row; a row
 * changes the settings at once and has its text rewritten, while Draw shows the rows of the
 * current page. During a hunt, Enter pauses the hunt and Leave resumes it, with inHunt and
 * savedControlMode carrying the state between them.
 */
#include "game/shell/OptionsScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/TextLabel.h"
#include "sound/SoundSystem.h"

#include <cstdio>
#include <iterator>

OptionsScreen* gOptionsScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/Options/";
constexpr int32_t kLabelX = 205, kValueX = 400, kRowTop = 92, kRowStep = 23;
constexpr int32_t kHelpX = 205, kHelpY = 317;
constexpr float kHelpScale = 0.8f;
// The value shown is the setting divided by the step, so 0 to 127 appears as 0 to 15.
constexpr int32_t kVolumeStep = 8, kVolumeMax = 127;

// The fixed texts and the page of one row. An entry's position in the table is its row number.
struct RowInfo
{
    const char* label;
    int32_t page;
    const char* help;
};

// The order matters twice: Enter lists each page's rows in this order, and the case numbers in
// Plain count positions here. A row put in the middle shifts the numbers of all rows after it.
constexpr RowInfo kRowInfo[OptionsScreen::kRows] = {
    {"Resolution:", OptionsScreen::kGraphicsPage,
     "This sets the resolution the 3D portion of the\ngame runs in.  Set this higher for a sharper\nimage and "
     "lower to improve control\nresponsiveness."},
    {"Color Depth:", OptionsScreen::kGraphicsPage,
     "This option selects either 16 bit hi-color or\n32 bit true-color. 16 bit color is faster,\nbut 32 bit "
     "color looks better.\nNote: 32 bit not available on all hardware."},
    {"Graphics Detail:", OptionsScreen::kGraphicsPage,
     "This setting should be Low for 300-500 Mhz\ncomputers, Medium for 500-700 Mhz, and High\nfor those faster "
     "than 700 Mhz. The higher this\nsetting, the more detailed the environment is."},
    {"Texture Detail:", OptionsScreen::kGraphicsPage,
     "If the game seems to stop and stutter once in\na while, try turning this option to a lower\nsetting."},
    {"Terrain Detailing:", OptionsScreen::kGraphicsPage,
     "If this setting is on the ground will look less\nblurry.\n\nNote: Option not available on all hardware."},
    {"View Distance:", OptionsScreen::kGraphicsPage,
     "This setting specifies how far you can see in\nthe game, lower settings make the game more\nresponsive."},
    {"Distance Fog:", OptionsScreen::kGraphicsPage, "This setting deterines whether distance fog\nis on or off."},
    {"Advanced Sky:", OptionsScreen::kGraphicsPage,
     "When on, the sky will look better but may not\nwork on all 3D cards.  When off, it will make\nthe game much "
     "smoother on older 3D cards.\nATI RagePro, 3Dfx Voodoo, nVidia Riva128, etc."},
    {"Mip-mapping:", OptionsScreen::kGraphicsPage,
     "If the ground looks funny off in the distance\n(blurry, fuzzy, or strangely colored) turn this\noff."},
    {"Master Volume:", OptionsScreen::kSoundPage,
     "Changing this option makes all sounds quieter\nor louder, the default is 12, with a max of 15.\n"
     "Right-clicking will lower by one, left-clicking\nwill raise by one."},
    {"Disable Music:", OptionsScreen::kSoundPage, "This option turns off all game music."},
    {"Invert Mouse Y:", OptionsScreen::kControlsPage,
     "This reverses the result of moving the mouse\nup or down within the game. Dragging down\nmakes the player "
     "look down; if this is \"Yes\", then\ndragging down makes the player look up.\n"},
    {"Player Walk Speed:", OptionsScreen::kGamePlayPage,
     "If you would like the player to walk and run\nfaster, change this option.  It defaults to Fast."},
    {"Trophy Auto Claim:", OptionsScreen::kGamePlayPage,
     "If this option is off you must click on trophies\nto claim them, otherwise they will be\nautomatically "
     "claimed when you walk close\nenough."},
    {"Animal Indicator:", OptionsScreen::kGamePlayPage,
     "If this option is on a small red dot will appear\nabove animals so they are easier to identify."},
    {"Protected Species:", OptionsScreen::kGamePlayPage,
     "Turn this on to have protected species on the\nmap. Turning off protected species speeds up\nload time."},
    {"Auto Sight Guns:", OptionsScreen::kGamePlayPage,
     "If this option is on guns will be automatically\nsighted when purchased."},
    {"Auto Fill Quick Slots:", OptionsScreen::kGamePlayPage,
     "Turn this option on to automatically fill the\nQuick-Access slots on the status bar with some\noften "
     "needed inventory items when those items\nare owned."},
};

// These lists are indexed by the setting's value, so the first name belongs to 0.
const char* const kDetailNames[] = {"Low", "Medium", "High"};
const char* const kOffOn[] = {"Off", "On"};
const char* const kNoYes[] = {"No", "Yes"};
const char* const kLowHigh[] = {"Low", "High"};
const char* const kWalkSpeeds[] = {"Realistic", "Fast"};

//! The setting a plain row changes, with the names of its values (two unless three).
struct PlainRow
{
    // A pointer to member, so the same row can be read or written in whichever GameSettings is
    // passed in. Null marks a row that is not plain.
    int32_t GameSettings::*setting;
    const char* const* names;
    int32_t count;
};

PlainRow Plain(int32_t row)
{
    // Rows 0, 1 and 9 have no case: resolution, colour depth and volume have their own handling in
    // FormatValue and when clicked.
    switch (row)
    {
    case 2: return {&GameSettings::graphicsDetail, kDetailNames, 3};
    case 3: return {&GameSettings::textureDetail, kDetailNames, 3};
    case 4: return {&GameSettings::terrainDetailing, kOffOn, 2};
    case 5: return {&GameSettings::viewDistance, kLowHigh, 2};
    case 6: return {&GameSettings::distanceFog, kOffOn, 2};
    case 7: return {&GameSettings::advancedSky, kOffOn, 2};
    case 8: return {&GameSettings::mipMapping, kOffOn, 2};
    case 10: return {&GameSettings::disableMusic, kNoYes, 2};
    case 11: return {&GameSettings::invertMouseY, kNoYes, 2};
    case 12: return {&GameSettings::playerWalkSpeed, kWalkSpeeds, 2};
    case 13: return {&GameSettings::trophyAutoClaim, kOffOn, 2};
    case 14: return {&GameSettings::animalIndicator, kOffOn, 2};
    case 15: return {&GameSettings::protectedSpecies, kOffOn, 2};
    case 16: return {&GameSettings::autoSightGuns, kOffOn, 2};
    case 17: return {&GameSettings::autoFillQuickSlots, kOffOn, 2};
    default: return {nullptr, nullptr, 0};
    }
}

int32_t BytesPerPixel(int32_t depth)
{
    // Any depth other than 16 counts as four bytes.
    return depth == 16 ? 2 : 4;
}

//! Whether the current device lists the mode and the video memory holds three of its frames.
bool ModeUsable(qDevice* device, int32_t width, int32_t height, int32_t depth)
{
    // The first factor is 64 bits wide, so the whole product is. A 1024x768 mode at 32 bits needs
    // 1024 * 768 * 4 * 3 = 9437184 bytes, and the memory must be larger than that, not just equal.
    const int64_t needed = int64_t{width} * height * BytesPerPixel(depth) * 3;
    if (needed >= OptionsScreen::UsableVideoMemory(device))
        return false;
    const int32_t current = device->GetCurrentDevice();
    // The mode must match in width, height and depth exactly; a near one does not count.
    const int32_t count = device->GetModeCount(current);
    for (int32_t mode = 0; mode < count; ++mode)
    {
        ModeInfo info{};
        device->GetModeInfo(current, mode, &info);
        if (info.width == width && info.height == height && info.bits == depth)
            return true;
    }
    return false;
}
} // namespace

OptionsScreen::OptionsScreen()
{
    click = 1;
}

OptionsScreen::~OptionsScreen()
{
    Unload();
}

// The background is loaded by Enter and freed by Leave, so there is nothing to do here. Unload
// frees it only if it is still held.
void OptionsScreen::Load() {}

void OptionsScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
}

const char* OptionsScreen::RowLabel(int32_t row)
{
    // A row outside the table gives an empty text and not null, so the result can be drawn without
    // a test.
    return row >= 0 && row < kRows ? kRowInfo[row].label : "";
}

const char* OptionsScreen::HelpText(int32_t row)
{
    return row >= 0 && row < kRows ? kRowInfo[row].help : "";
}

int32_t OptionsScreen::RowPage(int32_t row)
{
    return row >= 0 && row < kRows ? kRowInfo[row].page : kNoPage;
}

void OptionsScreen::FormatValue(const GameSettings& settings, int32_t row, char* out, int32_t size)
{
    // The size bounds each form, so a text that is too long is cut and still terminated. A row
    // without a setting gives an empty text.
    if (row == kResolutionRow)
        std::snprintf(out, size, "%dx%d", settings.screenWidth, settings.screenHeight);
    else if (row == kDepthRow)
        std::snprintf(out, size, "%d", settings.colorDepth);
    else if (row == kVolumeRow)
        std::snprintf(out, size, "%d", settings.masterVolume / kVolumeStep);
    else if (const PlainRow plain = Plain(row); plain.setting != nullptr)
    {
        // A settings file may hold any number; one outside the names shows the first.
        const int32_t value = settings.*plain.setting;
        std::snprintf(out, size, "%s", plain.names[value >= 0 && value < plain.count ? value : 0]);
    }
    else if (size > 0)
        out[0] = '\0';
}

void OptionsScreen::ChangeRow(GameSettings& settings, int32_t row, int32_t button)
{
    if (row == kVolumeRow)
    {
        // Button 0 raises and any other lowers, wrapping at both ends. From 120 a raise gives 128,
        // which is above 127 and becomes 0; from 0 a lowering gives -8, which becomes 127. Both
        // 120 and 127 are shown as 15.
        int32_t volume = settings.masterVolume + (button == 0 ? kVolumeStep : -kVolumeStep);
        if (volume < 0)
            volume = kVolumeMax;
        else if (volume > kVolumeMax)
            volume = 0;
        settings.masterVolume = volume;
        return;
    }
    const PlainRow plain = Plain(row);
    if (plain.setting == nullptr)
        return;
    // A reference, so the lines below change the setting itself. Three-valued rows go 0, 1, 2 and
    // back to 0, and the others flip, with any non-zero value turning to 0. The mouse button makes
    // no difference here.
    int32_t& value = settings.*plain.setting;
    if (plain.count == 3)
        value = value + 1 > 2 ? 0 : value + 1;
    else
        value = value != 0 ? 0 : 1;
}

int64_t OptionsScreen::UsableVideoMemory(qDevice* device)
{
    // A report of 0 counts as 32 million bytes, and a very small one is raised to 2 million. That
    // still holds three frames of 640x480 at 16 bits, which need 1843200 bytes. From 1800000
    // upwards the report is taken as it is.
    const int64_t reported = device->GetVideoMemory();
    if (reported == 0)
        return 32'000'000;
    if (reported < 1'800'000)
        return 2'000'000;
    return reported;
}

void OptionsScreen::CycleResolution(GameSettings& settings, qDevice* device, const int32_t desktop[2])
{
    static constexpr int32_t kModes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    // The search works on copies, so the settings change only once, after it has ended.
    int32_t width = settings.screenWidth, height = settings.screenHeight;
    // Three steps go once round the list. From 800x600 it tries 1024x768, then 640x480, then
    // 800x600 again, so when no mode is usable the choice ends where it began. A width that is not
    // in the list finds no successor and stays.
    for (int32_t tries = 0; tries < 3; ++tries)
    {
        for (int32_t i = 0; i < 3; ++i)
            if (kModes[i][0] == width)
            {
                width = kModes[(i + 1) % 3][0];
                height = kModes[(i + 1) % 3][1];
                // Without leaving the loop here, the new width would match the next entry and skip
                // a mode: 640 would become 800 and then 1024 at once.
                break;
            }
        // The desktop pair holds the width first and then the height.
        const bool fitsDesktop = width <= desktop[0] && height <= desktop[1];
        if (fitsDesktop && ModeUsable(device, width, height, settings.colorDepth))
            break;
    }
    settings.screenWidth = width;
    settings.screenHeight = height;
}

void OptionsScreen::ToggleDepth(GameSettings& settings, qDevice* device)
{
    // Any depth other than 16 leads to 16.
    const int32_t other = settings.colorDepth == 16 ? 32 : 16;
    // The new depth is tested with the resolution as it stands; if that pair is not usable, the
    // old depth stays and the click changes nothing.
    if (ModeUsable(device, settings.screenWidth, settings.screenHeight, other))
        settings.colorDepth = other;
}

int32_t OptionsScreen::Enter()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    // The picture must be loaded first, because its size gives the offsets from which all rows and
    // buttons are placed.
    app.LoadImage("GameData/Menus/Options/options.tga", &background);
    // Halved with its sign: a picture larger than the screen stays centred on it.
    offsetX = (device->GetScreenWidth() - background->GetWidth()) / 2;
    // On a 1024x768 screen a picture of 640x480 gets the offsets 192 and 144.
    offsetY = (device->GetScreenHeight() - background->GetHeight()) / 2;
    // Each page lists its rows from the top.
    int32_t rowOnPage[kGamePlayPage + 1] = {};
    for (int32_t row = 0; row < kRows; ++row)
    {
        // Each page has its own counter, raised after use. With offsetY 0, Resolution and Master
        // Volume both lie at 92 and Disable Music at 92 + 23 = 115. The rows may overlap because
        // Draw shows one page at a time.
        const int32_t y = offsetY + kRowTop + kRowStep * rowOnPage[RowPage(row)]++;
        labels[row] = app.AddText(offsetX + kLabelX, y, "%s", RowLabel(row));
        // Made empty, then filled by ShowValue, which needs the widget to exist.
        values[row] = app.AddText(offsetX + kValueX, y, "%s", "");
        ShowValue(row);
    }
    graphicsButton = AddMenuButton(offsetX + 38, offsetY + 210, kFolder, "Graphics");
    soundButton = AddMenuButton(offsetX + 38, offsetY + 254, kFolder, "Sound");
    controlsButton = AddMenuButton(offsetX + 38, offsetY + 299, kFolder, "Controls");
    gamePlayButton = AddMenuButton(offsetX + 38, offsetY + 344, kFolder, "GamePlay");
    helpButton = AddMenuButton(offsetX + 537, offsetY + 93, kFolder, "Help");
    backButton = AddMenuButton(offsetX + 546, offsetY + 434, kFolder, "Back");
    helpButton->visible = 0;
    // No rows appear until the player picks a page.
    page = kNoPage;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);

    // Kept in a member so that Leave undoes the pause only if this visit made it.
    inHunt = gHuntSession != nullptr && gHuntSession->hunter != nullptr;
    if (inHunt)
    {
        Hunter* hunter = gHuntSession->hunter;
        // A hunt in progress gets no Graphics button, so the resolution and colour depth are not
        // offered.
        graphicsButton->visible = 0;
        // The mode must be saved before the next line replaces it, as Leave puts it back.
        savedControlMode = hunter->controlMode;
        hunter->controlMode = Hunter::kPointer;
        // Leave restores the control mode and ends the pause, but the tool stays put away and the
        // backpack closed.
        gHuntSession->SetActiveTool(nullptr);
        hunter->backpackOpen = 0;
        gHuntSession->huntPaused = 1;
    }
    return 0;
}

int32_t OptionsScreen::Leave()
{
    GameApp& app = *gGameApp;
    for (int32_t row = 0; row < kRows; ++row)
    {
        RemoveWidgetIn(labels[row]);
        RemoveWidgetIn(values[row]);
    }
    for (ImageButton** button :
         {&graphicsButton, &soundButton, &controlsButton, &gamePlayButton, &helpButton, &backButton})
        RemoveWidgetIn(*button);
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    if (background != nullptr)
        app.FreeImage(&background);
    if (inHunt && gHuntSession->hunter != nullptr)
    {
        gHuntSession->hunter->controlMode = savedControlMode;
        gHuntSession->huntPaused = 0;
        // Mouse look begins again from the middle of the screen and not from where the menu left
        // the cursor.
        if (savedControlMode == Hunter::kMouseLook)
            app.SetMousePos(app.device->GetScreenWidth() / 2, app.device->GetScreenHeight() / 2);
    }
    inHunt = 0;
    // The way back holds for one visit. Unless it is set again before the next one, Back leads to
    // the main menu.
    returnScreen = nullptr;
    return 0;
}

void OptionsScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    BitmapFont* font = app.fonts[GameApp::kRegularFont];
    font->red = font->green = font->blue = 1.0f;
    background->Blit(offsetX, offsetY, device->GetBackBuffer());

    int32_t mouseX = 0, mouseY = 0;
    app.GetMousePos(&mouseX, &mouseY);
    // The help follows the mouse over a label or its value and needs no click.
    if (const int32_t row = RowOf(app.WidgetAt(mouseX, mouseY)); row >= 0)
        font->DrawText(device, offsetX + kHelpX, offsetY + kHelpY, kHelpScale, HelpText(row));

    // All page buttons are let up first, so that only the current page's button is pressed at the
    // end.
    for (ImageButton* button : {graphicsButton, soundButton, controlsButton, gamePlayButton})
        button->forcedPressed = 0;
    for (int32_t row = 0; row < kRows; ++row)
    {
        // During a hunt the protected species row is left out. Its place stays empty, because the
        // rows got their heights in Enter.
        const bool shown = page != kNoPage && RowPage(row) == page && !(inHunt && row == kProtectedSpeciesRow);
        labels[row]->visible = values[row]->visible = shown ? 1 : 0;
    }
    // PageButton gives null while no page is chosen, and then no button is pressed.
    if (ImageButton* button = PageButton(page))
        button->forcedPressed = 1;
}

void OptionsScreen::MouseUp(int32_t button, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    if (hit == nullptr)
        return;
    // The loop relies on the page numbers running without a gap from graphics to game play.
    for (int32_t p = kGraphicsPage; p <= kGamePlayPage; ++p)
        if (hit == PageButton(p))
        {
            page = p;
            return;
        }
    if (hit == backButton)
    {
        GoBack();
        return;
    }
    // Widgets that belong to no row, such as the Help button, give -1 and end the click here.
    const int32_t row = RowOf(hit);
    if (row < 0)
        return;
    GameSettings& settings = app.settings;
    // These two rows ask the display device what it can do, so they are handled apart from
    // ChangeRow. The mouse button matters only for the volume.
    if (row == kResolutionRow)
        CycleResolution(settings, app.device, app.desktopSize);
    else if (row == kDepthRow)
        ToggleDepth(settings, app.device);
    else
        ChangeRow(settings, row, button);
    // The new volume is heard at once. Without a sound system it is only stored in the settings.
    if (row == kVolumeRow && app.soundSystem != nullptr)
        app.soundSystem->SetMasterVolume(settings.masterVolume);
    // ChangeRow has flipped the setting by now, so the test below sees the new value.
    if (row == kMusicRow)
    {
        if (settings.disableMusic != 0)
            app.StopMusic();
        else
            app.PlayMusic(0);
    }
    // Needed after each change, because the value's widget holds a copy of the text and does not
    // follow the setting.
    ShowValue(row);
}

void OptionsScreen::KeyDown(int32_t key)
{
    if (key == kKeyEscape)
        GoBack();
}

int32_t OptionsScreen::RowOf(const void* widget) const
{
    // Null is turned away first, so that it cannot match a row whose widgets are not made.
    if (widget == nullptr)
        return -1;
    // Label and value count alike, so a click on either changes the row. The comparison is of
    // plain addresses, which relies on a TextLabel starting with its Widget part.
    for (int32_t row = 0; row < kRows; ++row)
        if (widget == labels[row] || widget == values[row])
            return row;
    return -1;
}

ImageButton* OptionsScreen::PageButton(int32_t which) const
{
    switch (which)
    {
    case kGraphicsPage: return graphicsButton;
    case kSoundPage: return soundButton;
    case kControlsPage: return controlsButton;
    case kGamePlayPage: return gamePlayButton;
    default: return nullptr;
    }
}

void OptionsScreen::ShowValue(int32_t row)
{
    // Writes straight into the widget's text buffer, so it may be called only between Enter and
    // Leave, while the row's widgets exist.
    FormatValue(gGameApp->settings, row, values[row]->text, TextLabel::kTextSize);
}

void OptionsScreen::GoBack()
{
    // Read before the switch, because Leave clears returnScreen.
    Screen* back = returnScreen != nullptr ? returnScreen : gMainMenuScreen;
    gGameApp->SetScreen(back);
}
