#pragma once

#include "game/hunt/CareerRecord.h"
#include "game/shell/HunterKinds.h"
#include "game/shell/Screen.h"

#include <string>
#include <vector>

class ImageButton;
class MessageDialog;
class TextLabel;
class qBitmap;
class qSprite;

//! The lodge: lists the hunter profiles in "Hunters", shows the selected hunter's portrait
//! and stats, and leads on with a hunter, to a new one, to a hunter's statistics, or out of
//! the game. It also reads, writes and deletes the profiles for the other screens.
class LodgeScreen : public Screen
{
public:
    //! Name rows shown at once.
    static constexpr int32_t kVisibleRows = 7;

    LodgeScreen();
    ~LodgeScreen() override;
    //! The background; forgets the remembered name.
    void Load() override;
    void Unload() override;
    //! Lists the profiles afresh; with none goes on to the new-hunter screen.
    int32_t Enter() override;
    //! Remembers the selected name and lets go of the pictures and widgets.
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Reads the profile of the name into the hunt session's record, only when the file holds
    //! a whole one, and makes the name the record's and the current hunter; otherwise logs a
    //! "Warning:" line and changes nothing. Whether the profile was taken.
    bool LoadProfile(const char* name);
    //! Writes the record as the profile named by the hunt session's record. On failure logs a
    //! "Warning:" line and returns false.
    bool SaveProfile(const CareerRecord& record);
    //! Deletes the selected hunter's file (found as the reader finds it) and row and clears the
    //! selection.
    void DeleteProfile();

    //! One listed profile: its label, and the hunter kind its file holds (-1 when the file
    //! could not be read).
    struct Row
    {
        TextLabel* label = nullptr;
        int32_t kind = -1;
    };

    qBitmap* background = nullptr;
    qBitmap* portraits[kHunterKinds] = {};
    qBitmap* statBars[kStatBars] = {};
    qSprite* slider = nullptr;
    //! In listing order (index k is the k-th file).
    std::vector<Row> rows;
    //! Index into rows, or -1.
    int32_t selected = -1;
    //! The name selected when the screen was last left.
    std::string rememberedName;
    int32_t scroll = 0;
    int32_t visibleRows = kVisibleRows;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;
    ImageButton* createButton = nullptr;
    ImageButton* removeButton = nullptr;
    ImageButton* statsButton = nullptr;
    ImageButton* continueButton = nullptr;
    ImageButton* exitButton = nullptr;
    MessageDialog* quitBox = nullptr;
    MessageDialog* deleteBox = nullptr;

private:
    void ScrollUp();
    void ScrollDown();
    //! Shows the rows in view at their places and hides the others.
    void PlaceRows();
    void Select(int32_t index);
    void AskToQuit();
    void Quit();
    //! Loads the selected profile and goes to the screen.
    void GoOn(Screen* screen);
};

//! The one LodgeScreen, made by GameApp::Init.
extern LodgeScreen* gLodgeScreen;
