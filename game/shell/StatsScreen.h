#pragma once

#include "game/shell/Screen.h"

#include <vector>

class ImageButton;
class TextLabel;
class qBitmap;
class qSprite;

//! The current hunter's statistics: shots, hits, clean kills, the penalties and the all-time
//! best trophy of each kind with its breakdown. Opened from the lodge and from the hunt,
//! whose hunt it pauses; goes back to the screen that opened it.
class StatsScreen : public Screen
{
public:
    //! Trophy rows shown at once.
    static constexpr int32_t kVisibleRows = 5;

    StatsScreen();
    ~StatsScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Set by the opener after switching here; null goes back to the main menu.
    Screen* returnScreen = nullptr;
    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    qSprite* slider = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;
    ImageButton* backButton = nullptr;
    //! One label a best trophy, in record order.
    std::vector<TextLabel*> trophyLabels;
    int32_t scroll = 0;
    int32_t selected = 0;
    //! The top-left corner of the centred background.
    int32_t offsetX = 0, offsetY = 0;
    //! Opened during a hunt, which is paused until the screen is left.
    uint8_t inHunt = 0;

private:
    //! Shows the rows in view at their places and marks the selected one.
    void PlaceRows();
    void GoBack();
};

//! The one StatsScreen, made by GameApp::Init.
extern StatsScreen* gStatsScreen;
