#pragma once

#include "game/shell/SaveLoadPanel.h"

//! The hunt's load panel: choose a saved game from the list and load it in place of the hunt.
class LoadGamePanel : public SaveLoadPanel
{
public:
    LoadGamePanel();
    //! LoadGame is Enter; CancelLoad closes; a click on a row chooses its file.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Enter loads the chosen file; Esc closes.
    bool KeyDown(int32_t key) override;
};
