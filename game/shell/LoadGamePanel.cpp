#include "game/shell/LoadGamePanel.h"

#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"

LoadGamePanel::LoadGamePanel() : SaveLoadPanel("LoadGameBG.tga", "LoadGame", "CancelLoad") {}

bool LoadGamePanel::KeyDown(int32_t key)
{
    if (key == kKeyReturn && !name.empty())
    {
        // Loading takes the hunt down, and this panel with it: nothing of it is used after.
        const std::string path = SavedGamePath(name + ".sav");
        LoadSavedGame(path, true);
    }
    else if (key == kKeyEscape)
        Close();
    return false;
}
