#pragma once

#include "game/equipment/Tool.h"
#include "game/shell/PanelHold.h"

#include <string>

class ImageButton;
class qBitmap;
struct TrophyRecord;

//! The score card of one claimed trophy: the animal's head, its weight and points, the
//! distance of the shot and the bonuses and penalties that make its score and award.
class TrophyDisplay : public Tool
{
public:
    TrophyDisplay();
    ~TrophyDisplay() override;
    //! The card. Throws TeskError with the picture's error text.
    void Load(qDevice* device);
    void Release() override;
    bool Render(qDevice* device) override;
    //! The OK button and the head picture of the trophy's species; throws TeskError when the
    //! head does not load.
    bool Activate() override;
    bool Deactivate() override;
    //! OK: the lodge in the lodge area, else no tool.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter or Esc: no tool.
    bool KeyDown(int32_t key) override;

    //! The card's lines under the species name (the first line is left blank for it); the
    //! points part only for a trophy with points, the distance in yards.
    static std::string CardText(const TrophyRecord& trophy);

    qBitmap* background = nullptr;
    //! The career record's trophy shown; set before activation.
    int32_t trophyIndex = 0;
    qBitmap* head = nullptr;
    ImageButton* okButton = nullptr;
    //! Shown over a hunt: only then is the hunter's control mode taken and given back.
    uint8_t inHunt = 0;

private:
    void Origin(int32_t* left, int32_t* top) const;
    //! The trophy shown, or null for an index outside the record.
    const TrophyRecord* Trophy() const;
    PanelHold hold;
};

//! The card, told to show the career record's trophy at index; null while the card is not
//! made or when the record holds no trophy at index (a claim past the full list has none).
TrophyDisplay* TrophyCardFor(int32_t index);
//! Shows the card of the career record's trophy at index; nothing without a card for it.
void ShowTrophyCard(int32_t index);
