#pragma once

#include "game/shell/Screen.h"

#include <cstdint>
#include <string>
#include <vector>

class ImageButton;
class qBitmap;
class qSprite;

//! The saved games from the main menu: a list of seven rows with a scroll bar, Load Game and
//! Back, and a hint for the button under the mouse.
class LoadGameScreen : public Screen
{
public:
    static constexpr int32_t kVisibleRows = 7;

    LoadGameScreen();
    ~LoadGameScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! 0: back to the main menu; 1: load the selected file, which does nothing without a
    //! selection or when the file does not load.
    virtual void LoadSelected(int32_t action);
    //! The hint for the button under the mouse, drawn below the list.
    const char* Hint() const;

    //! The listed names, without folder and extension.
    std::vector<std::string> files;
    int32_t selected = 0;
    int32_t top = 0;

    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    qSprite* slider = nullptr;
    ImageButton* backButton = nullptr;
    ImageButton* loadButton = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;

private:
    int32_t Count() const { return static_cast<int32_t>(files.size()); }
};

//! The one LoadGameScreen, made by GameApp::Init.
extern LoadGameScreen* gLoadGameScreen;
