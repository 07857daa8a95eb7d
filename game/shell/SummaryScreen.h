#pragma once

#include "game/hunt/CareerRecord.h"
#include "game/shell/Screen.h"
#include "game/shell/ScreenText.h"

#include <cstdint>
#include <vector>

class ImageButton;
class MessageDialog;
class TextLabel;
class qBitmap;
class qSprite;

//! The summary after every hunt. Entering it closes the hunt's books (the hunter's record, the
//! high-score lists, the end of a campaign, the profile); it shows the hunt's trophies with
//! their breakdown, the campaign's score and medal or the mission's result, and badges that
//! lead to the high-score lists. Continue leads on to the next campaign area, the challenge
//! hub or the main menu.
class SummaryScreen : public Screen
{
public:
    //! Trophy rows shown at once.
    static constexpr int32_t kVisibleRows = 5;
    //! Rival numbers 1 to 7; 0 is none.
    static constexpr int32_t kRivals = 8;

    SummaryScreen();
    ~SummaryScreen() override;
    //! The backgrounds and the badge pictures.
    void Load() override;
    void Unload() override;
    int32_t Enter() override;
    int32_t Leave() override;
    void Draw() override;
    void KeyDown(int32_t key) override;
    void MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! Texts of the status corner: the player, then the campaign's score and medal or the
    //! mission's result with the targets and the rival.
    std::vector<ScreenText> StatusTexts() const;
    //! Top of the rival's portrait in the mission status; -1 without one.
    int32_t RivalTop() const;
    //! The slider's top while the trophy list scrolls.
    int32_t SliderTop() const;

    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    qBitmap* badge = nullptr;
    qBitmap* badgeHover = nullptr;
    qBitmap* areaPicture = nullptr;
    qBitmap* rivalPortrait = nullptr;
    qSprite* slider = nullptr;
    ImageButton* scrollUp = nullptr;
    ImageButton* scrollDown = nullptr;
    ImageButton* continueButton = nullptr;
    TextLabel* trophyLabels[CareerRecord::kTrophies] = {};
    int32_t scroll = 0;
    int32_t selected = 0;
    //! Each trophy's place in the high-score lists (list × 10 + place, -1 none).
    int32_t trophyPlaces[CareerRecord::kTrophies] = {};
    //! Place in the campaign list, -1 none.
    int32_t campaignPlace = -1;
    MessageDialog* congratulations = nullptr;
    //! Set on the way to the high-score lists, so that coming back does not close the books
    //! a second time.
    uint8_t backFromScores = 0;

private:
    void CloseBooks();
    void ShowScores(int32_t list, int32_t place);
    void Continue();
    //! The number of the hunt's trophies, within the record's room.
    int32_t TrophyCount() const;
    void ShowVisibleRows();
};

//! The rivals' names by rival number.
extern const char* const kRivalNames[SummaryScreen::kRivals];

//! The one SummaryScreen, made by GameApp::Init.
extern SummaryScreen* gSummaryScreen;
