#pragma once

#include "game/shell/Screen.h"

#include <cstdint>

class ImageButton;
class TextLabel;
class qBitmap;
class qDevice;
struct GameSettings;

//! Graphics, sound, control and game-play options on four pages, changed by a click on a
//! row's label or value. Changes stay in memory; the settings file is written at exit.
//! Opened from the main menu and from the hunt, whose hunt it pauses (without the Graphics
//! page and the protected-species row); goes back to the screen that opened it.
class OptionsScreen : public Screen
{
public:
    static constexpr int32_t kRows = 18;
    //! Pages; 0 shows none.
    enum Page
    {
        kNoPage,
        kGraphicsPage,
        kSoundPage,
        kControlsPage,
        kGamePlayPage
    };
    //! Rows with their own rules.
    static constexpr int32_t kResolutionRow = 0;
    static constexpr int32_t kDepthRow = 1;
    static constexpr int32_t kVolumeRow = 9;
    static constexpr int32_t kMusicRow = 10;
    static constexpr int32_t kProtectedSpeciesRow = 15;

    OptionsScreen();
    ~OptionsScreen() override;
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! The row's label, its help text and its page.
    static const char* RowLabel(int32_t row);
    static const char* HelpText(int32_t row);
    static int32_t RowPage(int32_t row);
    //! The row's value as shown for the settings (at most 31 characters).
    static void FormatValue(const GameSettings& settings, int32_t row, char* out, int32_t size);
    //! Changes the row's setting as a click with the button (0 left, 1 right) does.
    static void ChangeRow(GameSettings& settings, int32_t row, int32_t button);
    //! The next resolution of 640x480, 800x600, 1024x768 that the device shows at the current
    //! depth with enough video memory and that fits the desktop; the start mode after three
    //! refusals.
    static void CycleResolution(GameSettings& settings, qDevice* device, const int32_t desktop[2]);
    //! The other of 16 and 32 bits when the device shows the current size at it with enough
    //! video memory; else the current depth.
    static void ToggleDepth(GameSettings& settings, qDevice* device);
    //! The device's video memory as the memory checks read it.
    static int64_t UsableVideoMemory(qDevice* device);

    //! Set by the opener after switching here; null goes back to the main menu.
    Screen* returnScreen = nullptr;
    int32_t page = kNoPage;
    qBitmap* background = nullptr;
    int32_t offsetX = 0, offsetY = 0;
    TextLabel* labels[kRows] = {};
    TextLabel* values[kRows] = {};
    ImageButton* graphicsButton = nullptr;
    ImageButton* soundButton = nullptr;
    ImageButton* controlsButton = nullptr;
    ImageButton* gamePlayButton = nullptr;
    ImageButton* helpButton = nullptr;
    ImageButton* backButton = nullptr;
    //! Opened during a hunt: the hunter's control mode to give back on leaving.
    uint8_t inHunt = 0;
    int32_t savedControlMode = 0;

private:
    //! The row whose label or value is the widget, or -1.
    int32_t RowOf(const void* widget) const;
    ImageButton* PageButton(int32_t page) const;
    void ShowValue(int32_t row);
    void GoBack();
};

//! The one OptionsScreen, made by GameApp::Init.
extern OptionsScreen* gOptionsScreen;
