/*
 * Starts the game application on test input and a recording device inside the demo data, setting
 * the globals it reads before Init, and takes them away again after Shutdown.
 */
#include "DemoGameFixture.h"

#include "GameDemoArea.h"
#include "core/TeskError.h"
#include "model/TeskFile.h"
#include "pack/PackFile.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <filesystem>

void DemoGameTest::SetUp()
{
    DemoDataTest::SetUp();
    std::filesystem::current_path(Root());
    input.Add(input::kMouseDevice, input::SystemDevice::Mouse);
    input.Add(input::kKeyboardDevice, input::SystemDevice::Keyboard);
    input::UseTestInput(&input);
    AddGamePictures(host.device);
    host.device.findPicture = &DemoPictureOnDisk;
    PackSetExtension(".za");
    SharedTextureDir = "../SharedTex/";
    qTerrainObject::InstallTerrainHooks();
    qTerrain::EditorMode = 0;
    gGameApp = &app;
    try
    {
        app.Init(true, true);
    }
    catch (const TeskError& error)
    {
        // A fatal failure here skips the test's body but not TearDown, so Shutdown also follows an
        // Init that threw.
        FAIL() << error.what();
    }
    app.settings.screenWidth = 640;
    app.settings.screenHeight = 480;
    app.settings.colorDepth = 16;
}

void DemoGameTest::TearDown()
{
    app.Shutdown();
    gGameApp = nullptr;
    input::UseTestInput(nullptr);
    SharedTextureDir.clear();
}
