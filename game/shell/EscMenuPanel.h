#pragma once

#include "game/equipment/Tool.h"
#include "game/shell/PanelHold.h"

class ImageButton;
class MessageDialog;
class qBitmap;

//! The pause menu of a hunt: resume, save, load, options, player statistics, end of the map
//! (in a campaign with every tag filled) and leaving the region, the last two after a Yes/No
//! question. A vehicle that opens it sets itself as the return tool: then only Resume Game and
//! End Game are offered, and Resume goes back to the vehicle.
class EscMenuPanel : public Tool
{
public:
    enum Button
    {
        kResumeGame,
        kSaveGame,
        kLoadGame,
        kOptions,
        kPlayerStats,
        kEndSeason,
        kEndGame,
        kButtons
    };
    static constexpr const char* kStems[kButtons] = {"ResumeGame",  "SaveGame",  "LoadGame", "Options",
                                                     "PlayerStats", "EndSeason", "EndGame"};
    static constexpr int32_t kButtonRows[kButtons] = {42, 77, 112, 147, 183, 218, 253};

    EscMenuPanel();
    ~EscMenuPanel() override;
    //! The background. Throws TeskError with the picture's error text.
    void Load(qDevice* device);
    void Release() override;
    bool Render(qDevice* device) override;
    //! The buttons (End Season only in a campaign with every tag filled); no return tool.
    bool Activate() override;
    bool Deactivate() override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter answers an open question Yes, Esc takes it away; without a question both make
    //! the return tool active (none closes the menu).
    bool KeyDown(int32_t key) override;

    qBitmap* background = nullptr;
    //! The vehicle that opened the menu, or null (not owned).
    Tool* returnTool = nullptr;
    ImageButton* buttons[kButtons] = {};
    //! The end-of-map and leave-region questions, while open (the application's widgets).
    MessageDialog* endMapQuestion = nullptr;
    MessageDialog* leaveQuestion = nullptr;

private:
    //! The centred top-left corner of the background (top 0 on screens below 640 wide).
    void Origin(int32_t* left, int32_t* top) const;
    //! Hides what a menu opened from a vehicle does not offer.
    void ApplyVisibility();
    void Answer(MessageDialog*& question, bool yes);
    void RemoveQuestions();
    PanelHold hold;
};
