#include "game/shell/LoadGamePanel.h"

#include "game/shell/GameApp.h"
#include "game/shell/ImageButton.h"
#include "game/shell/SavedGameSession.h"
#include "game/shell/WindowMessage.h"

LoadGamePanel::LoadGamePanel() : SaveLoadPanel("LoadGameBG.tga", "LoadGame", "CancelLoad") {}

bool LoadGamePanel::MouseUp(int32_t, int32_t x, int32_t y)
{
    Widget* hit = gGameApp->WidgetAt(x, y);
    if (hit != nullptr && hit == actionButton)
        return KeyDown(kKeyReturn);
    if (hit != nullptr && hit == cancelButton)
    {
        Close();
        return false;
    }
    if (Scroll(hit))
        return false;
    if (const int32_t row = RowAt(x, y); row >= 0)
        name = files[static_cast<size_t>(row)];
    return false;
}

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
