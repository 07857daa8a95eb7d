/*
 * Brings the whole game up in Init and takes it down in Shutdown. Init reads the settings, opens
 * the device, then builds input, sound, cursor, fonts and screens on top of it, and ends by
 * entering the first screen of the start-up chain. Objects are stored in members or globals as
 * soon as they exist, so that Shutdown can free whatever a failed Init had made; it allows for
 * null and works roughly backwards, with the device last. The settings pass through both ends:
 * read before the device is opened, written before it is gone.
 */
#include "game/shell/GameApp.h"

#include "core/FileIO.h"
#include "core/TeskError.h"
#include "game/hunt/HuntSession.h"
#include "game/platform/InputSystem.h"
#include "game/platform/Sound2D.h"
#include "game/platform/SoundStream.h"
#include "game/shell/CampaignWonScreen.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/CpuClock.h"
#include "game/shell/CustomMapScreen.h"
#include "game/shell/FirstRunDetection.h"
#include "game/shell/GameHost.h"
#include "game/shell/HallOfFameScreen.h"
#include "game/shell/HelpScreen.h"
#include "game/shell/HighScoreScreen.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/LoadGameScreen.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/NewGameScreen.h"
#include "game/shell/NewHunterScreen.h"
#include "game/shell/OptionsScreen.h"
#include "game/shell/OutfitterScreen.h"
#include "game/shell/PlayImage.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/ProcessorCheck.h"
#include "game/shell/StatsScreen.h"
#include "game/shell/SummaryScreen.h"
#include "platform/os/Path.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const kSettingsFile = "WendrelJX2.cfg";
const char* const kSliderPicture = "GameData/Menus/slider.tga";
const char* const kClickSound = "Sound/click.wav";
constexpr ARGB kSliderColourKey = 0xFFFF00FF;
//! The menus are laid out for this client size.
constexpr int32_t kMenuWidth = 640, kMenuHeight = 480;
//! The full-screen start's depth.
constexpr int32_t kFullScreenBits = 16;
constexpr int kSoundHandles = 16;
constexpr int kSoundRate = 22050;

//! Makes the screen into its global, so that Shutdown finds whatever was made.
template <class S> void Make(S*& screen)
{
    screen = new S;
}

template <class S> void Delete(S*& screen)
{
    delete screen;
    screen = nullptr;
}
} // namespace

void GameApp::Init(bool windowedStart, bool noSound)
{
    windowed = windowedStart ? 1 : 0;
    std::error_code failed;
    // With the error_code form a failure to get the folder is not thrown and leaves the path
    // empty, which WriteSettings takes as a sign not to write.
    startDirectory = std::filesystem::current_path(failed).string();
    host.DesktopSize(&desktopSize[0], &desktopSize[1]);
    // Defaults first, because ReadSettings changes nothing but cameraAdjustWord when the file
    // cannot be read.
    settings = GameSettings{};
    ReadSettings();

    if (!ProcessorSupported())
        throw TeskError("You must have at least a Pentium(r) with MMX cababilities to play this game");

    host.BindDriver(&device);
    int32_t status = 0;
    if (windowed)
    {
        const WindowHandle window = host.OpenWindow("WendrelJX2", kMenuWidth, kMenuHeight);
        status = device->Init(window, settings.deviceIndex);
    }
    else
    {
        status = device->CreateFullScreen(kMenuWidth, kMenuHeight, kFullScreenBits, settings.deviceIndex);
        if (status >= 0)
        {
            host.AdoptWindow(device->GetWindowHandle());
            host.HideSystemCursor();
        }
    }
    if (status < 0)
    {
        const char* reason = device->GetErrorString();
        throw TeskError("%s", reason != nullptr ? reason : "");
    }

    // -1 stands for no device chosen yet. It is resolved before DetectSettings, which looks the
    // device up by this index.
    if (settings.deviceIndex == -1)
        settings.deviceIndex = device->GetCurrentDevice();
    // A width of -1 marks settings that were never detected; DetectSettings puts 640 there, so the
    // values saved at Shutdown no longer carry the mark.
    if (settings.screenWidth == -1 && device->SupportsAutoDetect())
        DetectSettings(settings, *device, CpuClock::Megahertz());
    // A window keeps the menu size whatever was read or detected.
    if (windowed)
    {
        settings.screenWidth = kMenuWidth;
        settings.screenHeight = kMenuHeight;
    }

    CreateInputSystem();
    CreateSoundSystem(noSound);
    // Without its file the game goes on silent there; sound.log says why.
    clickSound = new Sound2D;
    clickSound->Create(soundSystem, kClickSound);

    // SetCursorImage ignores a null cursor, so this must come before the call at the end of Init.
    cursor = new qSprite;

    std::string error;
    sliderImage = LoadPicture(kSliderPicture, &error);
    if (sliderImage == nullptr)
        throw TeskError("%s", error.c_str());
    sliderImage->SetColorKey(kSliderColourKey);

    LoadFonts();

    Make(gPlayMovie);
    Make(gPlayImage);
    Make(gHuntSession);
    Make(gMainMenuScreen);
    Make(gOptionsScreen);
    Make(gNewGameScreen);
    Make(gHuntHubScreen);
    Make(gChallengeHubScreen);
    Make(gHelpScreen);
    Make(gLodgeScreen);
    Make(gNewHunterScreen);
    Make(gCustomMapScreen);
    Make(gOutfitterScreen);
    Make(gLoadGameScreen);
    Make(gSummaryScreen);
    Make(gHighScoreScreen);
    Make(gHallOfFameScreen);
    Make(gCampaignWonScreen);
    Make(gStatsScreen);
    // Loading starts only when every screen in the list exists, so a Load may refer to another
    // screen's global.
    for (Screen* screen : std::vector<Screen*>{
             gPlayMovie, gPlayImage, gHuntSession, gSummaryScreen, gLodgeScreen, gNewHunterScreen, gMainMenuScreen,
             gOptionsScreen, gNewGameScreen, gHuntHubScreen, gChallengeHubScreen, gHelpScreen, gCustomMapScreen,
             gOutfitterScreen, gLoadGameScreen, gHighScoreScreen, gHallOfFameScreen, gCampaignWonScreen, gStatsScreen})
        screen->Load();

    // The start-up chain: the logo and the intro, the start-up picture, then the lodge.
    gPlayMovie->SetMovies("Logo", "Intro", "");
    gPlayMovie->nextScreen = gPlayImage;
    gPlayImage->Set("GameData/Menus/startup.tga", 5000, 1000);
    gPlayImage->nextScreen = gLodgeScreen;
    // Shown until a movie plays, and given back when the movies are done.
    SetCursorImage(cursorImages[kArrowCursor]);
    SetScreen(gPlayMovie);
}

void GameApp::CreateInputSystem()
{
    input = new InputSystem;
    try
    {
        input->Create(device->GetWindowHandle(), "input.cfg");
        input->Activate(input->keyboardIndex);
    }
    catch (InputSystem* failed)
    {
        throw TeskError("%s", failed->errorText.c_str());
    }
}

void GameApp::CreateSoundSystem(bool noSound)
{
    soundSystem = new SoundSystem;
    // The system is created even when sound is off, with 0 as its first argument, so soundSystem
    // is set for the code that uses it.
    const bool enabled = !noSound && settings.soundProvider != "None";
    if (soundSystem->Create(enabled ? 1 : 0, kSoundHandles, kSoundRate, NativePath(".\\Miles").c_str()) < 0)
        throw TeskError("Error initializing sound system: %s",
                        soundSystem->lastError != nullptr ? soundSystem->lastError : "");
    if (!enabled)
        return;
    soundSystem->Init3D();
    int chosen = -1;
    // Stops at the first provider whose name equals the saved one; no match leaves chosen at -1
    // and falls through to the best-ranked provider.
    for (int index = 0; index < soundSystem->providerCount && chosen < 0; ++index)
    {
        const char* name = nullptr;
        soundSystem->Get3DProviderAttribute(index, "Name", &name);
        if (name != nullptr && settings.soundProvider == name)
            chosen = index;
    }
    if (chosen < 0)
        chosen = soundSystem->GetBest3DProvider();
    // With no ranked provider either, the game plays without 3D sound.
    if (chosen >= 0)
        soundSystem->Open3DProvider(chosen);
    else
        device->DebugLog("Warning: No 3D sound provider to open");
    soundSystem->SetMasterVolume(settings.masterVolume);
}

void GameApp::ReadSettings()
{
    std::vector<uint8_t> bytes;
    TeskError error;
    if (ReadWholeFile(kSettingsFile, bytes, error))
        settings.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const char* word = std::getenv(GameSettings::kCameraWordVariable);
    // getenv returns null for an unset variable, which a std::string must not be given.
    settings.cameraAdjustWord = word != nullptr ? word : "";
}

void GameApp::WriteSettings()
{
    // Nothing was read, so there is nothing to keep.
    if (startDirectory.empty())
        return;
    const std::string text = settings.Text();
    // The folder noted at start-up is used, so the file lands there even if the current folder has
    // changed since.
    const std::string path = NativePath(startDirectory + "\\" + kSettingsFile);
    TeskError error;
    if (ReplaceFile(path.c_str(), text.data(), text.size(), error))
        return;
    // The old file stays as it was; say why the new settings were not kept.
    std::fprintf(stderr, "Warning: The settings were not saved: %s\n", error.what());
    if (device != nullptr)
        device->DebugLog("Warning: The settings were not saved: %s", error.what());
}

void GameApp::Shutdown()
{
    // Leave runs first, while the device, widgets and sounds it may use still exist.
    SetScreen(nullptr);
    // Widgets left on screen hold pictures of the device, which goes below.
    while (widgets.head != nullptr)
        RemoveWidget(widgets.head->item);
    // Everything falls silent before the objects that play are deleted; the sound system itself
    // goes only after them and the screens.
    if (soundSystem != nullptr)
        soundSystem->StopAll();
    StopMusic();
    delete clickSound;
    clickSound = nullptr;
    // Needs the device still in place, since a failed write is also logged there.
    WriteSettings();
    // FreeFonts goes through both device and cursor, so it precedes the deletion of either.
    FreeFonts();
    if (cursor != nullptr)
    {
        cursor->material.texture = nullptr;
        delete cursor;
        cursor = nullptr;
    }
    // Delete accepts a null global, so screens that Init never reached do no harm, and it clears
    // the pointer, so a second Shutdown from the destructor finds nothing to delete.
    Delete(gStatsScreen);
    Delete(gCampaignWonScreen);
    Delete(gHallOfFameScreen);
    Delete(gHighScoreScreen);
    Delete(gLoadGameScreen);
    Delete(gOutfitterScreen);
    Delete(gCustomMapScreen);
    Delete(gHelpScreen);
    Delete(gChallengeHubScreen);
    Delete(gNewGameScreen);
    Delete(gHuntHubScreen);
    Delete(gOptionsScreen);
    Delete(gLodgeScreen);
    Delete(gNewHunterScreen);
    Delete(gMainMenuScreen);
    Delete(gSummaryScreen);
    Delete(gHuntSession);
    Delete(gPlayMovie);
    Delete(gPlayImage);
    if (sliderImage != nullptr)
        sliderImage->Release();
    sliderImage = nullptr;
    delete input;
    input = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    if (device != nullptr)
    {
        // The full-screen window is the driver's: its wrapper goes before the window does.
        if (!windowed)
            host.CloseWindow();
        device->Shutdown();
        // An exception must not leave here: the destructor calls Shutdown, and throwing out of a
        // destructor ends the program.
        try
        {
            host.UnbindDriver(&device);
        }
        catch (const TeskError& error)
        {
            std::fprintf(stderr, "%s\n", error.what());
        }
        device = nullptr;
    }
}
