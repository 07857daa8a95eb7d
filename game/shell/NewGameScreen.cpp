/*
 * Runs the menu where the player picks the difficulty and the kind of game, and starts that game.
 * A click on a difficulty writes straight into the session's career record; StartGame then has
 * PrepareNewGame reset that record, sets up the hub and switches to it. Enter makes the buttons
 * and Leave removes them, while the background lives from Load to Unload. When the career says
 * that an area was completed, Enter calls StartGame itself and the menu is passed over.
 */
#include "game/shell/NewGameScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/NewGamePreparation.h"

NewGameScreen* gNewGameScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/NewGame/";
constexpr int32_t kDescriptionX = 256, kDescriptionY = 98;
constexpr float kDescriptionScale = 0.8f;

const char* const kQuickText =
    "In a Quick Hunt, you will be asked to choose\nthe area to hunt. There will be unlimited\n"
    "time to hunt, until all tags have been used.";
const char* const kCampaignText =
    "A Campaign Hunt covers all eight maps. You\nwill play each one in sequence, attempting\nto get as high a score "
    "as possible for each\ngame species on each map. Your final score\nwill be the sum of the best scores from\nevery "
    "map. There is no time limit, but you\nwill have to be sure not to run out of\nmoney or receive too many "
    "penalties.";
const char* const kChallengeText = "The Challenge hunt presents a series of\nhunting missions which must be "
                                   "successfully\ncompleted before being permitted to play the\nnext challenge.";
} // namespace

NewGameScreen::NewGameScreen()
{
    click = 1;
}

NewGameScreen::~NewGameScreen()
{
    Unload();
}

void NewGameScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/NewGame/NewGame.tga", &background);
}

void NewGameScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
}

void NewGameScreen::StartGame(bool campaign)
{
    GameApp& app = *gGameApp;
    // Area 0 means that the campaign begins anew. For a quick hunt the value makes no difference,
    // because PrepareNewGame resets the same fields either way.
    const bool fresh = gHuntHubScreen->areaNumber == 0;
    PrepareNewGame(gHuntSession->career, campaign, fresh, app.settings.currentHunter, app.settings.autoSightGuns != 0);
    // The hub's fields are filled in before SetScreen, so they are in place when the hub takes
    // over.
    gHuntHubScreen->guideBlink = 1;
    gHuntHubScreen->hubMode = campaign ? 1 : 0;
    gHuntHubScreen->returnScreen = this;
    app.SetScreen(gHuntHubScreen);
}

int32_t NewGameScreen::Enter()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    // StartGame clears this flag through PrepareNewGame, so the next visit shows the menu again.
    if (gHuntSession->career.areaCompleted)
    {
        StartGame(true);
        // Once the hub is current, buttons made here would belong to a screen that is no longer
        // shown.
        if (app.currentScreen != this)
            return 0;
    }
    quickButton = AddMenuButton(49, 223, kFolder, "Quick");
    campaignButton = AddMenuButton(49, 267, kFolder, "Campaign");
    challengeButton = AddMenuButton(49, 312, kFolder, "Challenge");
    difficultyButtons[0] = AddMenuButton(283, 371, kFolder, "Easy");
    difficultyButtons[1] = AddMenuButton(364, 371, kFolder, "Medium");
    difficultyButtons[2] = AddMenuButton(442, 371, kFolder, "Hard");
    backButton = AddMenuButton(547, 434, kFolder, "Back");
    challengeButton->visible = 0;
    return 0;
}

int32_t NewGameScreen::Leave()
{
    // The list holds the addresses of the members, so RemoveWidgetIn is given the member itself
    // and not a copy of the pointer.
    for (ImageButton** button : {&quickButton, &campaignButton, &challengeButton, &difficultyButtons[0],
                                 &difficultyButtons[1], &difficultyButtons[2], &backButton})
        RemoveWidgetIn(*button);
    return 0;
}

void NewGameScreen::Draw()
{
    GameApp& app = *gGameApp;
    if (background != nullptr)
        background->Blit(0, 0, app.device->GetBackBuffer());
    // The pressed look is worked out from the record on each draw, so there is no second copy of
    // the choice to keep in step. With difficulty 1, Medium gets 1 and the other two get 0.
    const int32_t difficulty = gHuntSession->career.difficulty;
    for (int32_t level = 0; level < 3; ++level)
        if (difficultyButtons[level] != nullptr)
            difficultyButtons[level]->forcedPressed = level == difficulty ? 1 : 0;
    int32_t mouseX = 0, mouseY = 0;
    app.GetMousePos(&mouseX, &mouseY);
    // Stays null when the mouse is over none of the three buttons, and then no text is drawn. Only
    // the challenge button is also asked whether it is visible, since it is the one Enter hides.
    const char* description = nullptr;
    if (quickButton != nullptr && quickButton->HitTest(mouseX, mouseY))
        description = kQuickText;
    else if (campaignButton != nullptr && campaignButton->HitTest(mouseX, mouseY))
        description = kCampaignText;
    else if (challengeButton != nullptr && challengeButton->visible && challengeButton->HitTest(mouseX, mouseY))
        description = kChallengeText;
    if (description != nullptr)
        app.fonts[GameApp::kRegularFont]->DrawText(app.device, kDescriptionX, kDescriptionY, kDescriptionScale,
                                                   description);
}

bool NewGameScreen::PickDifficulty(int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    // The null test matters because a button that is not made is null too, and a click on nothing
    // would match it.
    for (int32_t level = 0; level < 3; ++level)
        if (hit != nullptr && hit == difficultyButtons[level])
        {
            gHuntSession->career.difficulty = level;
            return true;
        }
    return false;
}

void NewGameScreen::MouseDown(int32_t, int32_t x, int32_t y)
{
    // The difficulty changes on the press already. MouseUp picks again, so pressing on Easy and
    // letting go on Hard ends with Hard.
    PickDifficulty(x, y);
}

void NewGameScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    // A release on a difficulty button is used up here and never starts a game.
    if (PickDifficulty(x, y))
        return;
    Widget* hit = gGameApp->WidgetAt(x, y);
    if (hit == nullptr)
        return;
    if (hit == quickButton)
        StartGame(false);
    else if (hit == campaignButton)
        StartGame(true);
    else if (hit == backButton)
        gGameApp->SetScreen(gMainMenuScreen);
}

void NewGameScreen::KeyDown(int32_t key)
{
    if (key == kKeyEscape)
        gGameApp->SetScreen(gMainMenuScreen);
}
