#pragma once

#include "game/shell/SaveLoadPanel.h"

class MessageDialog;

//! The hunt's save panel: type a name of up to eight characters (or take one from the
//! list), confirm overwriting an existing file, and see "Game Saved" or why it failed.
class SaveGamePanel : public SaveLoadPanel
{
public:
    static constexpr size_t kNameLength = 8;
    static constexpr float kCaretMs = 400.0f;

    SaveGamePanel();
    ~SaveGamePanel() override;
    bool Activate() override;
    //! Also closes a box still open; the in-hunt flag is set again.
    bool Deactivate() override;
    //! The panel and the blinking caret after the typed name.
    bool Render(qDevice* device) override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    bool KeyDown(int32_t key) override;

    //! The hunter's control mode is held only while set; 1 when made and after each close.
    uint8_t inHunt = 1;
    //! The overwrite question, "Game Saved" or the failure box; null when none is open.
    MessageDialog* dialog = nullptr;
    uint8_t overwritePending = 0;
    uint8_t overwriteConfirmed = 0;
    float caretTimer = kCaretMs;
    uint8_t caretOn = 1;

protected:
    bool HoldsHunter() const override { return inHunt != 0; }

private:
    //! Enter with the name typed: asks before replacing a file, else writes it.
    void Save();
    void RemoveDialog();
};
