/*
 * Closes the books of a finished hunt and shows its trophies, the campaign or mission standing and
 * badges that lead to the score lists. Enter builds the widgets and then runs CloseBooks, which
 * settles penalties, enters scores and saves the profile. ShowScores raises backFromScores before
 * it switches away, so coming back rebuilds the widgets without closing the books twice;
 * trophyPlaces, campaignPlace and the selection outlive that detour. Return or Escape clears the
 * flag and, once no congratulation is up, Continue chooses the next screen.
 */
#include "game/shell/SummaryScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/HighScoreScreen.h"
#include "game/shell/HuntBooks.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewGameScreen.h"
#include "game/shell/ScoreLists.h"
#include "game/shell/ScoreTable.h"
#include "game/shell/TextLabel.h"
#include "game/shell/TrophyText.h"
#include "render/qSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

SummaryScreen* gSummaryScreen = nullptr;

// Indexed by RivalNumber, like the portraits and lines below, so the three tables must keep the
// same order. Entry 0 is the fallback for a level outside the table.
const char* const kRivalNames[SummaryScreen::kRivals] = {"None",        "Orrin Dalby", "Wade Pellam", "Cole Varnum",
                                                         "Hale Brisco", "Ned Colvane", "Roy Tessing", "Amos Tobrecht"};

namespace
{
// Entry 0 has no picture, so Enter loads none and Draw leaves the portrait out.
const char* const kRivalPortraits[SummaryScreen::kRivals] = {nullptr,
                                                             "GameData/People/OrrinDalby.tga",
                                                             "GameData/People/WadePellam.tga",
                                                             "GameData/People/ColeVarnum.tga",
                                                             "GameData/People/HaleBrisco.tga",
                                                             "GameData/People/NedColvane.tga",
                                                             "GameData/People/RoyTessing.tga",
                                                             "GameData/People/AmosTobrecht.tga"};

//! What the rival says after a mission: [rival][0] when it failed, [rival][1] when it succeeded.
const char* const kRivalLines[SummaryScreen::kRivals][2] = {
    {"none", "none"},
    {"Told ya I'd take the prize, now\nskiddadle.", "You won fair and square, must be\nthat new fangled gun."},
    {"Wow I can't believe I won!", "One of these days I'll get that\nmonster buck."},
    {"I knew my militia training would pay\noff.", "You were a better man today, I\nsalute you."},
    {"One shot, one deer!", "You beat me and you don't even\nenjoy then thrill of the kill!"},
    {"I thought of you while dressing my\nkill.", "You still need practice, but good job."},
    {"Was there any doubt I would win,\nchap.", "I can't believe you defeated me, it's\nunheard of."},
    {"Good luck next time.", "You did good."}};

const char* const kSummary = "GameData/Menus/Summary/";
constexpr int32_t kRowLeft = 328, kRowTop = 110, kRowStep = 21;
//! The trophy badge's and the campaign badge's areas (exclusive edges).
constexpr int32_t kTrophyBadge[4] = {544, 245, 600, 335};
// Left, top, right, bottom. Draw puts the badge at the first two, and Inside tests the mouse
// against all four.
constexpr int32_t kCampaignBadge[4] = {264, 245, 304, 309};
// Opaque black, given as the colour key to both badge pictures.
constexpr ARGB kBadgeKey = 0xFF000000;
constexpr int32_t kPortraitSize = 48;

bool Inside(const int32_t area[4], int32_t x, int32_t y)
{
    // Points on an edge are outside: for the trophy badge x = 544 misses and 545 hits.
    return area[0] < x && x < area[2] && area[1] < y && y < area[3];
}

CareerRecord& Career()
{
    return gHuntSession->career;
}

int32_t RivalNumber(const CareerRecord& career)
{
    // A level below 0 or past the last rival becomes 0, so the rival tables are never read out of
    // bounds.
    return career.rivalLevel >= 0 && career.rivalLevel < SummaryScreen::kRivals ? career.rivalLevel : 0;
}

std::string SpeciesName(int32_t id)
{
    // Returned as a string of its own, so a caller that passes c_str() on may use it only within
    // the same statement. An unknown id gives an empty name.
    const SpeciesInfo* species = gHuntSession->FindSpecies(id);
    return species != nullptr ? species->name : "";
}

//! The species record whose column of the per-species arrays is index, or null.
const SpeciesInfo* SpeciesAtIndex(int32_t index)
{
    for (qListNode<SpeciesInfo>* node = gHuntSession->species.head; node != nullptr; node = node->next)
        if (node->item->index == index)
            return node->item;
    return nullptr;
}

// Here x is the middle of the text; CentredLeft turns it into the left edge that MakeText takes.
ScreenText Centred(int32_t x, int32_t y, const std::string& text)
{
    return MakeText(GameApp::kRegularFont, CentredLeft(GameApp::kRegularFont, x, 1.0f, text), y, 1.0f, text);
}

} // namespace

SummaryScreen::SummaryScreen()
{
    click = 1;
    // No trophy shows a badge until CloseBooks has entered the scores.
    std::fill(std::begin(trophyPlaces), std::end(trophyPlaces), kNoPlace);
}

SummaryScreen::~SummaryScreen()
{
    Unload();
}

void SummaryScreen::Load()
{
    GameApp& app = *gGameApp;
    app.LoadImage("GameData/Menus/Summary/SummaryBG.tga", &background);
    app.LoadImage("GameData/Menus/Summary/ScrollBG.tga", &scrollBackground);
    // These four pictures stay from Load to Unload, while the area picture and the portrait depend
    // on the career and are loaded at each Enter.
    app.LoadImage("GameData/Menus/hiscore.tga", &badge);
    badge->SetColorKey(kBadgeKey);
    app.LoadImage("GameData/Menus/hiscoreO.tga", &badgeHover);
    badgeHover->SetColorKey(kBadgeKey);
}

void SummaryScreen::Unload()
{
    // The destructor comes through here as well, and without an app there is nothing to free the
    // pictures with.
    if (gGameApp == nullptr)
        return;
    for (qBitmap** picture : {&badge, &badgeHover, &background, &scrollBackground})
        gGameApp->FreeImage(picture);
}

int32_t SummaryScreen::TrophyCount() const
{
    // The record's own count is not used directly: trophies, trophyLabels and trophyPlaces are all
    // indexed up to this value.
    return std::clamp(gHuntSession->career.trophyCount, 0, CareerRecord::kTrophies);
}

int32_t SummaryScreen::Enter()
{
    GameApp& app = *gGameApp;
    CareerRecord& career = Career();
    slider = new qSprite(app.device, "GameData/Menus/Summary/ScrollSlider.tga");
    slider->material.SetBlendPreset(13);
    scrollUp = AddStemButton(594, 93, std::string(kSummary) + "ScrollUp");
    scrollDown = AddStemButton(594, 200, std::string(kSummary) + "ScrollDown");
    continueButton = AddStemButton(530, 435, std::string(kSummary) + "Continue");
    // Set before CloseBooks, which may put up a new dialog; a null here tells MouseUp and KeyDown
    // that none is showing.
    congratulations = nullptr;

    // Comes ahead of CloseBooks, so on a first entry the profile saved there takes in what this
    // changes in the career.
    if (career.challengeCareer && career.missionResult == 1)
        RecordMissionSuccess(career);

    const int32_t count = TrophyCount();
    // Label i stands for trophies[i], and the selection, the trophy details and the score places
    // all rely on that index.
    for (int32_t i = 0; i < count; ++i)
    {
        TextLabel* label =
            app.AddText(kRowLeft, kRowTop + kRowStep * i, "%s", SpeciesName(career.trophies[i].species).c_str());
        std::copy(std::begin(kListHighlight), std::end(kListHighlight), label->highlightColor);
        label->hoverHighlight = 1;
        label->visible = i < kVisibleRows;
        trophyLabels[i] = label;
    }
    if (count <= kVisibleRows)
        scrollUp->visible = scrollDown->visible = 0;

    char path[64];
    // The picture files count from 1 and areas from 0, so area 0 loads 1.tga. The folder takes 31
    // characters, a number at most 11 and the extension 4, which fits in 64.
    std::snprintf(path, sizeof path, "GameData/Menus/Summary/mappics/%d.tga", career.area + 1);
    app.LoadImage(path, &areaPicture);
    // Loaded whatever the kind of game; RivalTop decides whether it is drawn.
    if (const char* portrait = kRivalPortraits[RivalNumber(career)])
        app.LoadImage(portrait, &rivalPortrait);

    // On the way back from the score lists the hunt has already been settled. Going on would
    // charge, score and save it again, and would lose the campaign place and the selection.
    if (backFromScores)
        return 0;
    campaignPlace = kNoPlace;
    scroll = selected = 0;
    CloseBooks();
    return 0;
}

// The steps work on the same career one after another, and SaveProfile comes last so that the
// stored profile includes whatever they changed. Enter must run this once for each hunt.
void SummaryScreen::CloseBooks()
{
    GameApp& app = *gGameApp;
    CareerRecord& career = Career();
    // Zero means there is no hint to show; any other value is the hint's number.
    if (const int32_t hint = ChargeUnclaimedKills(career, gHuntSession->claimableCount))
        app.ShowHint(hint);
    MoveOffencesToCareer(career);
    // Species that find no room are only reported in the log; the rest of the closing goes on.
    if (const int32_t withoutRoom = KeepBestTrophies(career))
        app.device->DebugLog("Warning: the hunter's best trophies have no room for %d more species", withoutRoom);

    // Taken once, so the trophy scores and the campaign score of one hunt carry the same time.
    const int32_t now = static_cast<int32_t>(std::time(nullptr));
    ScoreTable table;
    table.Load(kScoreFile);
    EnterTrophyScores(career, table, now, trophyPlaces);
    std::string error;
    // A failed save is logged and does not stop the closing: trophyPlaces comes from the table in
    // memory, so the badges still show.
    if (!table.Save(kScoreFile, &error))
        app.device->DebugLog("Warning: %s", error.c_str());

    // The end is judged only in a campaign game, because the mode is tested first. The campaign
    // score goes into the table that already holds the trophy scores, so the second save writes
    // both.
    if (career.mode == kCampaignGame && JudgeCampaignEnd(career, gHuntSession->AllTagsFilled()))
    {
        campaignPlace = EnterScore(table, ScoreTable::kCampaignList, career.hunterName, 0, CampaignTotal(career), now);
        if (!table.Save(kScoreFile, &error))
            app.device->DebugLog("Warning: %s", error.c_str());
        if (campaignPlace != kNoPlace)
        {
            congratulations =
                app.AddDialog(-1, -1, "Congratulations! You made\nthe Campaign High Score List!", MessageDialog::kOk);
            // AddDialog's result is tested before use; with no dialog the screen simply carries
            // on, and the campaign badge still leads to the list.
            if (congratulations != nullptr)
                congratulations->textOffsetY = -5;
        }
    }
    gLodgeScreen->SaveProfile(career);
    selected = 0;
}

int32_t SummaryScreen::SliderTop() const
{
    // The early return also keeps the division below from meeting zero, which exactly five
    // trophies would give. With 9 trophies and scroll 1 the share is 1 / 4, 45 times that is cut
    // to 11, and the top is 134.
    const int32_t count = TrophyCount();
    if (count <= kVisibleRows)
        return 123;
    const float share = static_cast<float>(scroll) / static_cast<float>(count - kVisibleRows);
    return std::min(123 + TruncateToInt(share * 45.0f), 168);
}

void SummaryScreen::ShowVisibleRows()
{
    for (int32_t i = 0; i < TrophyCount(); ++i)
        if (trophyLabels[i] != nullptr)
        {
            trophyLabels[i]->visible = scroll <= i && i < scroll + kVisibleRows;
            trophyLabels[i]->highlighted = i == selected;
        }
}

// Finds where StatusTexts puts the rival's name by counting the same lines: the first at 279, then
// 12 for each species asked for and 12 for varmints. Two species and varmints give 315. Both
// methods must change together, or the portrait drifts away from its text. The result is -1 when
// there is no judged mission, and Draw then shows no portrait.
int32_t SummaryScreen::RivalTop() const
{
    const CareerRecord& career = Career();
    if (career.mode != kMissionGame || career.missionResult < 0)
        return -1;
    int32_t y = 279;
    for (int32_t index = 0; index < CareerRecord::kSpecies; ++index)
        if (career.missionGame[index] > 0)
            y += 12;
    if (career.missionVarmints > 0)
        y += 12;
    return y;
}

std::vector<ScreenText> SummaryScreen::StatusTexts() const
{
    const CareerRecord& career = Career();
    std::vector<ScreenText> texts;
    // The length is bounded by the field's width, so a name that fills it without a closing zero
    // is not read past its end.
    const std::string name(career.hunterName, strnlen(career.hunterName, CareerRecord::kTextWidth));
    texts.push_back(MakeText(GameApp::kSmallFont, 102, 381, 0.6f, "Player: " + name));
    char line[512];
    if (career.mode == kCampaignGame)
    {
        std::snprintf(line, sizeof line, "Score: %d", CampaignTotal(career));
        texts.push_back(MakeText(GameApp::kSmallFont, 68, 266, 0.5f, line));
        std::snprintf(line, sizeof line, "Number of trophy types: %d", ScoredSpeciesCount(career));
        texts.push_back(MakeText(GameApp::kSmallFont, 68, 279, 0.5f, line));
        std::snprintf(line, sizeof line, "Medal: %s", MedalName(ScoredSpeciesCount(career)));
        texts.push_back(MakeText(GameApp::kSmallFont, 68, 292, 0.5f, line));
    }
    else if (career.mode == kMissionGame && career.missionResult >= 0)
    {
        // A negative result never gets here; of the others only 1 counts as success.
        texts.push_back(MakeText(GameApp::kSmallFont, 68, 266, 0.5f,
                                 career.missionResult == 1 ? "Mission: Success" : "Mission: Failure"));
        int32_t y = 279;
        for (int32_t index = 0; index < CareerRecord::kSpecies; ++index)
        {
            // Species the mission does not ask for take no line and leave y alone, just as
            // RivalTop counts them.
            if (career.missionGame[index] <= 0)
                continue;
            // missionGame is indexed by the species' column while trophies store its id, so the
            // column is first turned into an id. Without a species record the column itself serves
            // as the id and the name stays empty.
            const SpeciesInfo* species = SpeciesAtIndex(index);
            const int32_t id = species != nullptr ? species->id : index;
            int32_t taken = 0;
            for (int32_t t = 0; t < TrophyCount(); ++t)
                if (career.trophies[t].species == id)
                    ++taken;
            std::snprintf(line, sizeof line, "%s %d/%d", species != nullptr ? species->name : "", taken,
                          career.missionGame[index]);
            texts.push_back(MakeText(GameApp::kSmallFont, 68, y, 0.5f, line));
            y += 12;
        }
        if (career.missionVarmints > 0)
        {
            // CountVarmints fills two counts, and the line sets their sum against the mission's
            // demand.
            int32_t total = 0, other = 0;
            gHuntSession->CountVarmints(career.season, &total, &other);
            std::snprintf(line, sizeof line, "Varmints %d/%d", total + other, career.missionVarmints);
            texts.push_back(MakeText(GameApp::kSmallFont, 68, y, 0.5f, line));
            y += 12;
        }
        const int32_t rival = RivalNumber(career);
        texts.push_back(MakeText(GameApp::kSmallFont, 100, y, 0.5f, kRivalNames[rival]));
        // The comparison picks the column: false is 0, the line for a failed mission, and true is
        // 1, the one for success.
        texts.push_back(
            MakeText(GameApp::kSmallFont, 100, y + 16, 0.5f, kRivalLines[rival][career.missionResult == 1]));
    }
    return texts;
}

void SummaryScreen::Draw()
{
    GameApp& app = *gGameApp;
    qDevice* device = app.device;
    const CareerRecord& career = Career();
    qBitmap* backBuffer = device->GetBackBuffer();
    int32_t mouseX = 0, mouseY = 0;
    app.GetMousePos(&mouseX, &mouseY);
    const int32_t count = TrophyCount();

    // Drawn back to front: the background has to come first, or it would cover the area picture,
    // the list and the badges.
    if (background != nullptr)
        background->Blit(0, 0, backBuffer);
    if (areaPicture != nullptr)
        areaPicture->Blit(58, 85, backBuffer);
    if (count > kVisibleRows)
    {
        if (scrollBackground != nullptr)
            scrollBackground->Blit(594, 87, backBuffer);
        slider->x = 592;
        slider->y = SliderTop();
        slider->Draw(device);
    }

    std::vector<ScreenText> texts = {Centred(457, 92, "Trophy List"), Centred(457, 239, "Trophy Information")};
    if (career.mode == kCampaignGame)
        texts.push_back(Centred(186, 240, "Campaign Status"));
    else if (career.mode == kMissionGame)
        texts.push_back(Centred(186, 240, "Mission Status"));
    // An area outside the table takes the last row of AreaNames instead of reading past it.
    const int32_t areaRow = career.area >= 0 && career.area < kAreaRows ? career.area : kAreaRows - 1;
    texts.push_back(Centred(186, 200, AreaNames[areaRow]));
    ShowVisibleRows();
    if (count == 0)
        texts.push_back(MakeText(GameApp::kRegularFont, 328, 118, 1.0f, "No trophies taken"));
    else if (selected >= 0 && selected < count)
    {
        const TrophyRecord& trophy = career.trophies[selected];
        texts.push_back(
            MakeText(GameApp::kRegularFont, 328, 260, 0.7f, TrophyText(trophy, SpeciesName(trophy.species).c_str())));
        // Only a trophy that won a place in the score lists has the badge, so the badge comes and
        // goes with the selection. MouseUp makes the same test before it opens a list.
        if (trophyPlaces[selected] != kNoPlace)
        {
            qBitmap* shown = Inside(kTrophyBadge, mouseX, mouseY) ? badgeHover : badge;
            if (shown != nullptr)
                shown->Blit(kTrophyBadge[0], kTrophyBadge[1], backBuffer);
        }
    }
    // These texts go out while the overlay state is still on; the status texts, the campaign badge
    // and the portrait follow with it off, and it is switched on again at the end.
    DrawScreenTexts(texts);

    device->SetOverlayState(false);
    DrawScreenTexts(StatusTexts());
    if (career.mode == kCampaignGame && campaignPlace != kNoPlace)
    {
        qBitmap* shown = Inside(kCampaignBadge, mouseX, mouseY) ? badgeHover : badge;
        if (shown != nullptr)
            shown->Blit(kCampaignBadge[0], kCampaignBadge[1], backBuffer);
    }
    const int32_t portraitTop = RivalTop();
    if (rivalPortrait != nullptr && portraitTop >= 0)
    {
        // Left, top, width and height: the whole picture is fitted into a square of 48, whatever
        // its own size.
        const float source[4] = {0, 0, static_cast<float>(rivalPortrait->GetWidth()),
                                 static_cast<float>(rivalPortrait->GetHeight())};
        const float destination[4] = {68, static_cast<float>(portraitTop), kPortraitSize, kPortraitSize};
        rivalPortrait->BlitRect(source, destination, backBuffer);
    }
    device->SetOverlayState(true);
}

void SummaryScreen::ShowScores(int32_t list, int32_t place)
{
    // Raised before the switch, so that the next Enter, reached through returnScreen, skips
    // CloseBooks.
    backFromScores = 1;
    gGameApp->SetScreen(gHighScoreScreen);
    gHighScoreScreen->currentList = list;
    gHighScoreScreen->highlight = place;
    gHighScoreScreen->returnScreen = this;
}

void SummaryScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    const int32_t count = TrophyCount();
    // While the congratulation is up, the buttons and the trophy rows do not answer; a click on
    // the dialog counts as Return. The badge tests at the end run in either case.
    if (congratulations != nullptr)
    {
        if (hit == congratulations)
        {
            KeyDown(kKeyReturn);
            return;
        }
    }
    else if (hit == continueButton)
    {
        KeyDown(kKeyReturn);
        return;
    }
    else if (hit == scrollUp)
        scroll = std::max(scroll - 1, 0);
    else if (hit == scrollDown)
        scroll = std::max(std::min(scroll + 1, count - kVisibleRows), 0);
    else
        for (int32_t i = 0; i < count; ++i)
            if (hit != nullptr && hit == trophyLabels[i])
                selected = i;

    // A place counts through all lists in one run, so dividing by the places in a list gives the
    // list: with 10 to a list, place 23 would be in list 2. The whole place is passed on for the
    // highlight.
    if (Inside(kTrophyBadge, x, y) && selected >= 0 && selected < count && trophyPlaces[selected] != kNoPlace)
        ShowScores(trophyPlaces[selected] / ScoreTable::kPlaces, trophyPlaces[selected]);
    else if (Inside(kCampaignBadge, x, y) && campaignPlace != kNoPlace)
        ShowScores(ScoreTable::kCampaignList, campaignPlace);
}

void SummaryScreen::KeyDown(int32_t key)
{
    if (key != kKeyReturn && key != kKeyEscape)
        return;
    // Cleared here because leaving through Continue ends this hunt's summary, and the next hunt's
    // Enter has to close its books. If the dialog is up, ShowScores raises it again at once.
    backFromScores = 0;
    GameApp& app = *gGameApp;
    if (congratulations != nullptr)
    {
        // Dismissing the congratulation leads to the campaign list first. Back from there no
        // dialog is up, so the next Return goes on to Continue.
        app.RemoveWidget(congratulations);
        congratulations = nullptr;
        ShowScores(ScoreTable::kCampaignList, campaignPlace);
        return;
    }
    Continue();
}

void SummaryScreen::Continue()
{
    GameApp& app = *gGameApp;
    CareerRecord& career = Career();
    if (career.challengeCareer)
    {
        // The record holds the first 26 missions only.
        const int32_t missions = std::min(ChallengeHubScreen::CountMissions(), CareerRecord::kMissions);
        // One mission without a best result above 0 is enough to make this false; with no missions
        // at all it stays true.
        bool allDone = true;
        for (int32_t mission = 0; mission < missions; ++mission)
            allDone = allDone && career.missionBest[mission] > 0;
        // The flag is set before the profile is saved, so finishing all missions leads to the main
        // menu once; after that the career goes back to the challenge hub like any other.
        if (allDone && !career.allMissionsShown)
        {
            career.allMissionsShown = 1;
            app.SetScreen(gMainMenuScreen);
            gLodgeScreen->SaveProfile(career);
            return;
        }
        app.SetScreen(gChallengeHubScreen);
        gChallengeHubScreen->returnScreen = gNewGameScreen;
        return;
    }
    // A completed area short of the last one opens the next: after area 2 the hunt hub is given
    // area 3. An area not completed, or the last one, falls through to the main menu.
    if (career.mode == kCampaignGame && career.area < kLastCampaignArea && career.areaCompleted)
    {
        gHuntHubScreen->areaNumber = career.area + 1;
        app.SetScreen(gNewGameScreen);
        return;
    }
    app.SetScreen(gMainMenuScreen);
}

int32_t SummaryScreen::Leave()
{
    GameApp& app = *gGameApp;
    app.FreeImage(&rivalPortrait);
    // Goes through the whole array, not just this hunt's trophies, and clears each slot, so a
    // shorter list on the next visit finds no pointers to removed labels.
    for (TextLabel*& label : trophyLabels)
    {
        app.RemoveWidget(label);
        label = nullptr;
    }
    delete slider;
    slider = nullptr;
    // The dialog can still be up here when a badge click led away from the screen.
    app.RemoveWidget(congratulations);
    congratulations = nullptr;
    for (ImageButton** button : {&scrollUp, &scrollDown, &continueButton})
    {
        app.RemoveWidget(*button);
        *button = nullptr;
    }
    // The background, the scroll picture and the badges are kept for the next visit; Unload frees
    // them.
    app.FreeImage(&areaPicture);
    return 0;
}
