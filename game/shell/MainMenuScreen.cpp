/*
 * Draws the main menu and turns clicks and keys into screen changes or a question about quitting.
 * Enter creates the buttons and Leave removes them, so their pointers are for use between the two,
 * while the background lasts from Load to Unload. quitBox steers the input: as long as it is set,
 * clicks beside it and keys other than its answers do nothing, and Answer closes it.
 */
#include "game/shell/MainMenuScreen.h"

#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "game/shell/HighScoreScreen.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/LoadGameScreen.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MenuButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/NewGameScreen.h"
#include "game/shell/OptionsScreen.h"

MainMenuScreen* gMainMenuScreen = nullptr;

namespace
{
const char* const kFolder = "GameData/Menus/Main/";
constexpr int32_t kColumnX = 103;
constexpr int32_t kQuestionOffsetY = -5;
} // namespace

MainMenuScreen::MainMenuScreen()
{
    click = 1;
}

MainMenuScreen::~MainMenuScreen()
{
    Unload();
}

void MainMenuScreen::Load()
{
    gGameApp->LoadImage("GameData/Menus/Main/main.tga", &background);
}

void MainMenuScreen::Unload()
{
    if (background != nullptr)
        gGameApp->FreeImage(&background);
}

int32_t MainMenuScreen::Enter()
{
    GameApp& app = *gGameApp;
    app.SetCursorImage(app.cursorImages[GameApp::kArrowCursor]);
    newGameButton = AddMenuButton(kColumnX, 132, kFolder, "NewGame");
    loadGameButton = AddMenuButton(kColumnX, 176, kFolder, "LoadGame");
    videoRangeButton = AddMenuButton(kColumnX, 310, kFolder, "VidRange");
    changeHunterButton = AddMenuButton(kColumnX, 221, kFolder, "ChangeHunter");
    hiScoresButton = AddMenuButton(kColumnX, 266, kFolder, "HiScores");
    helpButton = AddMenuButton(378, 436, kFolder, "Help");
    optionsButton = AddMenuButton(465, 436, kFolder, "Options");
    exitButton = AddMenuButton(550, 436, kFolder, "Exit");
    // Both are created and removed with the rest but stay hidden, and MouseUp has no branch for
    // them.
    videoRangeButton->visible = 0;
    helpButton->visible = 0;
    quitBox = nullptr;
    quitPending = 0;
    return 0;
}

int32_t MainMenuScreen::Leave()
{
    for (ImageButton** button : {&newGameButton, &loadGameButton, &videoRangeButton, &changeHunterButton,
                                 &hiScoresButton, &helpButton, &optionsButton, &exitButton})
        RemoveWidgetIn(*button);
    RemoveWidgetIn(quitBox);
    gGameApp->SetCursorImage(nullptr);
    return 0;
}

void MainMenuScreen::Draw()
{
    if (background != nullptr)
        background->Blit(0, 0, gGameApp->device->GetBackBuffer());
}

void MainMenuScreen::NewGame()
{
    // Clears the area and the completion left from an earlier game before the new-game screen
    // opens.
    gHuntHubScreen->areaNumber = 0;
    gHuntSession->career.areaCompleted = 0;
    gGameApp->SetScreen(gNewGameScreen);
}

void MainMenuScreen::AskToQuit()
{
    quitBox = gGameApp->AddDialog(-1, -1, "Are you sure you want to\nquit the game?", MessageDialog::kYesNo);
    quitBox->textOffsetY = kQuestionOffsetY;
    // Follows quitBox: set here, cleared in Answer.
    quitPending = 1;
}

void MainMenuScreen::Answer(bool yes)
{
    // The box goes for either answer, so after a no the menu takes input again.
    RemoveWidgetIn(quitBox);
    quitPending = 0;
    if (!yes)
        return;
    gGameApp->StopMusic();
    gGameApp->running = 0;
}

void MainMenuScreen::MouseUp(int32_t, int32_t x, int32_t y)
{
    GameApp& app = *gGameApp;
    Widget* hit = app.WidgetAt(x, y);
    if (quitBox != nullptr)
    {
        // A click beside the box is dropped, so no button can switch screens while the question is
        // open.
        if (hit == quitBox)
            Answer(quitBox->answer == 1);
        return;
    }
    if (hit == newGameButton)
        NewGame();
    else if (hit == loadGameButton)
        app.SetScreen(gLoadGameScreen);
    else if (hit == changeHunterButton)
        app.SetScreen(gLodgeScreen);
    else if (hit == hiScoresButton)
        app.SetScreen(gHighScoreScreen);
    else if (hit == optionsButton)
    {
        app.SetScreen(gOptionsScreen);
        // Names this menu as the screen to return to from the options.
        gOptionsScreen->returnScreen = this;
    }
    else if (hit == exitButton)
        AskToQuit();
}

void MainMenuScreen::KeyDown(int32_t key)
{
    if (key == kKeyReturn)
    {
        // Return confirms an open question and otherwise starts a new game, as the New Game button
        // does.
        if (quitBox != nullptr)
            Answer(true);
        else
            NewGame();
    }
    else if (key == kKeyEscape)
    {
        // Pressing Escape twice opens the question and then declines it.
        if (quitBox != nullptr)
            Answer(false);
        else
            AskToQuit();
    }
    else if (key == 'N' && quitBox != nullptr)
        Answer(false);
    else if (key == 'Y' && quitBox != nullptr)
        Answer(true);
}
