/*
 * Runs the shop where the player fills the pack, picks weapons, ammunition and an outfit, and pays
 * if the visit costs money. Enter loads pictures and widgets; during a hunt it also copies the
 * hunter's tools into the career record, and Leave rebuilds the hunter's pack from that record. In
 * between, clicks are turned into rows, pack slots or dialog answers and handed to the shop
 * object, which decides what is allowed and returns a refusal text to show. Draw and ShopTexts
 * hold no state of their own: they repaint from the shop, the career record, the scroll position
 * and the dialog flags.
 */
#include "game/shell/OutfitterScreen.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/equipment/Tool.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/TextLabel.h"
#include "game/shell/WindowMessage.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>

OutfitterScreen* gOutfitterScreen = nullptr;

namespace
{
constexpr const char* kEquip = "GameData/Menus/Equip/";
// The index is the shop's tab number and picks the position in kTabX as well, so both tables must
// keep the same order. Each stem is also the file stem of the tab's button picture.
constexpr const char* kTabStems[OutfitterShop::kTabs] = {"Camping", "Clothing", "Optics", "Hunting", "Weapons", "Ammo"};
constexpr int32_t kTabX[OutfitterShop::kTabs] = {11, 74, 137, 200, 263, 326};
// Indexed by the scope value the shop takes and the career record keeps: 0 for none, 1 and 2 for
// the two scopes. kScopeNames follows the same numbering.
constexpr const char* kScopeChoices[3] = {"No Scope", "4X44 M Frostmere", "6X44 M Frostmere"};
constexpr const char* kScopeNames[3] = {"", "4X Scope", "6X Scope"};
constexpr float kNameColour[3] = {0.96f, 1.0f, 0.62f};
//! The width a description line may take, in pixels of half-size text.
constexpr int32_t kDescriptionWidth = 252;
constexpr int32_t kTooltipMs = 3000;
//! Quick slots that auto-fill gives to the map, the radio and the GPS.
constexpr struct
{
    // Item 2 goes to quick slot 3, item 4 to slot 4 and item 27 to slot 5.
    int32_t item, slot;
} kFixedQuickSlots[] = {{2, 3}, {4, 4}, {27, 5}};
//! The optics that share quick slot 2, weakest first.
constexpr int32_t kOpticsRanking[] = {0, 1, 15, 16};

// Needs a live gHuntSession. It returns a reference, so writes through it change the session's own
// record.
CareerRecord& Career()
{
    return gHuntSession->career;
}

// Position in kOpticsRanking, so a higher number is the better optic: item 15 gives 2. No tool and
// a tool outside the table both give -1, which compares lower than any optic.
int32_t OpticsRank(const Tool* tool)
{
    if (tool == nullptr)
        return -1;
    const auto* found = std::find(std::begin(kOpticsRanking), std::end(kOpticsRanking), tool->itemId);
    return found != std::end(kOpticsRanking) ? static_cast<int32_t>(found - std::begin(kOpticsRanking)) : -1;
}

// The values go straight to snprintf, so pass plain C types that match the format, not a
// std::string. Results longer than 255 characters are cut off.
std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Measures at full size and halves the result for text drawn at scale 0.5, dropping the fraction:
// 101 pixels give 50. Without the font the width is 0, so WrapWords then puts a whole description
// on one line.
int32_t HalfWidth(int32_t font, const std::string& text)
{
    BitmapFont* face = gGameApp->fonts[font];
    return face != nullptr ? static_cast<int32_t>(face->GetTextWidth(text.c_str()) * 0.5f) : 0;
}

//! A renderer bitmap in the back buffer's format; throws the renderer's text.
qBitmap* LoadBitmap(const std::string& path, bool colourKey)
{
    qDevice* device = gGameApp->device;
    qBitmap* bitmap = nullptr;
    device->CreateBitmap(&bitmap);
    if (bitmap->Load(DataFilePath(path).c_str(), 0, 0) < 0)
    {
        const char* reason = bitmap->GetErrorString(0);
        // The text is copied before Release, because the pointer came from the bitmap that is
        // about to be given up.
        const std::string error = reason != nullptr ? reason : "";
        bitmap->Release();
        throw TeskError("%s", error.c_str());
    }
    bitmap->Reformat(device->GetBackBuffer()->GetFormat());
    if (colourKey)
        bitmap->SetColorKey(0xFF000000);
    return bitmap;
}

// Takes the pointer by reference and clears it, so a second call on the same pointer does nothing.
// ReleasePictures relies on this, since Leave and Unload both reach it.
void ReleaseBitmap(qBitmap*& bitmap)
{
    if (bitmap != nullptr)
        bitmap->Release();
    bitmap = nullptr;
}
} // namespace

// Greedy wrapping: a word joins the current line while the joined text still measures at most
// maxWidth. With one unit per character and a limit of 10, "red deer herd" becomes "red deer" (8)
// and "herd", as all three words would take 13. A single word wider than the limit gets a line to
// itself instead of being split. Runs of blanks and line breaks count as one separator, and empty
// text gives no lines.
std::vector<std::string> WrapWords(const std::string& text, int32_t maxWidth,
                                   const std::function<int32_t(const std::string&)>& width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word)
    {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && width(longer) > maxWidth)
        {
            lines.push_back(line);
            line = word;
        }
        else
            line = longer;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Reads gHuntSession->career, so the hunt session must exist before this screen is made.
OutfitterScreen::OutfitterScreen() : shop(gHuntSession->career, items)
{
    click = 1;
}

OutfitterScreen::~OutfitterScreen()
{
    Unload();
}

// Must run before Enter, which sizes the icon list by items.count and loads one icon for each item
// read here.
void OutfitterScreen::Load()
{
    items.Read(ItemList::kPath, gGameApp->device);
}

void OutfitterScreen::Unload()
{
    ReleasePictures();
}

// Draw puts this picture at the screen's corner, not at x0, y0, so it has to match the whole
// screen width. Widths other than 800 and 1024 get the plain Equip.tga.
const char* OutfitterScreen::BackgroundPath(int32_t screenWidth)
{
    if (screenWidth == 800)
        return "GameData/Menus/Equip/Equip800.tga";
    if (screenWidth == 1024)
        return "GameData/Menus/Equip/Equip1024.tga";
    return "GameData/Menus/Equip/Equip.tga";
}

const ItemInfo* OutfitterScreen::GetItemInfo(int32_t id)
{
    return items.Get(id);
}

// Tells a visit during a hunt from one made before it: a hunter exists only in the first case. The
// hunter is dereferenced elsewhere only after this test.
bool OutfitterScreen::InHunt() const
{
    return gHuntSession != nullptr && gHuntSession->hunter != nullptr;
}

// Loads everything first and touches the hunter only afterwards, so a missing picture can be
// undone by Leave without having changed the hunt. An error while loading is passed on to the
// caller.
int32_t OutfitterScreen::Enter()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    // Centres the 640x480 layout: at 800x600, x0 is 80 and y0 is 60. Positions of widgets,
    // pictures and click areas are offsets from this corner, the full-screen background aside.
    x0 = (device->GetScreenWidth() - 640) / 2;
    y0 = (device->GetScreenHeight() - 480) / 2;
    try
    {
        app.LoadImage(BackgroundPath(device->GetScreenWidth()), &background);
        app.LoadImage("GameData/Menus/Equip/CashBar.tga", &cashBar);
        app.LoadImage("GameData/Menus/Equip/ScrollBar.tga", &scrollBar);
        app.LoadImage("GameData/Menus/dialog.tga", &dialogPicture);
        slider = new qSprite(device, "GameData/Menus/Equip/slider.tga");
        slider->material.SetBlendPreset(13);
        selectionBox = LoadBitmap("GameData/Menus/Equip/SelBox.tga", false);
        const std::string equip = kEquip;
        continueButton = AddStemButton(x0 + 537, y0 + 436, equip + "Continue");
        eqButton = AddStemButton(x0 + 250, y0 + 423, equip + "eq");
        eqButton->visible = 0;
        upButton = AddStemButton(x0 + 366, y0 + 162, equip + "UpArrow");
        downButton = AddStemButton(x0 + 366, y0 + 364, equip + "DownArrow");
        for (int32_t index = 0; index < OutfitterShop::kTabs; ++index)
            tabButtons[index] = AddStemButton(x0 + kTabX[index], y0 + 81, equip + kTabStems[index]);
        // Indexed by item id. Filling it with null first lets ReleasePictures walk the whole list
        // even if loading stops at one of the icons.
        icons.assign(static_cast<size_t>(items.count), nullptr);
        for (int32_t id = 0; id < items.count; ++id)
            icons[static_cast<size_t>(id)] =
                LoadBitmap(Format("GameData/Items/%s/icon.tga", items.items[id].folder), true);
    }
    catch (...)
    {
        Leave();
        throw;
    }
    shop.BeginVisit();
    SelectTab(OutfitterShop::kCamping);
    // Gives the player a free pointer and stops the hunter: the active tool is put away and the
    // movement flags are cleared, so a walk begun before the shop opened is not left switched on.
    // The control mode is saved before it is overwritten, and shopOpen tells Leave that there is
    // something to restore.
    if (InHunt())
    {
        Hunter& hunter = *gHuntSession->hunter;
        savedControlMode = hunter.controlMode;
        hunter.controlMode = Hunter::kPointer;
        gHuntSession->SetActiveTool(nullptr);
        hunter.forward = hunter.backward = hunter.running = 0;
        gHuntSession->shopOpen = 1;
        StorePack();
    }
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    message = autoEquipQuestion = removalQuestion = nullptr;
    pendingRemoval = -1;
    scopeChooserOpen = 0;
    tooltip = nullptr;
    tooltipTime = 0;
    // The first hunt starts with this question. MouseUp, DoubleClick and KeyDown ignore the rest
    // of the screen until it is answered, and AutoEquipAnswer clears firstHunt whichever way the
    // answer goes.
    if (Career().firstHunt)
    {
        autoEquipQuestion = app.AddDialog(-1, -1, "Would you like to Auto Equip?", MessageDialog::kYesNo);
        shop.outfitBought = 1;
    }
    return 0;
}

// Called from Leave and from Unload, so it must cope with pictures already gone. Bitmaps made by
// LoadBitmap are released here directly, while the four loaded through the app go back to it.
void OutfitterScreen::ReleasePictures()
{
    for (qBitmap*& icon : icons)
        ReleaseBitmap(icon);
    icons.clear();
    ReleaseBitmap(selectionBox);
    delete slider;
    slider = nullptr;
    // The destructor comes here through Unload, so the app may no longer exist; the four shared
    // images are then skipped.
    if (gGameApp != nullptr)
        for (qBitmap** slot : {&background, &cashBar, &scrollBar, &dialogPicture})
            gGameApp->FreeImage(slot);
}

// Undoes Enter, including an Enter that failed halfway. The hunter is restored only when shopOpen
// is set, since otherwise the pack was not stored and the saved control mode means nothing.
// Clearing returnScreen means an opener has to set it anew for each visit.
int32_t OutfitterScreen::Leave()
{
    RemoveWidgetIn(tooltip);
    RemoveWidgetIn(message);
    RemoveWidgetIn(autoEquipQuestion);
    RemoveWidgetIn(removalQuestion);
    scopeChooserOpen = 0;
    for (ImageButton** button : {&continueButton, &eqButton, &upButton, &downButton})
        RemoveWidgetIn(*button);
    for (ImageButton*& button : tabButtons)
        RemoveWidgetIn(button);
    ReleasePictures();
    if (InHunt() && gHuntSession->shopOpen)
    {
        Hunter& hunter = *gHuntSession->hunter;
        hunter.controlMode = savedControlMode;
        gHuntSession->shopOpen = 0;
        if (savedControlMode == Hunter::kMouseLook)
            gGameApp->SetMousePos(gGameApp->device->GetScreenWidth() / 2, gGameApp->device->GetScreenHeight() / 2);
        RestorePack();
    }
    returnScreen = nullptr;
    return 0;
}

// Counts the tooltip down in whole milliseconds, dropping fractions: a frame of 0.0167 s takes off
// 16. From 3000 that removes the name on the 188th such frame, when the count first falls below
// zero.
void OutfitterScreen::Update()
{
    if (tooltip == nullptr)
        return;
    tooltipTime -= static_cast<int32_t>(gGameApp->frameSeconds * 1000.0f);
    if (tooltipTime < 0)
        RemoveWidgetIn(tooltip);
}

// An out-of-range tab is clamped to the first or last one. The selection is dropped because
// selectedRow is a place on the screen, not an item, and would otherwise highlight whatever the
// new list shows there.
void OutfitterScreen::SelectTab(int32_t newTab)
{
    tab = std::clamp(newTab, 0, OutfitterShop::kTabs - 1);
    for (int32_t index = 0; index < OutfitterShop::kTabs; ++index)
        if (tabButtons[index] != nullptr)
            tabButtons[index]->forcedPressed = index == tab;
    scroll = shop.ScrollFloor(tab);
    selectedRow = -1;
}

// Maps the places on the screen to item ids of the current tab, with -1 for a place that has no
// item. With scroll 2, place 1 shows list entry 3, or -1 if the list has only three entries. The
// test for a negative sum is needed because the cast to size_t would turn it into a huge index.
void OutfitterScreen::VisibleRows(int32_t out[kRows]) const
{
    const std::vector<int32_t> list = shop.TabItems(tab);
    for (int32_t row = 0; row < kRows; ++row)
    {
        const size_t at = static_cast<size_t>(scroll + row);
        out[row] = scroll + row >= 0 && at < list.size() ? list[at] : -1;
    }
}

// Shows one message at a time, replacing the last. While it is up, MouseUp takes clicks only to
// dismiss it.
void OutfitterScreen::Tell(const char* text)
{
    RemoveWidgetIn(message);
    message = gGameApp->AddDialog(-1, -1, text, MessageDialog::kOk);
    pendingRemoval = -1;
}

// Rows repeat every 78 pixels but accept only 63 of them: row 0 covers y0 + 125 to y0 + 187 and
// row 1 begins at y0 + 203. A click in the gap hits no row and gives -1.
int32_t OutfitterScreen::RowAt(int32_t x, int32_t y) const
{
    if (x < x0 + 27 || x > x0 + 360)
        return -1;
    for (int32_t row = 0; row < kRows; ++row)
        if (y >= y0 + 125 + 78 * row && y <= y0 + 187 + 78 * row)
            return row;
    return -1;
}

int32_t OutfitterScreen::PackSlotAt(int32_t x, int32_t y) const
{
    for (int32_t slot = 0; slot < OutfitterShop::kPackSlots; ++slot)
    {
        const int32_t left = x0 + 412 + 73 * (slot % 3), top = y0 + 64 + 72 * (slot / 3);
        if (x >= left && x <= left + 63 && y >= top && y <= top + 63)
            return slot;
    }
    return -1;
}

void OutfitterScreen::DoubleClick(int32_t, int32_t x, int32_t y)
{
    if (message != nullptr || autoEquipQuestion != nullptr || removalQuestion != nullptr || scopeChooserOpen)
        return;
    const int32_t row = RowAt(x, y);
    if (row >= 0)
        BuyRow(row);
}

// Looks the item up through VisibleRows, so an empty row buys nothing. The shop may answer that a
// scope has to be chosen first; the chooser then opens, and ScopeChooserClick later hands over
// only the choice, not the item.
void OutfitterScreen::BuyRow(int32_t row)
{
    int32_t ids[kRows];
    VisibleRows(ids);
    if (row < 0 || row >= kRows || ids[row] < 0)
        return;
    const OutfitterShop::Result result = shop.Buy(ids[row], tab);
    if (result.outcome == OutfitterShop::Outcome::ChooseScope)
        scopeChooserOpen = 1;
    else if (result.message != nullptr)
        Tell(result.message);
    pendingRemoval = -1;
}

// The bands follow the lines ShopTexts draws, 30 pixels apart and 24 high: choice 1 takes y0 + 236
// to y0 + 259. A click beside them leaves the chooser open, so one of the three has to be picked.
void OutfitterScreen::ScopeChooserClick(int32_t x, int32_t y)
{
    const int32_t width = dialogPicture != nullptr ? dialogPicture->GetWidth() : 320;
    if (x < x0 + 160 || x > x0 + 160 + width)
        return;
    for (int32_t choice = 0; choice < 3; ++choice)
    {
        const int32_t top = y0 + 210 + 30 * choice;
        if (y >= top - 4 && y < top + 20)
        {
            // Closed before a refusal is shown, because MouseUp serves the chooser ahead of the
            // message and the message could not be dismissed while it stayed open.
            scopeChooserOpen = 0;
            if (const char* refusal = shop.ChooseScope(choice).message)
                Tell(refusal);
            return;
        }
    }
}

// The hub screen does the choosing, through a callback given to the shop, and needs the career's
// area set before it runs. Tags are bought only if the shop did not refuse. The question counts as
// answered even after a refusal, which is shown once the question is gone.
void OutfitterScreen::AutoEquipAnswer(bool yes)
{
    CareerRecord& career = Career();
    const char* refusal = nullptr;
    if (yes)
    {
        refusal = shop.AutoEquip(
            [&]
            {
                gHuntHubScreen->areaNumber = career.area;
                gHuntHubScreen->AutoEquip();
            });
        if (refusal == nullptr)
            gHuntSession->BuyTags(career.loadedSeason);
    }
    career.firstHunt = 0;
    RemoveWidgetIn(autoEquipQuestion);
    if (refusal != nullptr)
        Tell(refusal);
}

// Sell takes the pack slot that PackSlotClick stored, not an item id, so pendingRemoval may be
// reset only after the call.
void OutfitterScreen::RemovalAnswer(bool yes)
{
    if (yes)
        shop.Sell(pendingRemoval);
    RemoveWidgetIn(removalQuestion);
    pendingRemoval = -1;
}

// Button 1 shows the item's name for a while; another button asks whether to remove the item. An
// empty slot does neither.
void OutfitterScreen::PackSlotClick(int32_t button, int32_t slot)
{
    const int32_t id = Career().packItems[slot];
    const ItemInfo* info = GetItemInfo(id);
    if (id < 0)
        return;
    if (button == 1)
    {
        RemoveWidgetIn(tooltip);
        const char* name = info != nullptr ? info->name : "";
        int32_t left = x0 + 412 + 73 * (slot % 3);
        BitmapFont* font = gGameApp->fonts[GameApp::kRegularFont];
        const int32_t width = font != nullptr ? font->GetTextWidth(name) : 0;
        const int32_t screenWidth = gGameApp->device->GetScreenWidth();
        // Keeps the name 10 pixels clear of the right edge. On a 640 pixel screen slot 2 starts at
        // 558, so a name 100 pixels wide would end at 658 and is moved left to 530.
        if (left + width > screenWidth - 10)
            left = screenWidth - 10 - width;
        tooltip = gGameApp->AddText(left, y0 + 64 + 72 * (slot / 3), "%s", name);
        tooltipTime = kTooltipMs;
        return;
    }
    RemoveWidgetIn(removalQuestion);
    removalQuestion = gGameApp->AddDialog(-1, -1, "Remove item from inventory?", MessageDialog::kYesNo);
    pendingRemoval = slot;
}

// Whatever is open takes the click and nothing behind it reacts: first the scope chooser, then the
// message, then the two questions. The chooser is tested before WidgetAt because it is only a
// drawn picture with text, not a widget. With none of them open, the click goes to the buttons,
// the pack slots and the rows, in that order.
void OutfitterScreen::MouseUp(int32_t button, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    if (scopeChooserOpen)
    {
        ScopeChooserClick(x, y);
        return;
    }
    Widget* hit = app.WidgetAt(x, y);
    if (message != nullptr)
    {
        if (hit == message)
            RemoveWidgetIn(message);
        return;
    }
    if (autoEquipQuestion != nullptr)
    {
        if (hit == autoEquipQuestion)
            AutoEquipAnswer(autoEquipQuestion->answer == 1);
        return;
    }
    if (removalQuestion != nullptr)
    {
        if (hit == removalQuestion)
            RemovalAnswer(removalQuestion->answer == 1);
        return;
    }
    // The null test matters: a click on empty space gives no widget, which would otherwise equal a
    // button pointer that is null.
    if (hit != nullptr && hit == continueButton)
    {
        KeyDown(kKeyEscape);
        return;
    }
    if (hit != nullptr && (hit == upButton || hit == downButton))
    {
        // One row per click, held between the limits the shop gives for this tab. The selection is
        // dropped because the rows now show other items.
        scroll = hit == upButton ? std::max(scroll - 1, shop.ScrollFloor(tab))
                                 : std::min(scroll + 1, shop.ScrollCeiling(tab));
        selectedRow = -1;
        return;
    }
    for (int32_t index = 0; index < OutfitterShop::kTabs; ++index)
        if (hit != nullptr && hit == tabButtons[index])
        {
            SelectTab(index);
            return;
        }
    if (const int32_t slot = PackSlotAt(x, y); slot >= 0)
    {
        PackSlotClick(button, slot);
        return;
    }
    if (const int32_t row = RowAt(x, y); row >= 0)
    {
        int32_t ids[kRows];
        VisibleRows(ids);
        if (ids[row] >= 0)
            selectedRow = row;
    }
}

// The continue button comes through here too, so both ways out wait for open dialogs and ask
// CanLeave.
void OutfitterScreen::KeyDown(int32_t key)
{
    if (key != kKeyEscape)
        return;
    if (message != nullptr || autoEquipQuestion != nullptr || removalQuestion != nullptr || scopeChooserOpen)
        return;
    if (!CanLeave())
        return;
    // The target and the hunt test are settled before the switch, because Leave clears
    // returnScreen. Without an opener the way leads to the hunt session.
    Screen* next = returnScreen != nullptr ? returnScreen : gHuntSession;
    const bool backIntoHunt = next == gHuntSession && InHunt();
    gGameApp->SetScreen(next);
    // Back in the hunt the expert hunter, who sent the player here, talks on.
    if (backIntoHunt)
        ResumeExpertHunterTalk();
}

// Not a plain query: a refusal by the shop is also shown to the player.
bool OutfitterScreen::CanLeave()
{
    const char* refusal = shop.LeaveRefusal();
    if (refusal == nullptr)
        return true;
    Tell(refusal);
    return false;
}

// Builds the texts afresh for each Draw, which puts them over the pictures. Prices and cash appear
// only when the visit is paid for.
std::vector<ScreenText> OutfitterScreen::ShopTexts() const
{
    std::vector<ScreenText> texts;
    const CareerRecord& career = gHuntSession->career;
    int32_t ids[kRows];
    VisibleRows(ids);
    for (int32_t row = 0; row < kRows; ++row)
    {
        const ItemInfo* info = items.Get(ids[row]);
        if (info == nullptr)
            continue;
        const int32_t top = y0 + 124 + 78 * row;
        texts.push_back(MakeText(GameApp::kSmallFont, x0 + 101, top, 0.5f, info->name, kNameColour));
        if (shop.paying)
        {
            const std::string price = Format("Price: $%d", info->price);
            // Subtracting the width lines prices up at their right edge, x0 + 351, whatever their
            // number of digits.
            texts.push_back(MakeText(GameApp::kSmallFont, x0 + 351 - HalfWidth(GameApp::kSmallFont, price), top, 0.5f,
                                     price, kNameColour));
        }
        const auto lines = WrapWords(info->description, kDescriptionWidth,
                                     [](const std::string& text) { return HalfWidth(GameApp::kRegularFont, text); });
        for (size_t line = 0; line < lines.size(); ++line)
            texts.push_back(MakeText(GameApp::kRegularFont, x0 + 101,
                                     y0 + 136 + 78 * row + 10 * static_cast<int32_t>(line), 0.5f, lines[line]));
    }
    if (shop.paying)
    {
        const std::string cash = Format("$%d", career.cash);
        texts.push_back(MakeText(GameApp::kSmallFont, CentredLeft(GameApp::kSmallFont, x0 + 338, 0.5f, cash), y0 + 454,
                                 0.5f, cash, kNameColour));
    }
    for (int32_t slot = 0; slot < OutfitterShop::kPackSlots; ++slot)
    {
        const int32_t id = career.packItems[slot];
        const char* label = OutfitterShop::WeaponLabel(id);
        if (label == nullptr)
            continue;
        const int32_t left = x0 + 411 + 73 * (slot % 3), top = y0 + 63 + 72 * (slot / 3);
        texts.push_back(MakeText(GameApp::kRegularFont, left, top + 44, 0.5f, label));
        const int32_t entry = OutfitterShop::ScopeEntry(id);
        const int32_t scope = entry >= 0 ? career.scopes[entry] : 0;
        // Lets through only the values that have a name to show; 0 means no scope, and anything
        // else would read past kScopeNames.
        if (scope == 1 || scope == 2)
            texts.push_back(MakeText(GameApp::kRegularFont, left, top, 0.5f, kScopeNames[scope]));
    }
    if (scopeChooserOpen)
    {
        texts.push_back(MakeText(GameApp::kRegularFont, x0 + 176, y0 + 174, 1.0f, "Choose Scope:"));
        for (int32_t choice = 0; choice < 3; ++choice)
            texts.push_back(
                MakeText(GameApp::kRegularFont, x0 + 176, y0 + 210 + 30 * choice, 1.0f, kScopeChoices[choice]));
    }
    return texts;
}

// Paints back to front: background, rows, pack, outfit and ammunition, then the scope chooser, and
// the texts last. The overlay state is switched off for this and must be switched on again at the
// end.
void OutfitterScreen::Draw()
{
    qDevice* device = gGameApp->device;
    qBitmap* backBuffer = device->GetBackBuffer();
    const CareerRecord& career = gHuntSession->career;
    if (background != nullptr)
        background->Blit(0, 0, backBuffer);
    device->SetOverlayState(false);
    // Gives null for -1 and for ids beyond the list, so empty slots and an unset outfit draw
    // nothing.
    auto icon = [&](int32_t id) -> qBitmap*
    { return id >= 0 && static_cast<size_t>(id) < icons.size() ? icons[static_cast<size_t>(id)] : nullptr; };
    int32_t ids[kRows];
    VisibleRows(ids);
    for (int32_t row = 0; row < kRows; ++row)
    {
        if (ids[row] < 0)
            continue;
        const int32_t top = y0 + 124 + 78 * row;
        if (row == selectedRow && selectionBox != nullptr)
            selectionBox->Blit(x0 + 27, top, backBuffer);
        if (qBitmap* picture = icon(ids[row]))
            picture->Blit(x0 + 30, top, backBuffer);
    }
    if (shop.paying && cashBar != nullptr)
        cashBar->Blit(x0 + 213, y0 + 445, backBuffer);
    const int32_t listed = static_cast<int32_t>(shop.TabItems(tab).size());
    // Decided at each draw, so the arrows follow the current tab's list without SelectTab having
    // to set them. It also keeps the division below from dividing by zero.
    const bool scrolls = listed > kRows;
    for (ImageButton* arrow : {upButton, downButton})
        if (arrow != nullptr)
            arrow->visible = scrolls;
    if (scrolls)
    {
        if (scrollBar != nullptr)
            scrollBar->Blit(x0 + 366, y0 + 153, backBuffer);
        if (slider != nullptr)
        {
            slider->x = x0 + 362;
            // Spreads the scroll range over 141 pixels. With three rows more than fit, scroll 1
            // gives 47 and the slider stands at y0 + 239; scroll 3 reaches the end at y0 + 333,
            // where it is capped.
            slider->y = std::min(y0 + 192 + scroll * 141 / (listed - kRows), y0 + 333);
            slider->Draw(device);
        }
    }
    for (int32_t slot = 0; slot < OutfitterShop::kPackSlots; ++slot)
        if (qBitmap* picture = icon(career.packItems[slot]))
            picture->Blit(x0 + 411 + 73 * (slot % 3), y0 + 63 + 72 * (slot / 3), backBuffer);
    if (qBitmap* picture = icon(career.outfit))
        picture->Blit(x0 + 411, y0 + 361, backBuffer);
    for (int32_t n = 0; n < OutfitterShop::kAmmoSlots; ++n)
        if (qBitmap* picture = icon(career.ammoItems[n]))
            picture->Blit(x0 + 484 + 73 * n, y0 + 361, backBuffer);
    if (scopeChooserOpen && dialogPicture != nullptr)
        dialogPicture->Blit(x0 + 160, y0 + 140, backBuffer);
    DrawScreenTexts(ShopTexts());
    device->SetOverlayState(true);
    if (eqButton != nullptr)
        eqButton->visible = 0;
}

// Puts each quick-slot tool into the first free place of the pack unless it is there already, then
// writes the pack's item ids to the career record, with -1 for an empty place. The shop screen
// shows and changes that record, not the hunter's tools.
void OutfitterScreen::StorePack()
{
    if (!InHunt())
        return;
    Hunter& hunter = *gHuntSession->hunter;
    // The quick slots keep their tools while the shop is open: RestorePack remembers them
    // there and takes them back out of the pack.
    for (int32_t quick = 0; quick < kShopQuickSlots; ++quick)
    {
        Tool* tool = hunter.quickSlots[quick];
        if (tool == nullptr || std::find(std::begin(hunter.pack), std::end(hunter.pack), tool) != std::end(hunter.pack))
            continue;
        for (Tool*& packed : hunter.pack)
            if (packed == nullptr)
            {
                packed = tool;
                break;
            }
    }
    for (int32_t slot = 0; slot < Hunter::kPackSlots; ++slot)
        Career().packItems[slot] = hunter.pack[slot] != nullptr ? hunter.pack[slot]->itemId : -1;
}

// Makes the hunter's pack match the career record after shopping. The order matters: quick slots
// are noted and emptied, dropped items leave the pack, the record's items are set, and only then
// do tools move back to their quick slots.
void OutfitterScreen::RestorePack()
{
    if (!InHunt())
        return;
    Hunter& hunter = *gHuntSession->hunter;
    const CareerRecord& career = Career();
    auto inRecord = [&](int32_t id)
    {
        return id >= 0 &&
               std::find(std::begin(career.packItems), std::end(career.packItems), id) != std::end(career.packItems);
    };
    // Ids are kept rather than pointers because the pack changes below and the tool is looked up
    // again in it. If quick slot 3 held item 4 and the record still lists it, 4 is noted; if it
    // was sold, -1 is noted and the slot stays empty.
    int32_t remembered[kShopQuickSlots];
    for (int32_t quick = 0; quick < kShopQuickSlots; ++quick)
    {
        Tool*& tool = hunter.quickSlots[quick];
        remembered[quick] = tool != nullptr && inRecord(tool->itemId) ? tool->itemId : -1;
        tool = nullptr;
    }
    for (int32_t slot = 0; slot < Hunter::kPackSlots; ++slot)
        if (hunter.pack[slot] != nullptr && !inRecord(hunter.pack[slot]->itemId))
            hunter.RemovePackItem(slot);
    for (int32_t slot = 0; slot < Hunter::kPackSlots; ++slot)
        hunter.SetSlotItem(slot, career.packItems[slot]);
    for (int32_t quick = 0; quick < kShopQuickSlots; ++quick)
    {
        if (remembered[quick] < 0)
            continue;
        for (Tool*& packed : hunter.pack)
            if (packed != nullptr && packed->itemId == remembered[quick])
            {
                hunter.quickSlots[quick] = packed;
                // The tool was in the pack and the quick slot while the shop was open; clearing
                // the pack place leaves it in one place again.
                packed = nullptr;
                break;
            }
    }
    // Comes after the remembered tools are back, so the player's own arrangement has first claim
    // on the slots.
    AutoFillQuickSlots();
    hunter.ApplyOutfit();
}

// Moves tools from the pack to free quick slots if the setting is on. A tool that finds no slot
// stays in the pack.
void OutfitterScreen::AutoFillQuickSlots()
{
    if (!InHunt() || !gGameApp->settings.autoFillQuickSlots)
        return;
    Hunter& hunter = *gHuntSession->hunter;
    Tool** quick = hunter.quickSlots;
    for (Tool*& packed : hunter.pack)
    {
        Tool* tool = packed;
        if (tool == nullptr)
            continue;
        // Weapons take slot 0, then slot 1. With both taken the weapon stays packed, and the loop
        // goes on without trying the other rules.
        if (shop.IsWeapon(tool->itemId))
        {
            for (int32_t slot : {0, 1})
                if (quick[slot] == nullptr)
                {
                    quick[slot] = tool;
                    packed = nullptr;
                    break;
                }
            continue;
        }
        // Slot 2 ends up with the best optic. If item 1 is met first it takes the slot; item 16
        // then outranks it, 3 against 1, and the two trade places, so item 1 lands where 16 was
        // packed. Something that is not an optic in slot 2 is left alone.
        if (const int32_t rank = OpticsRank(tool); rank >= 0)
        {
            if (quick[2] == nullptr)
            {
                quick[2] = tool;
                packed = nullptr;
            }
            else if (OpticsRank(quick[2]) >= 0 && OpticsRank(quick[2]) < rank)
            {
                packed = quick[2];
                quick[2] = tool;
            }
            continue;
        }
        for (const auto& fixed : kFixedQuickSlots)
            if (tool->itemId == fixed.item && quick[fixed.slot] == nullptr)
            {
                quick[fixed.slot] = tool;
                packed = nullptr;
                break;
            }
    }
}
