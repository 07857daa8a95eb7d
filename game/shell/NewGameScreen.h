#pragma once

#include "game/shell/Screen.h"

class ImageButton;
class qBitmap;

//! The choice of a quick hunt or a campaign and of the difficulty; prepares the hunter's
//! record for the new game.
class NewGameScreen : public Screen
{
public:
    NewGameScreen();
    ~NewGameScreen() override;
    void Load() override;
    void Unload() override;
    //! Goes straight on with the campaign when its last area was completed.
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseDown(int32_t button, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Prepares the record for a quick hunt or a campaign (fresh when the hub is at its
    //! first area) with the hunter of the settings.
    void StartGame(bool campaign);

    qBitmap* background = nullptr;
    ImageButton* quickButton = nullptr;
    ImageButton* campaignButton = nullptr;
    //! Hidden, without an action.
    ImageButton* challengeButton = nullptr;
    //! Easy, Medium and Hard: the difficulty 0, 1, 2.
    ImageButton* difficultyButtons[3] = {};
    ImageButton* backButton = nullptr;

private:
    //! The difficulty button hit, setting the difficulty; false for another widget.
    bool PickDifficulty(int32_t x, int32_t y);
};

//! The one NewGameScreen, made by GameApp::Init.
extern NewGameScreen* gNewGameScreen;
