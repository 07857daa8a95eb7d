#pragma once

#include "game/shell/ScoreSettings.h"
#include "game/shell/ScoreTable.h"
#include "game/shell/Screen.h"
#include "game/shell/ScreenText.h"
#include "game/shell/UserData.h"

#include <string>
#include <vector>

class ImageButton;
class MessageDialog;
class qBitmap;
class qSprite;

//! The high-score lists, one at a time: the lists on offer in a column, the current list's
//! picture and entries, and for the campaign list each entry's encoded score.
class HighScoreScreen : public Screen
{
public:
    //! Rows of the column shown at once.
    static constexpr int32_t kColumnRows = 10;
    //! Milliseconds between two flips of the new place's highlight.
    static constexpr int32_t kBlinkMilliseconds = 400;

    HighScoreScreen();
    ~HighScoreScreen() override;
    //! Reads the score settings; no highlight.
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! The entry list × 10 + place enciphered as 16 lower-case hexadecimal digits into out
    //! (room for 17 characters); returns the digits' count, 0 for no such entry.
    int32_t EncodeEntry(int32_t index, char* out) const;

    //! The lists of the column: 0 and those above 61 but 12 whose species record has that
    //! index, a value of 0 or more and no antler points, in increasing order.
    static std::vector<int32_t> OfferedLists();
    //! Texts of the column's rows from the first row on, the mouse at (mouseX, mouseY).
    std::vector<ScreenText> ColumnTexts(int32_t mouseX, int32_t mouseY) const;
    //! The column row under the point, counted from the first offered list; -1 for none.
    int32_t ColumnRowAt(int32_t x, int32_t y) const;
    //! Texts of the current list's entries (or its "No scores set" line).
    std::vector<ScreenText> EntryTexts() const;
    //! The slider's top while the column scrolls.
    int32_t SliderTop() const;

    ScoreTable table;
    std::vector<int32_t> offered;
    //! First row of the column shown, and the row of the current list.
    int32_t firstRow = 0;
    int32_t currentRow = 0;
    //! Set by the summary screen after switching here: the list to show and the place to
    //! highlight (list × 10 + place, -1 none).
    int32_t currentList = 0;
    int32_t highlight = -1;
    //! Where ESC leads; null is the main menu.
    Screen* returnScreen = nullptr;
    qBitmap* background = nullptr;
    qBitmap* columnBackground = nullptr;
    qBitmap* listPicture = nullptr;
    qBitmap* userPicture = nullptr;
    qBitmap* userPicture2 = nullptr;
    qBitmap* agePicture = nullptr;
    qSprite* slider = nullptr;
    ImageButton* upButton = nullptr;
    ImageButton* downButton = nullptr;
    ImageButton* backButton = nullptr;
    ImageButton* uploadButton = nullptr;
    MessageDialog* messageBox = nullptr;
    uint8_t blink = 0;
    int32_t blinkCountdown = kBlinkMilliseconds;
    UserData userData;
    ScoreSettings settings;

private:
    //! Loads the current list's picture; a missing one leaves it empty.
    void LoadListPicture();
    void Close();
};

//! The month, day and year words of the time as the C library's date text gives them
//! ("Jan 1 1970"), in local time; empty for a time that does not convert.
std::string ScoreDateText(int32_t time);

//! The one HighScoreScreen, made by GameApp::Init.
extern HighScoreScreen* gHighScoreScreen;
