#pragma once

#include "game/shell/Screen.h"

class ImageButton;
class MessageDialog;
class qBitmap;

//! The front end's hub once a hunter is chosen: New Game, Load Game, Change Hunter,
//! Hi Scores, Options and Exit.
class MainMenuScreen : public Screen
{
public:
    MainMenuScreen();
    ~MainMenuScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    qBitmap* background = nullptr;
    ImageButton* newGameButton = nullptr;
    ImageButton* loadGameButton = nullptr;
    //! Hidden, without an action.
    ImageButton* videoRangeButton = nullptr;
    ImageButton* changeHunterButton = nullptr;
    ImageButton* hiScoresButton = nullptr;
    //! Hidden, without an action.
    ImageButton* helpButton = nullptr;
    ImageButton* optionsButton = nullptr;
    ImageButton* exitButton = nullptr;
    MessageDialog* quitBox = nullptr;
    uint8_t quitPending = 0;

private:
    void NewGame();
    void AskToQuit();
    //! Closes the quit box; a yes ends the game.
    void Answer(bool yes);
};

//! The one MainMenuScreen, made by GameApp::Init.
extern MainMenuScreen* gMainMenuScreen;
