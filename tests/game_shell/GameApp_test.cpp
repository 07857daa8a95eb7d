/*
 * Drives the game's shell from start to shutdown against a recorded host and device, and compares
 * what they logged with the expected calls. Most tests write a settings file, call Start, act on
 * the app and then read its fields, the device log, the host's calls or a screen's journal. The
 * order matters: the settings file must be in place before Start reads it, and logs are cleared
 * just before the step under test so that start-up calls do not mix in. The EntryTest cases go
 * through WinMain instead, which creates and destroys the app itself, so they reach it through
 * gGameApp from hooks the message loop calls.
 */
#include "ShellFixture.h"

#include "game/platform/BitmapFont.h"
#include "game/platform/InputSystem.h"
#include "game/platform/Sound2D.h"
#include "game/shell/HallOfFameScreen.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/SummaryScreen.h"
#include "game/shell/Widget.h"
#include "game/shell/WinMain.h"
#include "platform/input/TestDevices.h"
#include "render/qSprite.h"
#include "sound/SoundSystem.h"

#include <filesystem>

namespace
{
// Splits at newlines and drops whatever follows the last one: "a\nb" gives just "a". A count of 25
// therefore also proves that the 25th line is ended by a newline.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST_F(ShellTest, WindowedStartOpensTheWindowAndEndsOnTheFirstScreen)
{
    // The lines are the driver, the device index, the width, the height and the colour depth. The
    // width and height are set to values the windowed start must replace, while the depth of 16
    // must survive.
    folder.Write("WendrelJX2.cfg", "OpenGL\n-1\n1024\n768\n16\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"BindDriver", "OpenWindow WendrelJX2 640x480"}));
    // The index goes to the device as saved, -1. The device's own choice is written back to the
    // settings afterwards, which is why they hold 0 below.
    EXPECT_EQ(host.device.log.Texts("Init"), (std::vector<std::string>{"Init(0x00001234, -1)"}));
    // The saved index -1 becomes the device's choice; windowed runs use the menus' mode.
    EXPECT_EQ(app.settings.deviceIndex, 0);
    EXPECT_EQ(app.settings.screenWidth, 640);
    EXPECT_EQ(app.settings.screenHeight, 480);
    EXPECT_EQ(app.settings.colorDepth, 16);
    EXPECT_EQ(app.startDirectory, folder.path);
    EXPECT_EQ(app.desktopSize[0], 1920);
    EXPECT_EQ(app.currentScreen, gPlayMovie);
    ASSERT_NE(gLodgeScreen, nullptr);
    EXPECT_EQ(gLodgeScreen->click, 1);
    EXPECT_EQ(gPlayMovie->click, 0);
    // Slider: loaded in the back buffer's format and keyed; the digital font is nudged.
    ASSERT_NE(app.sliderImage, nullptr);
    EXPECT_EQ(static_cast<RecordingBitmap*>(app.sliderImage)->colorKey, 0xFFFF00FFu);
    EXPECT_EQ(app.sliderImage->GetFormat(), host.device.backBufferFormat);
    EXPECT_FLOAT_EQ(app.fonts[GameApp::kDigitalFont]->uOffset, 0.001f);
    EXPECT_EQ(app.fonts[GameApp::kSmallFont]->spacing, -3);
    // The title font's strip has no question mark, so that glyph keeps a width of 0, while the
    // regular font's has one.
    EXPECT_EQ(app.fonts[GameApp::kTitleFont]->glyphs['?'].width, 0);
    EXPECT_EQ(app.fonts[GameApp::kRegularFont]->glyphs['?'].width, 2);
    // The cursors are loaded with 4-bit alpha, after the slider and the four fonts.
    const std::vector<std::string> loads = host.device.log.Texts("Load");
    // Entry 0 is the slider and entries 1 to 4 are the fonts, so the cursors are 5 and 6. The
    // assertion stops the test before those indexes could run past the end.
    ASSERT_GE(loads.size(), 7u);
    EXPECT_TRUE(loads[5].ends_with(".Load(GameData/Cursor.tga, 10, 0)")) << loads[5];
    EXPECT_TRUE(loads[6].ends_with(".Load(GameData/ICursor.tga, 10, 0)")) << loads[6];
    // The pictures the screens keep for the run are the registry's records, the last loaded at
    // the head: the summary's four, loaded first, then the lodge's, the main menu's, the new
    // hunter's and new game's backgrounds, the challenge hub's two, the hunt hub's three, the
    // hunting guide's two, the custom maps' two, the load-game screen's background and the two
    // never-shown screens' pictures.
    ASSERT_EQ(app.images.count, 20);
    // The sum is 4 + 4 + 2 + 3 + 2 + 2 + 1 + 2 = 20. A screen that keeps one more picture changes
    // this count, the one in FreeImageDropsTheRecordOfItsOwnSlot and the progress bar's steps in
    // the reload test.
    EXPECT_EQ(app.images.head->item->name, "GameData/Menus/JXWin/jxwin.tga");
    EXPECT_EQ(app.images.head->next->item->slot, &gHallOfFameScreen->picture);
    EXPECT_EQ(app.images.tail->item->slot, &gSummaryScreen->background);
    EXPECT_EQ(app.images.tail->item->name, "GameData/Menus/Summary/SummaryBG.tga");
    EXPECT_EQ(app.cursor->material.texture, app.cursorImages[GameApp::kArrowCursor]);
    // The keyboard polls go to the window, on the display's keyboard (listed after its pointer).
    ASSERT_NE(app.input, nullptr);
    EXPECT_EQ(app.input->window, 0x1234u);
    EXPECT_EQ(app.input->keyboardIndex, 1);
    EXPECT_EQ(app.input->mouseIndex, 0);
    EXPECT_EQ(app.cursor->material.srcBlend, 5);
    EXPECT_EQ(app.cursor->material.dstBlend, 6);
}

TEST_F(ShellTest, FullScreenStartAdoptsTheDriversWindowAndKeepsTheSavedMode)
{
    folder.Write("WendrelJX2.cfg", "OpenGL\n1\n1024\n768\n32\n");
    // Set before Start, because in full screen the device supplies the window and the app takes
    // over its handle. No OpenWindow call may appear among the host's calls.
    host.device.window = 77;
    ASSERT_TRUE(Start(false));
    // The menus run at 640 x 480 x 16 although the file asks for 1024 x 768 x 32. The saved size
    // must stay in the settings, or the player's choice would be lost at the next write.
    EXPECT_EQ(host.device.log.Texts("CreateFullScreen"),
              (std::vector<std::string>{"CreateFullScreen(640, 480, 16, 1)"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"BindDriver", "AdoptWindow 77", "HideSystemCursor"}));
    EXPECT_EQ(app.settings.screenWidth, 1024);
    EXPECT_EQ(app.settings.screenHeight, 768);
}

TEST_F(ShellTest, ShutdownTearsDownInOrderAndWritesTheSettings)
{
    ASSERT_TRUE(Start());
    app.settings.currentHunter = "Ann";
    app.Shutdown();
    EXPECT_EQ(app.currentScreen, nullptr);
    EXPECT_EQ(gPlayMovie, nullptr);
    EXPECT_EQ(gHallOfFameScreen, nullptr);
    EXPECT_EQ(app.images.count, 0);
    EXPECT_EQ(app.device, nullptr);
    EXPECT_EQ(app.input, nullptr);
    EXPECT_EQ(app.soundSystem, nullptr);
    EXPECT_EQ(app.clickSound, nullptr);
    EXPECT_EQ(host.calls.back(), "UnbindDriver");
    // Being the last call in the log, the device's Shutdown proves that no bitmap is released and
    // nothing is drawn after it.
    EXPECT_EQ(host.device.log.calls.back().name, "Shutdown");
    EXPECT_TRUE(AllBitmapsReleased());
    const std::vector<std::string> lines = Lines(folder.Read("WendrelJX2.cfg"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "OpenGL");
    EXPECT_EQ(lines[2], "640");
    EXPECT_EQ(lines[9], "Ann");
    // The settings go to the folder of the start, wherever the game went since.
    std::filesystem::create_directory(folder / "elsewhere");
    ASSERT_EQ(chdir((folder / "elsewhere").c_str()), 0);
    app.settings.currentHunter = "Bo";
    // This second Shutdown finds the device, the input and the sound already gone, and must still
    // write the settings. The working directory has moved, so a relative file name would land in
    // "elsewhere".
    app.Shutdown();
    EXPECT_EQ(Lines(folder.Read("WendrelJX2.cfg"))[9], "Bo");
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere/WendrelJX2.cfg"));
}

TEST_F(ShellTest, ASettingsFileThatCannotBeReplacedIsReportedAndKept)
{
    ASSERT_TRUE(Start());
    // A directory under the settings file's name cannot be replaced by a file, which forces the
    // write to fail. The file has to go first, since a directory cannot be created over it.
    std::filesystem::remove(folder / "WendrelJX2.cfg");
    std::filesystem::create_directory(folder / "WendrelJX2.cfg");
    app.Shutdown();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "WendrelJX2.cfg"));
    ASSERT_FALSE(host.device.debugLines.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The reason that follows the prefix is left open.
    EXPECT_EQ(host.device.debugLines.back().rfind("Warning: The settings were not saved: ", 0), 0u)
        << host.device.debugLines.back();
}

TEST_F(ShellTest, SoundIsOffWithTheSwitchOrTheProviderNone)
{
    struct Case
    {
        const char* provider;
        bool noSound;
        uint8_t enabled;
        int32_t openProvider;
    };
    // The first ranked name is one that no provider reports, so the fallback has to pass over it
    // and take the second, which the sound system lists at index 0.
    folder.Write("Miles/prov.rnk", "No Such Provider\nMiles Fast 2D Positional Audio\n");
    const Case cases[] = {
        {"None", false, 0, -1},
        {"Miles Fast 2D Positional Audio", true, 0, -1},
        // A provider that none reports falls back to the best-ranked one.
        {"Gone Provider", false, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.provider);
        // The provider is the 14th line, and the empty 10th line is the current hunter. The file
        // is written anew for each case because Shutdown at the end of the previous one has
        // overwritten it.
        folder.Write("WendrelJX2.cfg",
                     std::string("OpenGL\n0\n640\n480\n32\n2\n2\n90\n1\n\n0\n1\n1\n") + c.provider + "\n");
        ASSERT_TRUE(Start(true, c.noSound));
        EXPECT_EQ(app.soundSystem->enabled, c.enabled);
        EXPECT_EQ(app.soundSystem->openProvider, c.openProvider);
        app.Shutdown();
    }
}

// Sound files that do not open leave the game silent, with the reason in "sound.log": no
// click over a widget, and no music stream at all rather than one that never opened.
TEST_F(ShellTest, MissingSoundFilesLeaveTheGameSilentNotBroken)
{
    ASSERT_TRUE(Start(true, false));
    ASSERT_TRUE(app.soundSystem->enabled);
    ASSERT_NE(app.clickSound, nullptr);
    // The sound object exists even though its file did not open. Code that plays the click must
    // therefore cope with a null file and not just with a null sound.
    EXPECT_EQ(app.clickSound->file, nullptr);
    // Takes in -1 as well as 0 to 3, and after each request there must be no stream left behind.
    for (int32_t number : {0, 1, 2, 3, -1})
    {
        app.PlayMusic(number);
        EXPECT_EQ(app.music, nullptr) << number;
    }
    // Stopping with no stream present must do nothing.
    app.StopMusic();
    const std::string log = folder.Read("sound.log");
    EXPECT_NE(log.find("ERROR: Sound2D::Create - "), std::string::npos) << log;
    EXPECT_NE(log.find(" (Sound/click.wav)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: SoundStream::Create - "), std::string::npos) << log;

    app.SetScreen(&screen);
    ASSERT_NE(app.AddButton(100, 100, "GameData/Menus/yes.tga", nullptr, nullptr), nullptr);
    // The point lies just inside the button placed at 100, 100, so this takes the path that would
    // play the click. The screen must still receive the mouse message.
    app.OnMouseDown(0, 105, 105);
    EXPECT_EQ(screen.own.back(), "MouseDown 0 105 105");
    app.Update();
}

TEST_F(ShellTest, FirstRunDetectionRunsOnlyForWidthMinusOneOnADeviceThatAllowsIt)
{
    // The third line is the width, and -1 there asks for detection. Full screen is used because a
    // windowed start would set the width to 640 by itself and hide the result.
    folder.Write("WendrelJX2.cfg", "Unknown\n-1\n-1\n");
    host.device.autoDetect = false;
    ASSERT_TRUE(Start(false));
    EXPECT_EQ(app.settings.screenWidth, -1);
    app.Shutdown();

    host.device.autoDetect = true;
    host.device.debugLines.clear();
    // No new settings file is written for this start: it relies on the width of -1 that the first
    // one left in place.
    ASSERT_TRUE(Start(false));
    EXPECT_EQ(app.settings.screenWidth, 640);
    EXPECT_EQ(app.settings.deviceName, "OpenGL");
    ASSERT_GE(host.device.debugLines.size(), 2u);
    // Just the prefix of the speed line is compared, whereas the memory line must match in full.
    // The list was emptied before this start, so indexes 0 and 1 belong to it.
    EXPECT_EQ(host.device.debugLines[0].rfind("System MHZ: ", 0), 0u);
    EXPECT_EQ(host.device.debugLines[1], "System RAM: 257");
}

TEST_F(ShellTest, UpdateStoresTheFrameTimeAndRenderDrawsScreenWidgetsAndCursor)
{
    std::vector<std::string>& journal = screen.own;
    ASSERT_TRUE(Start());
    app.SetScreen(&screen);
    host.device.frameTime = 17;
    EXPECT_EQ(app.Update(), 1);
    // The device reports whole milliseconds and the app keeps seconds: 17 becomes 0.017.
    EXPECT_FLOAT_EQ(app.frameSeconds, 0.017f);
    host.mouseX = 100;
    host.mouseY = 50;
    host.device.log.Clear();
    app.Render();
    const std::vector<std::string> frame = host.device.log.Texts();
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(frame.front(), "BeginScene(1)");
    EXPECT_EQ(frame.back(), "EndScene()");
    EXPECT_EQ(host.device.log.Texts("SetOverlayState"),
              (std::vector<std::string>{"SetOverlayState(false)", "SetOverlayState(true)"}));
    // The recording screen only journals its Draw, so the single draw call is the cursor's. Its
    // corner lies two pixels left of and above the mouse: 100, 50 gives 98, 48.
    ASSERT_EQ(host.device.draws.size(), 1u);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).x, 98);
    EXPECT_FLOAT_EQ(host.device.draws[0].VertexAt<ScreenVertex>(0).y, 48);
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter", "Update", "Draw"}));

    // Without a cursor picture the cursor is not drawn; without a screen nothing is.
    app.SetCursorImage(nullptr);
    host.device.draws.clear();
    app.Render();
    EXPECT_TRUE(host.device.draws.empty());
    app.SetScreen(nullptr);
    host.device.log.Clear();
    // Emptied after SetScreen(nullptr), whose Leave is journalled too. Anything found later could
    // come only from Update or Render.
    journal.clear();
    app.Update();
    app.Render();
    EXPECT_EQ(host.device.log.Count("BeginScene"), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ShellTest, SetScreenLeavesTheOldScreenAndEntersTheNewOneEvenWhenTheyAreTheSame)
{
    std::vector<std::string> journal;
    RecordingScreen a("a", &journal), b("b", &journal);
    a.enterResult = 5;
    a.leaveResult = 7;
    b.enterResult = 9;
    // SetScreen returns the new screen's Enter result and drops the old one's Leave result, so
    // setting "a" again gives 5 and not 7. With no new screen it returns the Leave result, here 3,
    // and with neither screen 0. None of this needs a started app.
    EXPECT_EQ(app.SetScreen(&a), 5);
    EXPECT_EQ(app.SetScreen(&a), 5);
    EXPECT_EQ(app.SetScreen(&b), 9);
    b.leaveResult = 3;
    EXPECT_EQ(app.SetScreen(nullptr), 3);
    EXPECT_EQ(app.SetScreen(nullptr), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a Enter", "a Leave", "a Enter", "a Leave", "b Enter", "b Leave"}));
}

// Is hit at the single point 5, 5, so a test can aim beside it by moving one pixel.
class HintWidget : public Widget
{
public:
    void Draw() override {}
    bool HitTest(int32_t px, int32_t py) override { return px == 5 && py == 5; }
};

TEST_F(ShellTest, AnOpenHintTakesKeysAndClicksAndClosesOnEscapeReturnOrItsButton)
{
    ASSERT_TRUE(Start());
    app.SetScreen(&screen);
    screen.own.clear();
    auto open = [&]()
    {
        // An open hint is known in two places, as hintDialog and as an entry in the widget list.
        // Closing it has to clear both, and the test never deletes the widget itself.
        app.hintDialog = new HintWidget;
        app.widgets.AddHead(app.hintDialog);
    };
    using Type = WindowMessage::Type;

    open();
    Send(Type::KeyDown, 'A', 0, 0);
    Send(Type::KeyUp, 'A', 0, 0);
    Send(Type::ButtonDown, 0, 5, 5);
    Send(Type::DoubleClick, 0, 5, 5);
    // Released beside the hint, the button leaves it open. Of these six messages only the mouse
    // move may reach the screen, and neither the press nor the double click on the hint closes it.
    Send(Type::ButtonUp, 0, 6, 6);
    Send(Type::MouseMove, 0, 6, 6);
    EXPECT_EQ(screen.own, (std::vector<std::string>{"MouseMove 6 6"}));
    ASSERT_NE(app.hintDialog, nullptr);
    // The release over the hint is what closes it, and that message is not passed on to the
    // screen.
    Send(Type::ButtonUp, 0, 5, 5);
    EXPECT_EQ(app.hintDialog, nullptr);
    EXPECT_EQ(app.widgets.count, 0);
    for (int32_t key : {27, 13})
    {
        open();
        Send(Type::KeyDown, key, 0, 0);
        EXPECT_EQ(app.hintDialog, nullptr) << key;
    }
    // With the hint gone, the same kinds of messages must reach the screen again, in order and
    // with their coordinates unchanged. The key 'A' shows up as 65.
    screen.own.clear();
    Send(Type::KeyDown, 'A', 0, 0);
    Send(Type::KeyUp, 'A', 0, 0);
    Send(Type::ButtonDown, 0, 5, 6);
    Send(Type::ButtonUp, 0, 5, 6);
    Send(Type::DoubleClick, 0, 5, 6);
    EXPECT_EQ(screen.own, (std::vector<std::string>{"KeyDown 65", "KeyUp 65", "MouseDown 0 5 6", "MouseUp 0 5 6",
                                                    "DoubleClick 0 5 6"}));
}

TEST_F(ShellTest, ScreenshotsTakeTheNextFreeNumber)
{
    ASSERT_TRUE(Start());
    folder.Write("Pictures/wendrel0.bmp", "x");
    folder.Write("Pictures/wendrel1.bmp", "x");
    char name[256] = "";
    // A width and height of -1 stand for the whole back buffer, here 640 x 480. With numbers 0 and
    // 1 taken, the search settles on 2 and the chosen name is copied into the caller's buffer.
    app.SaveScreenshot(0, 0, -1, -1, name);
    EXPECT_STREQ(name, "Pictures/wendrel2.bmp");
    EXPECT_EQ(host.device.log.Last("Create")->Text(), "bitmap#47.Create(sshot, 640, 480, 2, 0)");
    EXPECT_EQ(host.device.log.Last("BlitRect")->Text(), "backbuffer.BlitRect(0, 0, 640, 480, 0, 0, 640, 480, sshot)");
    EXPECT_EQ(host.device.log.Last("SaveTGA")->Text(), "sshot.SaveTGA(Pictures/wendrel2.bmp)");
    // F12's key-up takes the whole screen; the counter is not probed again.
    WindowMessage f12;
    f12.type = WindowMessage::Type::KeyUp;
    f12.key = kKeyF12;
    app.WindowProc(f12);
    EXPECT_EQ(host.device.log.Last("SaveTGA")->Text(), "sshot.SaveTGA(Pictures/wendrel3.bmp)");
    // The name buffer is optional. The region at 10, 20 of size 30 x 40 is copied to the corner of
    // a bitmap of its own size.
    app.SaveScreenshot(10, 20, 30, 40, nullptr);
    EXPECT_EQ(host.device.log.Last("BlitRect")->Text(), "backbuffer.BlitRect(10, 20, 30, 40, 0, 0, 30, 40, sshot)");
}

TEST_F(ShellTest, ReloadImagesRemakesReleasedImagesBehindAProgressBar)
{
    ASSERT_TRUE(Start());
    app.SetScreen(&screen);
    screen.own.clear();
    app.ReleaseImages();
    // Releasing empties the slots but keeps the records, which is how ReloadImages knows what to
    // load and where to store it.
    EXPECT_EQ(gHallOfFameScreen->picture, nullptr);
    host.device.log.Clear();
    // Both messages are queued before the reload, which looks at the queue while it works. It has
    // to honour the close but leave the key, which would otherwise reach a screen whose pictures
    // are half loaded.
    host.Post(WindowMessage::Type::KeyDown, 'A');
    host.Post(WindowMessage::Type::Close);
    // The bar's left edge, top and height stay the same while its width goes from 164 to 203. Each
    // record adds about two pixels, and rounding to whole pixels makes one step three, from 170 to
    // 173.
    app.ReloadImages(true);
    // Twenty records: the bar grows from 80 % by a twentieth of 20 % each.
    EXPECT_EQ(
        host.device.log.Texts("FillRect"),
        (std::vector<std::string>{
            "backbuffer.FillRect(302, 374, 164, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 166, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 168, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 170, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 173, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 175, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 177, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 179, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 181, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 183, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 185, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 187, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 189, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 191, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 193, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 195, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 197, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 199, 6, 0xFFFF0000)",
            "backbuffer.FillRect(302, 374, 201, 6, 0xFFFF0000)", "backbuffer.FillRect(302, 374, 203, 6, 0xFFFF0000)"}));
    // Each record gets a whole frame of its own, with the loading picture redrawn beneath the bar.
    EXPECT_EQ(host.device.log.Count("BeginScene"), 20);
    EXPECT_EQ(host.device.log.Texts("Blit"),
              std::vector<std::string>(20, "GameData/Menus/Loading/LoadMenu.tga.Blit(0, 0, backbuffer)"));
    ASSERT_NE(gHallOfFameScreen->picture, nullptr);
    EXPECT_STREQ(gHallOfFameScreen->picture->GetName(), "GameData/Menus/JXHOF/HOF.tga");
    // The loading picture is needed only during the reload and must not outlive it.
    EXPECT_TRUE(host.device.FindBitmap("GameData/Menus/Loading/LoadMenu.tga")->Freed());
    // The key waited; the close was taken.
    EXPECT_TRUE(screen.own.empty());
    EXPECT_EQ(host.calls.back(), "PostQuit 0");

    // Without progress nothing is drawn; a missing loading picture is the caller's error.
    app.ReleaseImages();
    host.device.log.Clear();
    app.ReloadImages(false);
    EXPECT_EQ(host.device.log.Count("BeginScene"), 0);
    host.device.files.erase("GameData/Menus/Loading/LoadMenu.tga");
    EXPECT_THROW(app.ReloadImages(true), TeskError);
}

TEST_F(ShellTest, FreeImageDropsTheRecordOfItsOwnSlot)
{
    ASSERT_TRUE(Start());
    qBitmap* mine = nullptr;
    // The record keeps the address of the local pointer, so it has to be dropped before this test
    // returns. It is the 21st, after the 20 the start registers.
    app.LoadImage("GameData/Menus/dialog.tga", &mine);
    ASSERT_EQ(app.images.count, 21);
    app.ReleaseImages();
    // Every slot is empty now; freeing mine must not drop the hall of fame's record.
    app.FreeImage(&mine);
    ASSERT_EQ(app.images.count, 20);
    for (qListNode<ImageRecord>* node = app.images.head; node; node = node->next)
        EXPECT_NE(node->item->slot, &mine);
    // A failed load must leave no trace: the slot stays null and no record is added, or a later
    // reload would fail on the same name again.
    EXPECT_THROW(app.LoadImage("GameData/none.tga", &mine), TeskError);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(app.images.count, 20);
}

// ---- the program's entry ----

class EntryTest : public ShellTest
{
protected:
    // The empty body switches off the fixture's own clean-up. WinMain has already shut down and
    // destroyed its app by the time a test ends.
    void TearDown() override {}
    int Run(const std::vector<std::string>& arguments = {"-win"}) { return WinMain(host, arguments); }
};

TEST_F(EntryTest, UpdateReturningZeroStillRendersThatFrameBeforeTheLoopEnds)
{
    std::vector<std::string> journal;
    RecordingScreen screen("s", &journal);
    screen.onUpdate = [&]() { gGameApp->running = 0; };
    // WinMain enters its own first screen, so the test's screen is swapped in when the loop first
    // looks for messages. The comparison keeps this to one swap, because setting the same screen
    // again would leave and re-enter it and add entries to the journal.
    host.onPeek = [&]()
    {
        if (gGameApp->currentScreen != &screen)
            gGameApp->SetScreen(&screen);
    };
    folder.Write("WendrelJX2.cfg", "OpenGL\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"s Enter", "s Update", "s Draw", "s Leave"}));
    EXPECT_EQ(host.calls.back(), "CloseWindow");
    EXPECT_EQ(gGameApp, nullptr);
    EXPECT_TRUE(host.errorBoxes.empty());
}

TEST_F(EntryTest, CloseEndsTheLoopWithZeroAndTheWindowGoesAfterShutdown)
{
    // Posted before WinMain runs, so the message waits until the loop first reads the queue.
    host.Post(WindowMessage::Type::Close);
    EXPECT_EQ(Run(), 0);
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"PostQuit 0", "UnbindDriver", "CloseWindow"}));
    EXPECT_EQ(host.calls.front(), "RunConfigurationTool") << "no settings file: the tool runs first";
    EXPECT_EQ(Lines(folder.Read("WendrelJX2.cfg")).size(), 25u);
}

TEST_F(EntryTest, EveryStartFailureShutsDownShowsItsTextAndEndsWithZero)
{
    // Each case breaks one thing just before the run and gives the exact text the error box must
    // show.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::string text;
    };
    input::TestInput pointerOnly;
    pointerOnly.Add(input::kMouseDevice, input::SystemDevice::Mouse);
    // The percent sign in the device's message is there on purpose: the text must reach the box
    // unchanged, not be taken for a format.
    const Case cases[] = {
        {"driver", [&]() { host.bindError = "Error loading renderer-gl-1.281.so"; },
         "Error loading renderer-gl-1.281.so"},
        {"device", [&]() { host.device.initStatus = -1, host.device.errorText = "No GL 100% here"; },
         "No GL 100% here"},
        {"slider", [&]() { host.device.files.erase("GameData/Menus/slider.tga"); },
         "Can't open GameData/Menus/slider.tga"},
        {"font", [&]() { host.device.files.erase("GameData/gara.tga"); },
         "Error loading font bitmap GameData/gara.tga: Can't open GameData/gara.tga"},
        {"cursor", [&]() { host.device.files.erase("GameData/ICursor.tga"); }, "Can't open GameData/ICursor.tga"},
        {"screen", [&]() { host.device.files.erase("GameData/Menus/JXWin/jxwin.tga"); },
         "Can't open GameData/Menus/JXWin/jxwin.tga"},
        {"keyboard", [&]() { input::UseTestInput(&pointerOnly); }, "InputSystem::Create - No keyboard present"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        input::UseTestInput(nullptr);
        host.calls.clear();
        host.errorBoxes.clear();
        host.bindError.clear();
        host.device.initStatus = 0;
        // The device is shared by the cases and keeps its old bitmaps, so the release check covers
        // those made from this index on.
        const size_t first = host.device.bitmaps.size();
        // Puts back the pictures an earlier case erased. The breaking step has to come after all
        // of these resets, or they would undo it.
        AddGamePictures(host.device);
        std::filesystem::remove(folder / "WendrelJX2.cfg");
        folder.Write("WendrelJX2.cfg", "OpenGL\n");
        c.arrange();
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{c.text}));
        EXPECT_EQ(host.calls.back(), "CloseWindow");
        EXPECT_TRUE(AllBitmapsReleased(first));
        EXPECT_EQ(gPlayMovie, nullptr);
        EXPECT_EQ(Lines(folder.Read("WendrelJX2.cfg")).size(), 25u) << "the settings are written";
    }
    // The test input is a local object, so it must be unhooked before it goes out of scope.
    input::UseTestInput(nullptr);
}

class ThrowingScreen : public RecordingScreen
{
public:
    ThrowingScreen() : RecordingScreen("t") {}
    // Throws from within the message loop, after a successful start, with the file name formatted
    // into the text.
    void Update() override { throw TeskError("Can't load %s", "GameData/Menus/startup.tga"); }
};

TEST_F(EntryTest, AnErrorInAFrameEndsTheRunAsAStartFailureDoes)
{
    ThrowingScreen screen;
    // Replaces only the movie screen, so the swap happens once. The null test covers a look at the
    // queue while no app exists.
    host.onPeek = [&]()
    {
        if (gGameApp != nullptr && gGameApp->currentScreen == gPlayMovie)
            gGameApp->SetScreen(&screen);
    };
    folder.Write("WendrelJX2.cfg", "OpenGL\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{"Can't load GameData/Menus/startup.tga"}));
    EXPECT_TRUE(AllBitmapsReleased());
    EXPECT_EQ(host.calls.back(), "CloseWindow");
}
} // namespace
