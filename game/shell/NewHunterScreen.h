#pragma once

#include "game/shell/HunterKinds.h"
#include "game/shell/Screen.h"

class ImageButton;
class MessageDialog;
class TextLabel;
class qBitmap;

//! Makes a hunter profile: the player types a name and picks one of the six hunter kinds;
//! Continue writes a fresh profile and goes back to the lodge.
class NewHunterScreen : public Screen
{
public:
    //! Characters a name holds at most; typing past them replaces the last one.
    static constexpr int kNameMax = 16;
    //! Milliseconds between two flips of the caret.
    static constexpr int32_t kCaretBlink = 400;

    NewHunterScreen();
    ~NewHunterScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    qBitmap* background = nullptr;
    qBitmap* portraits[kHunterKinds] = {};
    qBitmap* statBars[kStatBars] = {};
    //! Shows the name being typed.
    TextLabel* nameLabel = nullptr;
    int32_t kind = 0;
    uint8_t caretOn = 1;
    //! Milliseconds until the caret flips.
    int32_t caretCountdown = kCaretBlink;
    ImageButton* kindLeftButton = nullptr;
    ImageButton* kindRightButton = nullptr;
    ImageButton* continueButton = nullptr;
    ImageButton* cancelButton = nullptr;
    MessageDialog* cancelBox = nullptr;
    //! Says the name is taken, or that the profile could not be written.
    MessageDialog* okBox = nullptr;

private:
    void Create();
    void AskToCancel();
    void Type(char c);
    //! An OK box with the text.
    void Tell(const char* text);
};

//! The one NewHunterScreen, made by GameApp::Init.
extern NewHunterScreen* gNewHunterScreen;
