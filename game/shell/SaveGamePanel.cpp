/*
 * Adds typing a name and writing the file to the shared save and load panel. Keys edit the name
 * and Enter runs Save, which opens either the overwrite question or a box with the result. While a
 * box is open, mouse and key input go to it and not to the panel. overwritePending tells the
 * question from a result, and overwriteConfirmed lets the repeated Enter pass the check for an
 * existing file.
 */
#include "game/shell/SaveGamePanel.h"

#include "game/hunt/HuntSession.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"

#include <filesystem>

namespace
{
constexpr float kSelectedBlue = 0.2784f;

//! The virtual keys that type their own character into a name.
bool TypesCharacter(int32_t key)
{
    // Letters match by their capital codes, so typed names come out in capitals.
    return key == ' ' || key == 46 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}
} // namespace

SaveGamePanel::SaveGamePanel() : SaveLoadPanel("SaveGameBG.tga", "SaveGame", "CancelSave") {}

SaveGamePanel::~SaveGamePanel()
{
    // The application may have dropped the box already, so it is removed only if still listed.
    if (dialog && gGameApp && gGameApp->widgets.Find(dialog))
        gGameApp->RemoveWidget(dialog);
}

bool SaveGamePanel::Activate()
{
    SaveLoadPanel::Activate();
    dialog = nullptr;
    // A confirmation given in an earlier opening must not allow an overwrite in this one. The name
    // is not cleared.
    overwritePending = overwriteConfirmed = 0;
    caretTimer = kCaretMs;
    caretOn = 1;
    return false;
}

void SaveGamePanel::RemoveDialog()
{
    if (dialog && gGameApp->widgets.Find(dialog))
        gGameApp->RemoveWidget(dialog);
    dialog = nullptr;
}

bool SaveGamePanel::Deactivate()
{
    RemoveDialog();
    SaveLoadPanel::Deactivate();
    inHunt = 1;
    return false;
}

bool SaveGamePanel::Render(qDevice* device)
{
    const int32_t after = DrawPanel(device);
    // Counts down in milliseconds: with frames of 0.016 s, 16 come off each time and the caret
    // flips after about 25 frames.
    caretTimer -= gGameApp->frameSeconds * 1000.0f;
    if (caretTimer < 1.0f)
    {
        caretOn = caretOn ? 0 : 1;
        caretTimer = kCaretMs;
    }
    BitmapFont* font = gGameApp->fonts[GameApp::kTitleFont];
    if (caretOn && font)
    {
        font->red = font->green = 1.0f;
        font->blue = kSelectedBlue;
        font->PrintScaledF(device, after, y0 + 30, 0.7f, "%s", "_");
    }
    return true;
}

void SaveGamePanel::Save()
{
    const std::string path = SavedGamePath(name);
    std::error_code code;
    // With an error code the test does not throw; if it fails, it counts as no file and saving
    // goes on.
    if (std::filesystem::exists(path, code) && !overwriteConfirmed)
    {
        dialog = gGameApp->AddDialog(-1, -1, "Overwrite save game?", MessageDialog::kYesNo);
        overwritePending = 1;
        return;
    }
    std::string error;
    if (!WriteSavedGameFile(path, CaptureSavedGame(*gHuntSession), error))
    {
        LogSavedGameWarning(error);
        dialog = gGameApp->AddDialog(-1, -1, "The game could not be saved.\nThe old save is kept.", MessageDialog::kOk);
        return;
    }
    dialog = gGameApp->AddDialog(-1, -1, "Game Saved", MessageDialog::kOk);
    RemoveScrollButtons();
}

bool SaveGamePanel::MouseUp(int32_t button, int32_t x, int32_t y)
{
    if (dialog)
    {
        Widget* hit = gGameApp->WidgetAt(x, y);
        if (hit == nullptr || hit != dialog)
            return false;
        if (overwritePending)
        {
            overwritePending = 0;
            // The answer is read before RemoveDialog, which clears the pointer.
            const bool yes = dialog->answer == 1;
            RemoveDialog();
            if (yes)
            {
                overwriteConfirmed = 1;
                // Works only with the box gone and the confirmation set: KeyDown then reaches
                // Save, which skips the question. After a "no" the panel stays open with its name.
                KeyDown(kKeyReturn);
            }
            return false;
        }
        RemoveDialog();
        Close();
        return false;
    }
    return SaveLoadPanel::MouseUp(button, x, y);
}

bool SaveGamePanel::KeyDown(int32_t key)
{
    if (dialog)
    {
        if (key == kKeyReturn)
        {
            RemoveDialog();
            if (overwritePending)
            {
                overwritePending = 0;
                overwriteConfirmed = 1;
                KeyDown(kKeyReturn);
            }
            else
                Close();
        }
        else if (key == kKeyEscape)
        {
            overwriteConfirmed = 0;
            RemoveDialog();
            // Kept before the flag is cleared: Escape on the question returns to the panel, but on
            // a result box it closes the panel.
            const bool wasPending = overwritePending != 0;
            overwritePending = 0;
            if (!wasPending)
                Close();
        }
        return false;
    }
    if (key == kKeyBackspace)
    {
        if (!name.empty())
            name.pop_back();
    }
    else if (key == kKeyEscape)
        Close();
    else if (TypesCharacter(key))
    {
        // A longer name taken from the list is not cut; it just cannot grow.
        if (name.size() < kNameLength)
            name.push_back(static_cast<char>(key));
    }
    else if (key == kKeyReturn && !name.empty())
        Save();
    return false;
}
