/*
 * Builds the list of the player's own maps while the screen loads. GatherMaps starts from an empty
 * list, opens each area file to learn its map name and stores name and path, so a file that cannot
 * be read costs one log line and not the whole list.
 */
#include "game/shell/CustomMapScreen.h"

#include "driver/qDevice.h"
#include "game/shell/GameApp.h"
#include "platform/os/Folder.h"
#include "terrain/AreaFile.h"

#include <memory>

CustomMapScreen* gCustomMapScreen = nullptr;

namespace
{
constexpr const char* kFolder = "CMaps";
} // namespace

CustomMapScreen::CustomMapScreen()
{
    click = 1;
}

CustomMapScreen::~CustomMapScreen()
{
    Unload();
}

void CustomMapScreen::Load()
{
    GameApp& app = *gGameApp;
    app.LoadImage("GameData/Menus/LoadX/LoadMap.tga", &background);
    app.LoadImage("GameData/Menus/LoadX/slider.tga", &slider);
    GatherMaps(app.device);
}

void CustomMapScreen::GatherMaps(qDevice* log)
{
    entries.clear();
    const std::vector<std::string> files = ListFilesByExtension(kFolder, ".mpb");
    auto area = std::make_unique<AreaFile>();
    for (const std::string& file : files)
    {
        const std::string path = std::string(kFolder) + "/" + file;
        // Checked before the file is read: 64 files pass without a warning, and a 65th ends the
        // loop.
        if (static_cast<int>(entries.size()) == kMaxEntries)
        {
            log->DebugLog("Warning: %s holds more than %d area files; the rest are left out", kFolder, kMaxEntries);
            break;
        }
        area->Reset(true);
        if (!area->Load(path.c_str()))
        {
            log->DebugLog("Warning: Custom map %s left out: %s", path.c_str(), area->LastError().what());
            continue;
        }
        entries.push_back({area->name, path});
    }
    area->Reset(true);
}

void CustomMapScreen::Unload()
{
    // The destructor also comes through here, and the pictures can only be freed through the
    // application.
    if (gGameApp != nullptr)
    {
        gGameApp->FreeImage(&background);
        gGameApp->FreeImage(&slider);
    }
    entries.clear();
}
