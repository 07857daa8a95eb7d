/*
 * Runs the mission hub: it lists the mission files, lets the player pick an unlocked one and fit
 * equipment, and starts the hunt. Enter builds the widgets, pictures and mission list, Draw shows
 * them and Leave frees them. The hunt, back and main menu buttons go through StartMission, which
 * for a hunt writes the mission into the career record, sets launching and enters this screen
 * again; Enter then sees the flag and hands over to EnterHunt. While launching is set, input and
 * drawing do nothing. selectedMission counts from 0, while the mission files count from 1.
 */
#include "game/shell/ChallengeHubScreen.h"

#include "core/TeskError.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/platform/DataFileLines.h"
#include "game/shell/AreaTables.h"
#include "game/shell/GameApp.h"
#include "game/shell/HelpScreen.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/MissionRecord.h"
#include "pack/PackFile.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

ChallengeHubScreen* gChallengeHubScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/Hubs/";
constexpr float kTextScale = 0.5f;
constexpr int32_t kSpanLeft = 145, kSpanRight = 475;
// The bottom is the top plus the travel, 128 + 62 = 190, so a change to one of them needs the
// others changed too.
constexpr int32_t kSliderX = 484, kSliderTop = 128, kSliderTravel = 62, kSliderBottom = 190;
//! The driver's alpha blend.
constexpr int32_t kAlphaBlendPreset = 13;
const char* const kLevelWords[] = {"No", "Light", "Heavy"};
// Indexed by the value AreaWeatherKind returns; that function also looks up the file's words here,
// so reordering the list changes the meaning of its result.
const char* const kKindWords[] = {"None", "Rain", "Snow"};
const char* const kCompletedTexts[] = {"", "(Completed on Easy Difficulty)", "(Completed on Medium Difficulty)",
                                       "(Completed on Hard Difficulty)"};

//! The hub's equipment by area: outfit, pack slots 0 and 1, the two ammunition slots, pack
//! slots 9..11 and up to two scope entries (entry, value; entry -1 for none).
struct AreaEquipment
{
    int32_t outfit;
    int32_t pack0, pack1;
    int32_t ammo[2];
    int32_t pack9to11[3];
    int32_t scopes[2][2];
};
// One row for each area, picked by areaNumber. Scope entries must stay below kClearedScopes, or
// AutoEquip and ClearEquipment would leave old values standing.
constexpr AreaEquipment kAreaEquipment[ChallengeHubScreen::kAreas] = {
    {8, 18, 48, {34, 28}, {23, 47, 69}, {{4, 1}, {-1, 0}}},
    {8, 12, 65, {31, 39}, {25, 26, 73}, {{1, 2}, {-1, 0}}},
    {8, 17, 66, {37, 67}, {71, 23, 73}, {{3, 1}, {-1, 0}}},
    {8, 59, 40, {61, 42}, {69, 26, 75}, {{13, 2}, {-1, 0}}},
    {9, 62, 13, {63, 33}, {72, 70, 25}, {{14, 2}, {2, 1}}},
    {9, 13, 3, {32, 28}, {68, 74, 23}, {{2, 2}, {-1, 0}}},
    {6, 49, 12, {28, 30}, {76, 43, 69}, {{1, 1}, {-1, 0}}},
    {6, 49, 13, {28, 32}, {45, 24, 26}, {{2, 2}, {-1, 0}}},
};
//! Pack slots 2..8 of every auto-equipment.
constexpr int32_t kCommonPack[7] = {2, 11, 27, 4, 21, 16, 14};
//! The scope entries auto-equipment clears.
constexpr int32_t kClearedScopes = 16;

//! The price of an item from the item list the hunt hub reads at start-up.
int32_t ItemPrice(int32_t id)
{
    return gHuntHubScreen->items.Price(id);
}

//! The hunt hub's start cash of an area (every hub mode gives the same).
int32_t StartCash(int32_t area)
{
    return AreaStartCash[area][2];
}

// Negative ammunition and pack entries are empty slots and cost nothing. The outfit is priced
// without such a test, as AutoEquip and ClearEquipment both give it an item id.
int32_t EquipmentCost(const CareerRecord& career)
{
    int32_t cost = ItemPrice(career.outfit);
    for (int32_t item : career.ammoItems)
        cost += item >= 0 ? ItemPrice(item) : 0;
    for (int32_t item : career.packItems)
        cost += item >= 0 ? ItemPrice(item) : 0;
    return cost;
}

void SetMapMarksUnused(CareerRecord& career)
{
    const int32_t unused = -1;
    // The -1 goes into the first four bytes of each mark; memcpy writes it there whatever the
    // mark's element type is.
    for (auto& mark : career.areaMapMarks)
        std::memcpy(mark, &unused, sizeof unused);
}

BitmapFont* HubFont()
{
    return gGameApp->fonts[GameApp::kSmallFont];
}

int32_t TextWidth(const std::string& text)
{
    return static_cast<int32_t>(static_cast<float>(HubFont()->GetTextWidth(text.c_str())) * kTextScale);
}

void DrawAt(int32_t x, int32_t y, const std::string& text)
{
    HubFont()->DrawText(gGameApp->device, x, y, kTextScale, text.c_str());
}

void DrawRight(int32_t right, int32_t y, const std::string& text)
{
    DrawAt(right - TextWidth(text), y, text);
}

// A text 130 wide starts at 145 + (330 - 130) / 2 = 245.
void DrawCentred(int32_t y, const std::string& text)
{
    DrawAt(kSpanLeft + (kSpanRight - kSpanLeft - TextWidth(text)) / 2, y, text);
}
} // namespace

ChallengeHubScreen::ChallengeHubScreen()
{
    click = 1;
}

ChallengeHubScreen::~ChallengeHubScreen()
{
    Unload();
}

void ChallengeHubScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/Hubs/ChallengeHunt.tga", &background);
    gGameApp->LoadImage("GameData/Menus/Hubs/ScrollBG.tga", &scrollBackground);
    launching = 0;
    loaded = 1;
    selectableCount = 0;
}

void ChallengeHubScreen::Unload()
{
    // The destructor comes through here too, and the images cannot be handed back once gGameApp is
    // null.
    if (gGameApp == nullptr)
        return;
    if (background != nullptr)
        gGameApp->FreeImage(&background);
    if (scrollBackground != nullptr)
        gGameApp->FreeImage(&scrollBackground);
}

int32_t ChallengeHubScreen::CountMissions()
{
    PackSetExtension(".za");
    int32_t count = 0;
    // The first number that does not open ends the count: with m1, m2 and m4 present the result is
    // 2.
    while (count < kMaxMissions)
    {
        PackFile* file = PackOpen(MissionPath(count + 1).c_str(), "rt");
        if (file == nullptr)
            break;
        PackClose(file);
        ++count;
    }
    return count;
}

// Looks in the area's text file for lines made of the word Weather, a season and a kind, and
// returns an index into kKindWords: 0 for none, 1 for rain, 2 for snow. An area out of range, a
// file that does not open or a season without a line gives 0.
int32_t ChallengeHubScreen::AreaWeatherKind(int32_t area, int32_t season)
{
    if (area < 0 || area >= kAreas)
        return 0;
    PackSetExtension(".za");
    const std::string path = std::string(AreaMapPaths[area]) + ".txt";
    DataFileLines lines(path.c_str(), " ,\t\n\r");
    if (!lines.IsOpen())
    {
        gGameApp->device->DebugLog("Pick Mission Warning: No weather definition file %s", path.c_str());
        return 0;
    }
    int32_t kind = 0;
    std::vector<std::string> words;
    while (lines.Next(words))
    {
        if (words.size() < 3 || strcasecmp(words[0].c_str(), "Weather") != 0)
            continue;
        // Any season word but the other two means Scouting.
        int32_t lineSeason = 0;
        for (int32_t s = 1; s < 3; ++s)
            if (strcasecmp(words[1].c_str(), AreaSeasonNames[s]) == 0)
                lineSeason = s;
        if (lineSeason != season)
            continue;
        // The kind starts afresh on each matching line, so the last line for the season decides:
        // Rain followed by an unknown word ends as 0.
        kind = 0;
        for (int32_t k = 1; k < 3; ++k)
            if (strcasecmp(words[2].c_str(), kKindWords[k]) == 0)
                kind = k;
    }
    return kind;
}

// Counts the results above 0 in missionBest. This is only the figure shown on the screen; Enter
// unlocks missions by the separate missionsCompleted.
int32_t ChallengeHubScreen::CompletedMissions(const CareerRecord& career)
{
    return static_cast<int32_t>(
        std::count_if(std::begin(career.missionBest), std::end(career.missionBest), [](int32_t best) { return best > 0; }));
}

// Null when the list is empty or the index lies outside it; Draw and StartWeatherText test for
// this and leave out the mission's data.
const ChallengeHubScreen::Mission* ChallengeHubScreen::Selected() const
{
    if (selectedMission < 0 || selectedMission >= static_cast<int32_t>(missions.size()))
        return nullptr;
    return &missions[selectedMission];
}

std::string ChallengeHubScreen::CompletedText(const CareerRecord& career) const
{
    // Results are kept for the first missions only; later ones are listed without one.
    if (selectedMission < 0 || selectedMission >= CareerRecord::kMissions)
        return "";
    const int32_t best = career.missionBest[selectedMission];
    return best >= 1 && best <= 3 ? kCompletedTexts[best] : "";
}

std::string ChallengeHubScreen::MissionsCompletedText(const CareerRecord& career) const
{
    char text[64];
    std::snprintf(text, sizeof text, "Missions Completed: %d/%d", CompletedMissions(career),
                  static_cast<int32_t>(missions.size()));
    return text;
}

std::string ChallengeHubScreen::StartWeatherText() const
{
    const Mission* mission = Selected();
    char text[64];
    // The area's kind decides first: without rain or snow there, the text says None whatever the
    // mission's level. Level 0 in a rainy area reads "No Rain", level 1 in a snowy one "Light
    // Snow".
    if (mission != nullptr && mission->areaWeather > 0)
        std::snprintf(text, sizeof text, "Start Weather: %s %s", kLevelWords[mission->weather],
                      kKindWords[mission->areaWeather]);
    else
        std::snprintf(text, sizeof text, "Start Weather: %s", "None");
    return text;
}

void ChallengeHubScreen::ListMissions()
{
    FreeMissions();
    GameApp& app = *gGameApp;
    missions.reserve(kMaxMissions);
    PackSetExtension(".za");
    for (int32_t number = 1; number <= kMaxMissions; ++number)
    {
        MissionRecord record;
        // The first number that cannot be read ends the list, so files after a gap are not shown,
        // and list index i stands for file i + 1.
        if (!record.Read(MissionPath(number).c_str(), app.device))
            break;
        // The picture's slot is registered where it lies: the room reserved below keeps the
        // entries in place until FreeMissions.
        Mission& mission = missions.emplace_back();
        mission.name = record.name;
        mission.weather = record.weather;
        mission.season = record.season;
        mission.map = record.map;
        char picture[64];
        std::snprintf(picture, sizeof picture, "GameData/Missions/MissionPics/M%d.tga", number);
        // Opening the file first is a probe: without a picture the slot stays null, and Draw shows
        // the area's map picture instead.
        if (PackFile* file = PackOpen(picture, "rb"))
        {
            PackClose(file);
            app.LoadImage(picture, &mission.picture);
        }
        mission.areaWeather = AreaWeatherKind(mission.map, mission.season);
    }
}

// Each picture is freed while its slot still exists; clearing the vector first would lose the
// pointers that FreeImage needs.
void ChallengeHubScreen::FreeMissions()
{
    for (Mission& mission : missions)
        if (mission.picture != nullptr)
            gGameApp->FreeImage(&mission.picture);
    missions.clear();
}

int32_t ChallengeHubScreen::Enter()
{
    GameApp& app = *gGameApp;
    // This is the second entry, made by StartMission. Clearing loaded makes Leave return at once,
    // since this path builds no widgets or pictures.
    if (launching)
    {
        loaded = 0;
        EnterHunt();
        return 0;
    }
    loaded = 1;
    BitmapFont* font = HubFont();
    font->red = 1.0f;
    font->green = 1.0f;
    font->blue = 0.2784f;
    for (int32_t area = 0; area < kAreas; ++area)
    {
        char path[64];
        std::snprintf(path, sizeof path, "GameData/Menus/Hubs/Mappics/%d.tga", area);
        app.LoadImage(path, &mapPictures[area]);
    }
    slider = new qSprite;
    slider->Load(app.device, "GameData/Menus/Hubs/ScrollSlider.tga");
    slider->material.SetBlendPreset(kAlphaBlendPreset);
    mainMenuButton = AddMenuButton(357, 436, kFolder, "MainMenu");
    backButton = AddMenuButton(466, 436, kFolder, "Back");
    huntGuideButton = AddMenuButton(373, 381, kFolder, "HuntGuide");
    autoEquipButton = AddMenuButton(373, 252, kFolder, "AutoEquip");
    huntButton = AddMenuButton(550, 436, kFolder, "Hunt");
    scrollUpButton = AddMenuButton(488, 101, kFolder, "ScrollUp");
    scrollDownButton = AddMenuButton(488, 225, kFolder, "ScrollDown");
    // A request set before entering makes the guide button blink; Leave clears it, so it lasts for
    // one visit.
    guideBlinkTimer = guideBlinkRequest ? kGuideBlinkMs : 0;
    blinkToggleTimer = kBlinkToggleMs;
    blinkOn = 1;

    ListMissions();
    const CareerRecord& career = gHuntSession->career;
    const int32_t count = static_cast<int32_t>(missions.size());
    // One mission beyond the completed ones is open, up to the number listed: 3 completed out of
    // 10 gives 4, indexes 0 to 3, and 10 completed gives 10.
    selectableCount = std::clamp(career.missionsCompleted + 1, 0, count);
    // An earlier choice is kept where it still fits. The inner max holds the upper bound at 0 when
    // nothing is selectable, because std::clamp needs an upper bound that is not below the lower
    // one.
    selectedMission = std::clamp(selectedMission, 0, std::max(selectableCount - 1, 0));
    description.clear();
    if (selectableCount > 0)
    {
        MissionRecord record;
        if (record.Read(MissionPath(selectedMission + 1).c_str(), app.device))
        {
            description = record.description;
            areaNumber = record.map;
        }
    }
    // The areas' names the hub shows and a mission takes along come from their files, which
    // also give the tag offers, as in the hunt hub.
    ReadHubAreaDefinitions(app.device);
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    return 0;
}

int32_t ChallengeHubScreen::Leave()
{
    if (!loaded)
        return 0;
    GameApp& app = *gGameApp;
    guideBlinkRequest = 0;
    for (qBitmap*& picture : mapPictures)
        if (picture != nullptr)
            app.FreeImage(&picture);
    FreeMissions();
    delete slider;
    slider = nullptr;
    for (ImageButton** button : {&mainMenuButton, &backButton, &huntGuideButton, &autoEquipButton, &huntButton,
                                 &scrollUpButton, &scrollDownButton})
        RemoveWidgetIn(*button);
    return 0;
}

// Called once selectedMission has changed. The area is read before the equipment is refitted,
// because AutoEquip picks its row by areaNumber; if the file cannot be read, the old description
// and area stay.
void ChallengeHubScreen::SelectMission()
{
    MissionRecord record;
    if (record.Read(MissionPath(selectedMission + 1).c_str(), gGameApp->device))
    {
        description = record.description;
        areaNumber = record.map;
    }
    if (gHuntSession->career.autoEquip)
        AutoEquip();
}

// Empties the pack and scopes, then fills slots 2 to 8 from kCommonPack and slots 0, 1 and 9 to 11
// from the area's row. Area 4, for example, gets outfit 9, items 62 and 13 in the first two slots,
// scope entry 14 set to 2 and entry 2 set to 1.
void ChallengeHubScreen::AutoEquip()
{
    if (launching)
        return;
    CareerRecord& career = gHuntSession->career;
    std::fill(std::begin(career.packItems), std::end(career.packItems), -1);
    std::fill(career.scopes, career.scopes + kClearedScopes, 0);
    std::copy(std::begin(kCommonPack), std::end(kCommonPack), career.packItems + 2);
    const AreaEquipment& equipment = kAreaEquipment[std::clamp(areaNumber, 0, kAreas - 1)];
    career.outfit = equipment.outfit;
    career.packItems[0] = equipment.pack0;
    career.packItems[1] = equipment.pack1;
    std::copy(std::begin(equipment.ammo), std::end(equipment.ammo), career.ammoItems);
    std::copy(std::begin(equipment.pack9to11), std::end(equipment.pack9to11), career.packItems + 9);
    for (const auto& [entry, value] : equipment.scopes)
        if (entry >= 0)
            career.scopes[entry] = value;
}

// Run when auto-equipment is switched off: the slots end up empty, but outfit 6 remains and
// EquipmentCost still counts its price.
void ChallengeHubScreen::ClearEquipment()
{
    if (launching)
        return;
    CareerRecord& career = gHuntSession->career;
    std::fill(std::begin(career.packItems), std::end(career.packItems), -1);
    std::fill(std::begin(career.ammoItems), std::end(career.ammoItems), -1);
    std::fill(career.scopes, career.scopes + kClearedScopes, 0);
    career.outfit = 6;
}

void ChallengeHubScreen::StartMission(int32_t action)
{
    if (launching)
        return;
    GameApp& app = *gGameApp;
    // LeaveHub sees the action first; when it returns true, the call ends before any of the career
    // fields below are written.
    if (LeaveHub(action, returnScreen))
        return;
    // Nothing is unlocked while no mission file is there.
    if (selectableCount <= 0)
        return;
    MissionRecord record;
    if (!record.Read(MissionPath(selectedMission + 1).c_str(), app.device))
    {
        // The file went away after the list was made: the run ends through the entry's error
        // box rather than hunting a mission that is not there.
        app.device->DebugLog("Can't load mission file");
        throw TeskError("Can't load mission file");
    }
    CareerRecord& career = gHuntSession->career;
    career.mode = 2;
    career.hubStarted = 2;
    // Every start adds the area's start cash, as every quick hunt does.
    career.cash += StartCash(areaNumber) - EquipmentCost(career);
    career.season = record.season;
    std::snprintf(career.mapPath, sizeof career.mapPath, "%s.mpb", AreaMapPaths[record.map]);
    std::snprintf(career.areaName, sizeof career.areaName, "%s", AreaNames[record.map]);
    std::fill(std::begin(career.hubCounters), std::end(career.hubCounters), 0);
    career.trophyCount = 0;
    // This keeps only whether there is weather at the start; EnterHunt reads the level from the
    // mission file again.
    career.weatherStart = record.weather != 0 ? 1 : 0;
    career.missionIndex = selectedMission;
    career.missionResult = 0;
    career.area = record.map;
    std::copy(std::begin(record.game), std::end(record.game), career.missionGame);
    std::fill(std::begin(career.rivalKills), std::end(career.rivalKills), 0);
    career.missionVarmints = record.varmints;
    career.penaltyPoints = 0;
    std::fill(std::begin(career.huntPenaltyCounts), std::end(career.huntPenaltyCounts), 0);
    SetMapMarksUnused(career);
    // The flag has to be set before SetScreen, because Enter tests it to choose between building
    // the hub and starting the hunt.
    launching = 1;
    app.SetScreen(this);
}

void ChallengeHubScreen::EnterHunt()
{
    GameApp& app = *gGameApp;
    // Cleared before the area is loaded, so that a later entry builds the hub again even after an
    // early return below.
    launching = 0;
    app.SetScreen(nullptr);
    // A failed load has shown its text and ends the program: no weather for a hunt not there.
    if (!EnterHuntArea(this))
        return;
    MissionRecord record;
    // Weather is started only after the area has been entered. Level 1 passes 20 and a higher
    // level 90; at level 0 nothing is started.
    if (record.Read(MissionPath(selectedMission + 1).c_str(), app.device) && record.weather > 0)
        gHuntSession->SetSkyType(gHuntSession->StartPrecipitation(record.weather == 1 ? 20 : 90));
}

void ChallengeHubScreen::Draw()
{
    if (launching)
        return;
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    qBitmap* backBuffer = device->GetBackBuffer();
    const CareerRecord& career = gHuntSession->career;
    const Mission* mission = Selected();
    background->Blit(0, 0, backBuffer);
    const int32_t area = std::clamp(areaNumber, 0, kAreas - 1);
    if (qBitmap* picture = mission != nullptr && mission->picture != nullptr ? mission->picture : mapPictures[area])
        picture->Blit(141, 100, backBuffer);
    device->SetOverlayState(false);

    BitmapFont* font = HubFont();
    font->red = font->green = font->blue = 1.0f;
    char text[320];
    std::snprintf(text, sizeof text, "Player: %s", career.hunterName);
    DrawAt(kSpanLeft, 292, text);
    DrawRight(kSpanRight, 292, MissionsCompletedText(career));
    // The same sum StartMission stores, shown ahead of the start: cash of 500, start cash of 2000
    // and equipment worth 800 show $1700.
    std::snprintf(text, sizeof text, "Cash: $%d", StartCash(area) + career.cash - EquipmentCost(career));
    DrawCentred(292, text);
    if (mission != nullptr)
    {
        DrawAt(kSpanLeft, 314, mission->name);
        DrawRight(kSpanRight, 314, CompletedText(career));
        std::snprintf(text, sizeof text, "Area: %s", AreaNames[std::clamp(mission->map, 0, kAreas - 1)]);
        DrawAt(kSpanLeft, 326, text);
        DrawCentred(326, StartWeatherText());
        std::snprintf(text, sizeof text, "%s Season", AreaSeasonNames[mission->season]);
        DrawRight(kSpanRight, 326, text);
        DrawAt(kSpanLeft, 338, description);
    }
    device->SetOverlayState(true);

    // More than one mission also means that the divisor below is at least 1. Among 5 missions,
    // index 2 gives 2 / 4, which puts the slider at 128 + 31 = 159; the last index puts it at 190.
    if (selectableCount > 1)
    {
        scrollBackground->Blit(486, 94, backBuffer);
        scrollUpButton->visible = scrollDownButton->visible = 1;
        const float part = static_cast<float>(std::min(selectedMission, selectableCount - 1)) /
                           static_cast<float>(selectableCount - 1);
        slider->x = kSliderX;
        slider->y = std::min(kSliderTop + static_cast<int32_t>(std::lround(part * kSliderTravel)), kSliderBottom);
        slider->Draw(device);
    }
    else
        scrollUpButton->visible = scrollDownButton->visible = 0;

    // Both timers run down by the frame time. The guide button is highlighted only while
    // guideBlinkTimer is above 0, and during that time blinkOn flips whenever the toggle timer has
    // fallen below 0.
    const int32_t frame = device->GetFrameTime();
    guideBlinkTimer -= frame;
    blinkToggleTimer -= frame;
    huntGuideButton->forcedHover = 0;
    if (guideBlinkTimer > 0)
    {
        huntGuideButton->forcedHover = blinkOn;
        if (blinkToggleTimer < 0)
        {
            blinkOn = !blinkOn;
            blinkToggleTimer = kBlinkToggleMs;
        }
    }
    autoEquipButton->forcedPressed = career.autoEquip ? 1 : 0;
}

void ChallengeHubScreen::KeyDown(int32_t key)
{
    if (!launching && key == kKeyEscape)
        StartMission(kBack);
}

void ChallengeHubScreen::MouseDown(int32_t, int32_t x, int32_t y)
{
    // The null test is needed because a miss in WidgetAt would compare equal to a button that has
    // not been made.
    if (launching || gGameApp->WidgetAt(x, y) != autoEquipButton || autoEquipButton == nullptr)
        return;
    CareerRecord& career = gHuntSession->career;
    career.autoEquip = !career.autoEquip;
    autoEquipButton->forcedPressed = career.autoEquip;
    if (career.autoEquip)
        AutoEquip();
    else
        ClearEquipment();
}

void ChallengeHubScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    if (launching)
        return;
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if ((hit == scrollUpButton || hit == scrollDownButton) && selectableCount > 0)
    {
        // Both directions wrap within the unlocked missions: with 4 of them, up from 0 goes to 3
        // and down from 3 goes to 0.
        if (hit == scrollUpButton)
            selectedMission = selectedMission - 1 < 0 ? selectableCount - 1 : selectedMission - 1;
        else
            selectedMission = selectedMission + 1 >= selectableCount ? 0 : selectedMission + 1;
        SelectMission();
        guideBlinkTimer = kGuideBlinkMs;
    }
    else if (hit == mainMenuButton)
        StartMission(kMainMenu);
    else if (hit == backButton)
        StartMission(kBack);
    else if (hit == huntButton)
        StartMission(kStart);
    else if (hit == huntGuideButton)
    {
        gHelpScreen->LoadPage(areaNumber);
        gHelpScreen->returnScreen = this;
        app.SetScreen(gHelpScreen);
    }
}
