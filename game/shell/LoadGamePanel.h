#pragma once

#include "game/shell/SaveLoadPanel.h"

//! The hunt's load panel: choose a saved game from the list and load it in place of the hunt.
class LoadGamePanel : public SaveLoadPanel
{
public:
    LoadGamePanel();
    //! Enter loads the chosen file; Esc closes.
    bool KeyDown(int32_t key) override;
};
