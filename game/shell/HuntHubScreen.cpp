/*
 * Lets the player choose an area and equipment, and carries the start of a hunt through its
 * movies. StartHunt writes the choice into the session's career record, sets launching and plays a
 * movie that leads back to this screen. Enter then runs again, sees launching, and either plays
 * the area's movie after the campaign intro or loads the area and hands over to the hunt session.
 * While launching is set, drawing and input do nothing. The career record lives in gHuntSession,
 * which must exist before the screen is used.
 */
#include "game/shell/HuntHubScreen.h"

#include "core/TeskError.h"
#include "driver/qBitmap.h"
#include "driver/qDevice.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/LoadProgress.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/InputSystem.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameHost.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/ScreenText.h"
#include "game/shell/WindowMessage.h"
#include "model/DataPath.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

HuntHubScreen* gHuntHubScreen = nullptr;

namespace
{
constexpr const char* kHubs = "GameData/Menus/Hubs/";
//! The input layer's codes of the left and right Ctrl keys.
constexpr int32_t kLeftCtrl = 0x1D, kRightCtrl = 0x9D;
//! Scope entries the hub fills and clears: one per rifle kind that takes a scope. The last
//! entry of the record belongs to no rifle and keeps what it holds.
constexpr int kHubScopeEntries = 16;
constexpr int32_t kDefaultOutfit = 6;

struct AreaEquipment
{
    // pack0 and pack1 fill pack slots 0 and 1, and pack9to11 fills slots 9 to 11. With kCommonPack
    // in between, slots 0 to 11 are all set.
    int32_t outfit, pack0, pack1, ammo[2], pack9to11[3];
    struct
    {
        int32_t entry, value;
    } scopes[2];
};

// By area; scope value 1 is the 4X, 2 the 6X scope; entry -1 sets nothing.
constexpr AreaEquipment kAreaEquipment[kHuntingAreas] = {
    {8, 59, 48, {61, 28}, {24, 26, 71}, {{13, 2}, {-1, 0}}}, {9, 12, 65, {31, 39}, {23, 47, 69}, {{1, 2}, {-1, 0}}},
    {7, 17, 66, {37, 67}, {74, 69, 73}, {{3, 1}, {-1, 0}}},  {6, 18, 40, {34, 42}, {69, 26, 75}, {{4, 1}, {-1, 0}}},
    {6, 62, 13, {63, 33}, {22, 70, 75}, {{14, 2}, {2, 1}}},  {8, 13, 3, {32, 28}, {75, 24, 69}, {{2, 2}, {-1, 0}}},
    {6, 48, 12, {28, 30}, {71, 47, 69}, {{1, 1}, {-1, 0}}},  {7, 48, 13, {29, 32}, {71, 69, 26}, {{2, 2}, {-1, 0}}},
};
//! Pack slots 2..8 of every auto-equipped pack.
constexpr int32_t kCommonPack[7] = {2, 11, 27, 4, 21, 16, 14};

CareerRecord& Career()
{
    return gHuntSession->career;
}

// An area outside the table, negative ones included, uses the last row, so the result can index
// the area tables directly.
int32_t HubRow(int32_t area)
{
    return area >= 0 && area < kAreaRows ? area : kAreaRows - 1;
}

// Modes outside 0 to 2 take the nearest column of the start cash table.
int32_t ModeColumn(int32_t mode)
{
    return std::clamp(mode, 0, 2);
}

void Add(std::vector<ScreenText>& texts, int32_t x, int32_t y, const std::string& text)
{
    texts.push_back(MakeText(GameApp::kSmallFont, x, y, 0.5f, text));
}

// Centres on the midpoint of the two edges: 145 and 475 give 310.
void AddCentred(std::vector<ScreenText>& texts, int32_t left, int32_t right, int32_t y, const std::string& text)
{
    Add(texts, CentredLeft(GameApp::kSmallFont, (left + right) / 2, 0.5f, text), y, text);
}

// Measures at the 0.5 scale that Add draws with. Without the font the width is 0.
int32_t TextWidth(const std::string& text)
{
    BitmapFont* font = gGameApp->fonts[GameApp::kSmallFont];
    return font != nullptr ? static_cast<int32_t>(font->GetTextWidth(text.c_str()) * 0.5f) : 0;
}

// Cuts the result at 255 characters. The values go to snprintf as they are, so they must match the
// format: a std::string has to be passed through c_str().
std::string Format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}
} // namespace

HuntHubScreen::HuntHubScreen()
{
    click = 1;
}

HuntHubScreen::~HuntHubScreen()
{
    Unload();
}

// A map picture that fails to load ends this with a TeskError, before the item list is read and
// the flags are reset.
void HuntHubScreen::Load()
{
    GameApp& app = *gGameApp;
    app.LoadImage("GameData/Menus/Hubs/QuickHunt.tga", &quickBackground);
    app.LoadImage("GameData/Menus/Hubs/CampaignHunt.tga", &campaignBackground);
    app.LoadImage("GameData/Menus/Hubs/ScrollBG.tga", &scrollBackground);
    for (int32_t index = 0; index < kAreaRows; ++index)
    {
        const std::string path = Format("GameData/Menus/Hubs/Mappics/%d.tga", index);
        qBitmap*& picture = mapPictures[index];
        app.device->CreateBitmap(&picture);
        if (picture->Load(DataFilePath(path).c_str(), 0, 0) < 0)
        {
            const char* reason = picture->GetErrorString(0);
            // Copied before the bitmap is released, so the message does not depend on it
            // afterwards.
            const std::string error = reason != nullptr ? reason : "";
            picture->Release();
            // Cleared so that Unload does not release the same bitmap again.
            picture = nullptr;
            throw TeskError("%s", error.c_str());
        }
        // Brings the picture into the back buffer's format, which Draw blits it to.
        picture->Reformat(app.device->GetBackBuffer()->GetFormat());
    }
    gHuntSession->returnScreen = this;
    items.Read(ItemList::kPath, app.device);
    launching = 0;
    introPending = 0;
    loaded = 1;
}

// Also called by the destructor, so each released map picture is set to null and a second run
// passes over it.
void HuntHubScreen::Unload()
{
    for (qBitmap*& picture : mapPictures)
        if (picture != nullptr)
        {
            picture->Release();
            picture = nullptr;
        }
    // The images are freed through the app, which may no longer exist when the screen is
    // destroyed.
    if (gGameApp != nullptr)
        for (qBitmap** slot : {&quickBackground, &campaignBackground, &scrollBackground})
            gGameApp->FreeImage(slot);
    returnScreen = nullptr;
}

// Names this screen as the one after the movie, which is what makes Enter run a second time during
// a launch.
void HuntHubScreen::PlayThen(const char* movie)
{
    gPlayMovie->SetMovies(movie, "");
    gPlayMovie->nextScreen = this;
    gGameApp->SetScreen(gPlayMovie);
}

// Has two roles: during a launch it moves on to the next movie or the hunt, otherwise it builds
// the hub's widgets.
int32_t HuntHubScreen::Enter()
{
    GameApp& app = *gGameApp;
    if (launching)
    {
        // No widgets are made on this path, and a cleared loaded tells Leave to skip removing
        // them.
        loaded = 0;
        if (introPending)
        {
            // Cleared before the movie starts, so the next Enter goes on to the hunt instead of
            // playing it again.
            introPending = 0;
            PlayThen(AreaMovies[HubRow(areaNumber)]);
        }
        else
            EnterHunt();
        return 0;
    }
    loaded = 1;
    slider = new qSprite(app.device, "GameData/Menus/Hubs/ScrollSlider.tga");
    slider->material.SetBlendPreset(13);
    const std::string hubs = kHubs;
    mainMenuButton = AddStemButton(357, 436, hubs + "MainMenu");
    backButton = AddStemButton(466, 436, hubs + "Back");
    seasonUpButton = AddStemButton(349, 250, hubs + "SeasonUp");
    seasonDownButton = AddStemButton(349, 271, hubs + "SeasonDown");
    guideButton = AddStemButton(373, 381, hubs + "HuntGuide");
    // These three are made and removed with the others but start out hidden.
    for (ImageButton* hidden : {seasonUpButton, seasonDownButton, guideButton})
        hidden->visible = 0;
    autoEquipButton = AddStemButton(373, 252, hubs + "AutoEquip");
    huntButton = AddStemButton(550, 436, hubs + "Hunt");
    scrollUpButton = AddStemButton(488, 101, hubs + "ScrollUp");
    scrollDownButton = AddStemButton(488, 225, hubs + "ScrollDown");
    ReadHubAreaDefinitions(app.device);
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    // In campaign mode the hunt starts at once, without waiting for the Hunt button. It comes last
    // because StartHunt switches screens and Leave then removes the widgets made above.
    if (hubMode == 1)
        StartHunt(kStart);
    return 0;
}

int32_t HuntHubScreen::Leave()
{
    if (!loaded)
        return 0;
    delete slider;
    slider = nullptr;
    for (ImageButton** button : {&mainMenuButton, &backButton, &seasonUpButton, &seasonDownButton, &guideButton,
                                 &autoEquipButton, &huntButton, &scrollUpButton, &scrollDownButton})
        RemoveWidgetIn(*button);
    return 0;
}

// Returns true when the action was one of the two ways out and the screen has been switched. The
// caller's return screen is passed by reference because going back uses it up.
bool LeaveHub(int32_t action, Screen*& returnScreen)
{
    GameApp& app = *gGameApp;
    if (action == HuntHubScreen::kMainMenu)
    {
        app.SetScreen(gMainMenuScreen);
        return true;
    }
    if (action == HuntHubScreen::kBack)
    {
        // Read before the pointer is cleared on the next line.
        Screen* back = returnScreen != nullptr ? returnScreen : gMainMenuScreen;
        returnScreen = nullptr;
        app.SetScreen(back);
        return true;
    }
    return false;
}

// Handles every hub action: leaving is tried first, and only kStart goes on to change the career
// record.
void HuntHubScreen::StartHunt(int32_t action)
{
    // A second start during the movies would charge for the equipment again.
    if (launching)
        return;
    if (LeaveHub(action, returnScreen))
        return;
    if (action != kStart)
        return;
    CareerRecord& career = Career();
    const int32_t row = HubRow(areaNumber);
    career.missionResult = -1;
    career.mode = hubMode;
    career.hubStarted = 2;
    // Start cash and equipment are booked in quick mode and in area 0; later campaign areas keep
    // the cash as it stands. Start cash of 500 with equipment for 120 adds 380.
    if (hubMode == 0 || areaNumber == 0)
        career.cash += AreaStartCash[row][ModeColumn(hubMode)] - EquipmentCost();
    std::snprintf(career.mapPath, sizeof career.mapPath, "%s.mpb", AreaMapPaths[row]);
    std::snprintf(career.areaName, sizeof career.areaName, "%s", AreaNames[row]);
    std::fill(std::begin(career.hubCounters), std::end(career.hubCounters), 0);
    career.trophyCount = 0;
    career.weatherStart = 0;
    // The table's last row is no numbered area and is recorded as -1.
    career.area = row == kAreaRows - 1 ? -1 : row;
    std::fill(std::begin(career.rivalKills), std::end(career.rivalKills), 0);
    career.penaltyPoints = 0;
    std::fill(std::begin(career.huntPenaltyCounts), std::end(career.huntPenaltyCounts), 0);
    for (auto& mark : career.areaMapMarks)
    {
        // Writes -1 over the first four bytes of each mark and leaves anything after them as it
        // was.
        const int32_t unused = -1;
        std::memcpy(mark, &unused, sizeof unused);
    }
    // Set before the screen changes, since the Enter that follows the movie depends on it.
    launching = 1;
    // The first campaign area gets two movies: the intro now, and the area's own from Enter.
    // Otherwise the area's movie plays now and the hunt follows.
    introPending = hubMode == 1 && areaNumber == 0;
    PlayThen(introPending ? "CampaignIntro" : AreaMovies[row]);
}

void HuntHubScreen::AutoEquip()
{
    if (launching)
        return;
    CareerRecord& career = Career();
    // Emptied first so that no item from an earlier choice survives beside the kit.
    std::fill(std::begin(career.packItems), std::end(career.packItems), -1);
    std::fill(career.scopes, career.scopes + kHubScopeEntries, 0);
    std::copy(std::begin(kCommonPack), std::end(kCommonPack), career.packItems + 2);
    // Outside the table of kits just the common pack is given; outfit and ammunition stay as they
    // were.
    if (areaNumber < 0 || areaNumber >= kHuntingAreas)
        return;
    const AreaEquipment& kit = kAreaEquipment[areaNumber];
    career.outfit = kit.outfit;
    career.packItems[0] = kit.pack0;
    career.packItems[1] = kit.pack1;
    career.ammoItems[0] = kit.ammo[0];
    career.ammoItems[1] = kit.ammo[1];
    std::copy(std::begin(kit.pack9to11), std::end(kit.pack9to11), career.packItems + 9);
    // Area 4 uses both pairs and sets entry 14 to 2 and entry 2 to 1; the other areas set one
    // scope, their second pair being -1.
    for (const auto& scope : kit.scopes)
        if (scope.entry >= 0)
            career.scopes[scope.entry] = scope.value;
}

// Unlike AutoEquip this also empties the ammunition slots and puts the outfit back to the default.
void HuntHubScreen::ClearEquipment()
{
    if (launching)
        return;
    CareerRecord& career = Career();
    std::fill(std::begin(career.packItems), std::end(career.packItems), -1);
    std::fill(std::begin(career.ammoItems), std::end(career.ammoItems), -1);
    std::fill(career.scopes, career.scopes + kHubScopeEntries, 0);
    career.outfit = kDefaultOutfit;
}

void LoadSessionArea(const char* mapPath)
{
    gHuntSession->LoadArea(mapPath, true);
}

// Runs the load and turns an exception into a message and the end of the program. A TeskError
// supplies its own text; for other standard exceptions the last progress step is reported, to show
// how far the load got. Callers must stop when it returns false.
bool RunAreaLoad(const std::function<void()>& load)
{
    GameApp& app = *gGameApp;
    std::string failure;
    try
    {
        load();
    }
    catch (const TeskError& error)
    {
        failure = error.what();
    }
    catch (const std::exception&)
    {
        failure = Format("Crash at percentage: %d", gLoadProgress.lastStep);
    }
    if (failure.empty())
        return true;
    // Ends the program: say why, not only in the log.
    app.device->DebugLog("%s", failure.c_str());
    app.host.ShowErrorBox(failure.c_str());
    app.running = 0;
    return false;
}

bool EnterHuntArea(Screen* returnScreen)
{
    GameApp& app = *gGameApp;
    if (!RunAreaLoad([] { LoadSessionArea(gHuntSession->career.mapPath); }))
        return false;
    // The music and the current screen are left alone until the area has loaded.
    app.StopMusic();
    gHuntSession->returnScreen = returnScreen;
    app.SetScreen(gHuntSession);
    return true;
}

void HuntHubScreen::EnterHunt()
{
    // Cleared here so that the hub builds its widgets again when the hunt returns to it.
    launching = 0;
    // The old screen is left before the load starts. As loaded is 0 by then, the hub's Leave has
    // nothing to take down.
    gGameApp->SetScreen(nullptr);
    EnterHuntArea(this);
}

int32_t HuntHubScreen::EquipmentCost() const
{
    const CareerRecord& career = Career();
    int32_t cost = items.Price(career.outfit);
    for (int32_t id : career.ammoItems)
        cost += items.Price(id);
    for (int32_t id : career.packItems)
        cost += items.Price(id);
    return cost;
}

// Sums one season's price over all tag offers of the area. A season out of range costs nothing.
int32_t HuntHubScreen::TagCost(int32_t season) const
{
    if (season < 0 || season >= kAreaSeasons)
        return 0;
    int32_t cost = 0;
    for (const AreaTagOffer& offer : AreaTagOffers[HubRow(areaNumber)])
        cost += offer.prices[season];
    return cost;
}

// Works out the figure for display only; the record's cash changes in StartHunt.
int32_t HuntHubScreen::ShownCash() const
{
    const CareerRecord& career = Career();
    int32_t cash = AreaStartCash[HubRow(areaNumber)][ModeColumn(hubMode)] + career.cash - EquipmentCost();
    // Quick mode with auto-equip also takes off the tags for the chosen season.
    if (hubMode == 0 && career.autoEquip)
        cash -= TagCost(career.season);
    return cash;
}

// Builds the status line and the tag table, in a compact form or the detailed one toggled by
// Ctrl+F1.
std::vector<ScreenText> HuntHubScreen::HubTexts() const
{
    const CareerRecord& career = Career();
    const int32_t row = HubRow(areaNumber);
    std::vector<ScreenText> texts;
    Add(texts, 145, 292, Format("Player: %s", career.hunterName));
    const std::string area = Format("Area: %s", AreaNames[row]);
    // Aligned to the right edge at 475: a text 80 wide starts at 395.
    Add(texts, 475 - TextWidth(area), 292, area);
    AddCentred(texts, 145, 475, 292, Format("Cash: $%d", ShownCash()));
    if (detailedView)
    {
        Add(texts, 145, 312, "Game:");
        Add(texts, 225, 312, "Number tags for season : Cost : Cash awarded");
    }
    else
    {
        Add(texts, 210, 312, "Game:");
        AddCentred(texts, 355, 390, 312, "Season Tags");
    }
    for (int32_t entry = 0; entry < kAreaTagEntries; ++entry)
    {
        const AreaTagOffer& offer = AreaTagOffers[row][entry];
        // An unused entry leaves its line blank, because the height follows the entry number:
        // entry 3 is at 354 whether or not entry 2 is used.
        if (offer.species < 0)
            continue;
        const int32_t y = 324 + 10 * entry;
        const SpeciesInfo* species = gHuntSession->FindSpecies(offer.species);
        Add(texts, detailedView ? 145 : 210, y, species != nullptr ? species->name : "");
        if (detailedView)
        {
            const int32_t value = species != nullptr ? species->value : 0;
            const char* formats[kAreaSeasons] = {"Tags  S %d:$%-3d:$%-3d", "E %d:$%-3d:$%-3d", "L %d:$%-3d:$%-3d"};
            const int32_t columns[kAreaSeasons] = {225, 315, 385};
            // The last figure is the species' value times the tags, divided by 4 in whole numbers:
            // a value of 50 with 3 tags gives 150 / 4 = 37.
            for (int32_t season = 0; season < kAreaSeasons; ++season)
                Add(texts, columns[season], y,
                    Format(formats[season], offer.tags[season], offer.prices[season], value * offer.tags[season] / 4));
        }
        else
        {
            // The compact table covers seasons 1 and 2 only, centred on 372 and 402, and leaves
            // out a count of 0.
            if (offer.tags[1] != 0)
                AddCentred(texts, 355, 390, y, std::to_string(offer.tags[1]));
            if (offer.tags[2] != 0)
                AddCentred(texts, 385, 420, y, std::to_string(offer.tags[2]));
        }
    }
    return texts;
}

void HuntHubScreen::Draw()
{
    if (launching)
        return;
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    qBitmap* backBuffer = device->GetBackBuffer();
    const CareerRecord& career = Career();
    const int32_t row = HubRow(areaNumber);
    device->SetOverlayState(false);
    if (qBitmap* background = hubMode == 1 ? campaignBackground : quickBackground)
        background->Blit(0, 0, backBuffer);
    if (scrollBackground != nullptr)
        scrollBackground->Blit(486, 94, backBuffer);
    if (slider != nullptr)
    {
        // Areas 0 to 7 spread over the slider's path from 128 to 190, so area 3 is at 128 + 27 =
        // 155. Area 8 lies outside that range and is shown at the top.
        const int32_t shown = areaNumber == 8 ? 0 : areaNumber;
        const int32_t y = std::min(128 + static_cast<int32_t>(std::lround(shown * 62.0 / 7.0)), 190);
        slider->x = 484;
        slider->y = y;
        slider->Draw(device);
    }
    DrawScreenTexts(HubTexts());
    device->SetOverlayState(true);
    if (mapPictures[row] != nullptr)
        mapPictures[row]->Blit(141, 100, backBuffer);
    // Set from the record on each draw, so the button stays down while auto-equip is on, however
    // it was changed.
    if (autoEquipButton != nullptr)
        autoEquipButton->forcedPressed = career.autoEquip ? 1 : 0;
}

void HuntHubScreen::KeyDown(int32_t key)
{
    if (launching)
        return;
    // Goes through StartHunt so that ESC and the Back button take the same path.
    if (key == kKeyEscape)
        StartHunt(kBack);
    else if (key == kKeyF1)
    {
        InputSystem* input = gGameApp->input;
        if (input != nullptr && (input->GetKeyState(kLeftCtrl) || input->GetKeyState(kRightCtrl)))
            detailedView = !detailedView;
    }
}

// Handles only the auto-equip toggle, which acts on the press; the other buttons act on release in
// MouseUp.
void HuntHubScreen::MouseDown(int32_t, int32_t x, int32_t y)
{
    if (launching)
        return;
    Widget* hit = gGameApp->WidgetAt(x, y);
    // The null test comes first because a missing button is null too and would otherwise match a
    // click on nothing.
    if (hit == nullptr || hit != autoEquipButton)
        return;
    CareerRecord& career = Career();
    career.autoEquip = !career.autoEquip;
    autoEquipButton->forcedPressed = career.autoEquip;
    if (career.autoEquip)
    {
        AutoEquip();
        // firstHunt is kept opposite to autoEquip: 0 when it is switched on, 1 when it is switched
        // off.
        career.firstHunt = 0;
    }
    else
    {
        ClearEquipment();
        career.firstHunt = 1;
    }
}

void HuntHubScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    if (launching)
        return;
    Widget* hit = gGameApp->WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if (hit == scrollUpButton || hit == scrollDownButton)
    {
        // Steps through areas 0 to 7 and wraps at both ends: up from 0 gives 7 and down from 7
        // gives 0. From area 8, up leads to 7 and down to 0.
        areaNumber =
            hit == scrollUpButton ? (areaNumber <= 0 ? 7 : areaNumber - 1) : (areaNumber >= 7 ? 0 : areaNumber + 1);
        // Kits differ by area, so the new area's kit has to replace the one chosen for the last.
        if (Career().autoEquip)
            AutoEquip();
    }
    else if (hit == mainMenuButton)
        StartHunt(kMainMenu);
    else if (hit == backButton)
        StartHunt(kBack);
    else if (hit == huntButton)
        StartHunt(kStart);
}
