#pragma once

#include "game/equipment/Tool.h"
#include "game/shell/PanelHold.h"

#include <cstdint>
#include <string>
#include <vector>

class ImageButton;
class Widget;
class qBitmap;

//! What the in-hunt save and load panels share: the background centred on the screen, the
//! four-row list of saved games with its scroll bar, the name row, the action and cancel
//! buttons, and the hunter held in the pointer mode while the panel is open.
class SaveLoadPanel : public Tool
{
public:
    static constexpr int32_t kVisibleRows = 4;

    //! The panel's background under "GameData/Menus/SaveLoad/"; the stems of its two buttons.
    SaveLoadPanel(const char* backgroundName, const char* actionStem, const char* cancelStem);
    ~SaveLoadPanel() override;
    //! The background, once. Throws TeskError when it does not load.
    void Load(qDevice* device);
    void Release() override;
    bool Render(qDevice* device) override;
    //! The list, the buttons and the scroll bar; the hunter held when HoldsHunter says so.
    bool Activate() override;
    bool Deactivate() override;
    //! The action button is Enter (its answer); the cancel button closes; the scroll buttons
    //! scroll; a click on a row chooses its file.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;

    //! The listed names, without folder and extension.
    std::vector<std::string> files;
    int32_t top = 0;
    //! The chosen or typed name.
    std::string name;
    int32_t x0 = 0, y0 = 0;
    ImageButton* actionButton = nullptr;
    ImageButton* cancelButton = nullptr;
    ImageButton* scrollUpButton = nullptr;
    ImageButton* scrollDownButton = nullptr;
    //! Made while the panel is open.
    qSprite* slider = nullptr;

protected:
    //! Whether Activate and Deactivate take and give back the hunter's control mode.
    virtual bool HoldsHunter() const { return true; }
    //! Closes the panel: no tool is active.
    static void Close();
    //! The scroll buttons; true when the click was one of them.
    bool Scroll(Widget* hit);
    //! The listed file on the row under (x, y), or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    //! Draws the background, the scroll bar, the name and the rows; the x after the name.
    int32_t DrawPanel(qDevice* device);
    void RemoveScrollButtons();

private:
    const char* backgroundName;
    const char* actionStem;
    const char* cancelStem;
    qBitmap* background = nullptr;
    qBitmap* scrollBackground = nullptr;
    PanelHold hold;
};
