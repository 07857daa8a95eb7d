/*
 * Brings up the demo data, the area, the host and the game, each resting on the one before, and
 * stops at the first failure with its reason in error. The session borrows the area's terrain for
 * its lifetime. Teardown copes with a world that is only partly built.
 */
#include "HuntBenchWorld.h"

#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/GameApp.h"
#include "props/SoundProps.h"

#include <cstdlib>

bool WriteBenchDemoData(std::string pattern, std::filesystem::path& root, std::string& error)
{
    // mkdtemp writes the final name into its argument, which is why pattern is taken by value.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        error = "no temporary folder";
        return false;
    }
    root = pattern;
    return RunDemoDataGenerator(root, error);
}

HuntBenchWorld::HuntBenchWorld(const char* pattern)
{
    if (!WriteBenchDemoData(pattern, root, error))
        return;
    area = std::make_unique<GameDemoArea>();
    if (!area->Load(root))
    {
        error = area->Error();
        return;
    }
    AddGamePictures(area->Device());
    host = std::make_unique<AreaHost>(area->Device());
    app = std::make_unique<GameApp>(*host);
    gGameApp = app.get();
    try
    {
        app->Init(true, true);
    }
    catch (const TeskError& failure)
    {
        error = failure.what();
        return;
    }
    hunt = gHuntSession;
    hunt->career.area = 0;
    // The session works on the loaded area's terrain while the benchmark runs.
    ownTerrain = hunt->terrain;
    hunt->terrain = &area->Terrain();
    area->Device().SetCamera(&area->Camera());
}

HuntBenchWorld::~HuntBenchWorld()
{
    // The session gets its own terrain back before Shutdown, because the borrowed one belongs to
    // area, which is destroyed later.
    if (hunt)
        hunt->terrain = ownTerrain;
    if (app)
        app->Shutdown();
    // The session leaves the placed objects' sound system pointing at the shut one.
    PropSoundSystem = nullptr;
    gGameApp = nullptr;
    app.reset();
    area.reset();
    if (!root.empty())
        std::filesystem::remove_all(root);
}
