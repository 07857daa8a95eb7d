// The game program itself, from the build's folder, on a copy of the demo data.
#include "GameDisplay.h"

#include "tools/demo/DemoMovies.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
const std::string kProgram = TESK_BIN_DIR "/Huntplay";

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class GameProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.error.empty()) << data.error;
        ASSERT_TRUE(display.Open());
    }

    //! The game's window once it shows, or 0.
    unsigned long GameWindow()
    {
        unsigned long window = 0;
        WaitUntil([&]() { return (window = display.FindWindow("WendrelJX2")) != 0; }, 60);
        return window;
    }

    DataCopy data{"program-data"};
    TestDisplay display;
};

TEST_F(GameProgram, F12SavesTheScreenWithTheCursorAndClosingEndsWithZeroAndWritesTheSettings)
{
    // Without its movies the start goes straight to the picture, which a key skips. With a
    // hunter's profile the lodge follows.
    fs::remove_all(data.path / "Movies");
    fs::create_directory(data.path / "Hunters");
    std::ofstream(data.path / "Hunters/Bob.htr", std::ios::binary) << std::string(29761, '\0');
    const fs::path lodge = data.path / "GameData/Menus/Lodge/lodge.tga";
    ChildProgram game(kProgram, {"-WIN", "-nosound"}, data.path);
    const unsigned long window = GameWindow();
    ASSERT_NE(window, 0ul) << game.Output();
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) != 0; }, 30)) << "the picture fades in";
    display.Key(window, XK_Escape);
    ASSERT_TRUE(
        WaitUntil([&]() { return display.Pixel(window, 320, 240) == (PicturePixel(lodge, 320, 240) & 0xFFFFFF); }, 30))
        << "the lodge";
    // Without a "Pictures" folder a shot is not kept, and that is no error; it still counts.
    display.Key(window, XK_F12);
    usleep(1000000);
    EXPECT_FALSE(fs::exists(data.path / "Pictures"));
    EXPECT_EQ(game.Wait(0), -1) << game.Output();
    fs::create_directory(data.path / "Pictures");
    display.MovePointer(200, 150);
    // Frames go on: the cursor follows the pointer before the shot is taken. The arrow's tip
    // lies 2 pixels up and left of the pointer, its inside white.
    ASSERT_TRUE(WaitUntil([&]() { return (display.Pixel(window, 199, 151) & 0xFFFFFF) == 0xFFFFFF; }, 30))
        << std::hex << display.Pixel(window, 199, 151);
    display.Key(window, XK_F12);
    const fs::path shot = data.path / "Pictures/wendrel1.bmp";
    ASSERT_TRUE(WaitUntil([&]() { return fs::exists(shot); }, 30)) << game.Output();
    int width = 0, height = 0;
    ASSERT_TRUE(WaitUntil(
        [&]()
        {
            PictureSize(shot, &width, &height);
            return width != 0;
        },
        10));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(PicturePixel(shot, 199, 151) & 0xFFFFFF, 0xFFFFFFu) << "the arrow in the shot";
    EXPECT_EQ(PicturePixel(shot, 199, 147) & 0xFFFFFF, PicturePixel(lodge, 199, 147) & 0xFFFFFF) << "above the tip";
    EXPECT_EQ(PicturePixel(shot, 190, 151) & 0xFFFFFF, PicturePixel(lodge, 190, 151) & 0xFFFFFF) << "left of the arrow";

    fs::remove(data.path / "WendrelJX2.cfg");
    display.Close(window);
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
    const std::vector<std::string> settings = Lines(data.path / "WendrelJX2.cfg");
    ASSERT_EQ(settings.size(), 25u);
    EXPECT_EQ(settings[0], "OpenGL");
    EXPECT_EQ(settings[2], "640");
}

TEST_F(GameProgram, WithoutTheLogoTheIntroPlaysAKeySkipsItAClickSkipsThePictureAndTheLodgeFollows)
{
    fs::remove(data.path / "Movies/Transitions/Logo.avi");
    fs::create_directory(data.path / "Pictures");
    ChildProgram game(kProgram, {"-win", "-nosound"}, data.path);
    const unsigned long window = GameWindow();
    ASSERT_NE(window, 0ul) << game.Output();
    const std::string warning = "Warning: PlayMovie error opening Movies/Transitions/Logo.avi (AVIPLAYERR_NOSUCHFILE)";
    ASSERT_TRUE(WaitUntil([&]() { return Count(ReadText(data.path / "renderer.log"), warning) == 1; }, 30))
        << game.Output();
    // The intro plays for four seconds, a colour a frame over the whole window; a key skips it.
    auto introShows = [&]()
    {
        const uint32_t shown = display.Pixel(window, 320, 240);
        return std::find(std::begin(kIntroFrameColours), std::end(kIntroFrameColours), shown) !=
               std::end(kIntroFrameColours);
    };
    ASSERT_TRUE(WaitUntil(introShows, 30)) << std::hex << display.Pixel(window, 320, 240);
    display.Key(window, XK_F12);
    const fs::path intro = data.path / "Pictures/wendrel0.bmp";
    ASSERT_TRUE(WaitUntil([&]() { return fs::exists(intro); }, 30)) << game.Output();

    // The start-up picture fades in until it shows as it is; a click skips it to the lodge.
    const fs::path picture = data.path / "GameData/Menus/startup.tga";
    const uint32_t centre = PicturePixel(picture, 320, 240) & 0xFFFFFF;
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) == centre; }, 30))
        << std::hex << display.Pixel(window, 320, 240) << " " << centre;
    display.MovePointer(600, 40);
    display.Click();
    ASSERT_TRUE(WaitUntil([&]() { return display.Pixel(window, 320, 240) != centre; }, 30));
    display.Key(window, XK_F12);
    const fs::path lodge = data.path / "Pictures/wendrel1.bmp";
    int width = 0, height = 0;
    ASSERT_TRUE(WaitUntil(
        [&]()
        {
            PictureSize(lodge, &width, &height);
            return width != 0;
        },
        30))
        << game.Output();
    for (const auto& [x, y] : {std::pair{320, 240}, std::pair{100, 400}, std::pair{320, 95}})
        EXPECT_NE(PicturePixel(lodge, x, y) & 0xFFFFFF, PicturePixel(picture, x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(Count(ReadText(data.path / "renderer.log"), warning), 1u);
    EXPECT_EQ(game.Wait(0), -1) << game.Output();
    display.Close(window);
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
}

TEST_F(GameProgram, WithoutASettingsFileTheToolBesideTheProgramRunsFirstThenDetection)
{
    // A copy of the program with a stand-in tool that leaves a mark and writes only its own file.
    const fs::path bin = data.path / "bin";
    fs::create_directory(bin);
    fs::copy_file(kProgram, bin / "Huntplay");
    fs::copy_file(TESK_BIN_DIR "/renderer-gl-1.281.so", bin / "renderer-gl-1.281.so");
    std::ofstream(bin / "Wenconf") << "#!/bin/sh\necho ran > wenconf-ran\necho 'Software Rendering' > wendrelQZ.cfg\n";
    fs::permissions(bin / "Wenconf", fs::perms::owner_all);
    fs::remove(data.path / "WendrelJX2.cfg");

    ChildProgram game((bin / "Huntplay").string(), {"-win", "-nosound"}, data.path);
    const unsigned long window = GameWindow();
    ASSERT_NE(window, 0ul) << game.Output();
    EXPECT_TRUE(fs::exists(data.path / "wenconf-ran"));
    ASSERT_TRUE(WaitUntil(
        [&]() { return ReadText(data.path / "renderer.log").find("System RAM: ") != std::string::npos; }, 30));
    EXPECT_NE(ReadText(data.path / "renderer.log").find("System MHZ: "), std::string::npos);
    display.Close(window);
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
    const std::vector<std::string> settings = Lines(data.path / "WendrelJX2.cfg");
    ASSERT_EQ(settings.size(), 25u);
    EXPECT_EQ(settings[2], "640");
    EXPECT_EQ(settings[4], "32");
    EXPECT_EQ(settings[11], "1") << "mip-mapping on";
}

TEST_F(GameProgram, AMissingPictureAtStartShowsTheErrorBoxAndEndsWithZero)
{
    fs::remove(data.path / "GameData/Menus/slider.tga");
    ChildProgram game(kProgram, {"-win", "-nosound"}, data.path);
    unsigned long box = 0;
    ASSERT_TRUE(WaitUntil([&]() { return (box = display.FindWindow("Error")) != 0; }, 60)) << game.Output();
    EXPECT_EQ(game.Wait(0.5), -1) << "the program waits for the box";
    usleep(200000);
    display.Key(box, XK_Return);
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
    EXPECT_NE(game.Output().find("slider.tga"), std::string::npos) << game.Output();
}

// The hunt's record files are required: without one the start ends in the error box.
TEST_F(GameProgram, AMissingHuntFileAtStartShowsTheErrorBoxAndEndsWithZero)
{
    for (const char* file : {"GameData/Animals/ainfo.txt", "GameData/Items/guninfo.txt", "GameData/Items/ammoinfo.txt",
                             "GameData/Items/iteminfo.txt"})
    {
        SCOPED_TRACE(file);
        const fs::path path = data.path / file, aside = data.path / "aside.txt";
        fs::rename(path, aside);
        ChildProgram game(kProgram, {"-win", "-nosound"}, data.path);
        unsigned long box = 0;
        ASSERT_TRUE(WaitUntil([&]() { return (box = display.FindWindow("Error")) != 0; }, 60)) << game.Output();
        usleep(200000);
        display.Key(box, XK_Return);
        EXPECT_EQ(game.Wait(60), 0) << game.Output();
        EXPECT_NE(game.Output().find(std::string("Can't open ") + file), std::string::npos) << game.Output();
        fs::rename(aside, path);
    }
}

// The custom maps are optional: a start with no folder, an empty one or a broken file goes on.
TEST_F(GameProgram, AMissingEmptyOrBrokenCustomMapFolderStartsCleanly)
{
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        const char* warning;
    } cases[] = {
        {"missing", [&]() { fs::remove_all(data.path / "CMaps"); }, nullptr},
        {"empty", [&]() { fs::create_directory(data.path / "CMaps"); }, nullptr},
        {"broken", [&]() { std::ofstream(data.path / "CMaps/broken.mpb") << "junk"; },
         "Warning: Custom map CMaps/broken.mpb left out"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        ChildProgram game(kProgram, {"-win", "-nosound"}, data.path);
        const unsigned long window = GameWindow();
        ASSERT_NE(window, 0ul) << game.Output();
        EXPECT_EQ(display.FindWindow("Error"), 0ul);
        display.Close(window);
        EXPECT_EQ(game.Wait(60), 0) << game.Output();
        const std::string log = ReadText(data.path / "renderer.log");
        EXPECT_EQ(Count(log, "Warning: Custom map"), c.warning != nullptr ? 1u : 0u) << log;
        if (c.warning != nullptr)
        {
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        }
    }
}

TEST_F(GameProgram, FullScreenStartTakesAClickAndAKey)
{
    fs::create_directory(data.path / "Pictures");
    ChildProgram game(kProgram, {"-nosound"}, data.path);
    // The driver's window takes the keyboard when it shows.
    ASSERT_TRUE(WaitUntil([&]() { return fs::exists(data.path / "sound.log"); }, 60)) << game.Output();
    usleep(1500000);
    display.MovePointer(320, 240);
    display.Click();
    display.Key(0, XK_F12);
    const fs::path shot = data.path / "Pictures/wendrel0.bmp";
    EXPECT_TRUE(WaitUntil([&]() { return fs::exists(shot); }, 30)) << game.Output();
    EXPECT_EQ(game.Wait(0.2), -1) << "still running after the click";
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
}
// At 800 and 1024 wide the loading screen's bar moves with the centred layout to (302 + dx,
// 374 + dy): each width's pictures are that size and frame the bar there.
TEST_F(GameProgram, TheLoadingPicturesOfEachWidthFrameTheBarWhereItIsDrawn)
{
    const struct
    {
        const char* loading;
        const char* unloading;
        int width, height, dx, dy;
    } sizes[] = {{"loading640", "LoadMenu", 640, 480, 0, 0},
                 {"loading800", "LoadMenu800", 800, 600, 80, 60},
                 {"loading1024", "LoadMenu1024", 1024, 768, 192, 144}};
    for (const auto& size : sizes)
        for (const char* stem : {size.loading, size.unloading})
        {
            SCOPED_TRACE(stem);
            const fs::path file = data.path / "GameData/Menus/Loading" / (std::string(stem) + ".tga");
            int width = 0, height = 0;
            PictureSize(file, &width, &height);
            EXPECT_EQ(width, size.width);
            EXPECT_EQ(height, size.height);
            // The bar's first and last pixels fall inside the frame's dark well, its rim just outside.
            EXPECT_EQ(PicturePixel(file, 302 + size.dx, 374 + size.dy) & 0xFFFFFF, 0x000000u);
            EXPECT_EQ(PicturePixel(file, 302 + 205 + size.dx, 374 + 5 + size.dy) & 0xFFFFFF, 0x000000u);
            EXPECT_EQ(PicturePixel(file, 300 + size.dx, 374 + size.dy) & 0xFFFFFF, 0xC0B080u);
        }
}

// A start from the environment goes straight into a hunting area: the loading picture with
// its red bar growing from (302, 374) and the trivia drawn from the fixed seed, then the area
// from its start, where W walks the hunter on and the mouse turns the view; closing the window ends the game cleanly.
TEST_F(GameProgram, ATestStartEntersEveryHuntingAreaThroughTheLoadingScreen)
{
    const char* const stems[] = {"area1-app", "area2-dsw", "area3-gt", "area4-bc",
                                 "area5-pnw", "area6-co",  "area7-ak", "area8-nwt"};
    const fs::path log = data.path / "renderer.log";
    const uint32_t loading = PicturePixel(data.path / "GameData/Menus/Loading/loading640.tga", 320, 240) & 0xFFFFFF;
    for (int area = 0; area < 8; ++area)
    {
        SCOPED_TRACE(stems[area]);
        fs::remove(log);
        setenv("HUNTPLAY_START_MAP", (std::string("Maps/") + stems[area] + ".mpb").c_str(), 1);
        setenv("HUNTPLAY_START_AREA", std::to_string(area).c_str(), 1);
        setenv("HUNTPLAY_START_SEED", "11", 1);
        ChildProgram game(kProgram, {"-win", "-nosound"}, data.path);
        for (const char* name : {"HUNTPLAY_START_MAP", "HUNTPLAY_START_AREA", "HUNTPLAY_START_SEED"})
            unsetenv(name);
        const unsigned long window = GameWindow();
        ASSERT_NE(window, 0ul) << game.Output();
        EXPECT_TRUE(WaitUntil([&]() { return display.Pixel(window, 303, 376) == 0xFF0000; }, 60)) << "the bar";
        ASSERT_TRUE(WaitUntil([&]() { return Count(ReadText(log), "Map Load Time: ") == 1; }, 120)) << game.Output();
        EXPECT_EQ(Count(ReadText(log), "Trivia Seed: 11"), 1u);
        ASSERT_TRUE(WaitUntil(
            [&]()
            {
                const uint32_t centre = display.Pixel(window, 320, 240);
                return centre != loading && centre != 0 && display.Pixel(window, 303, 376) != 0xFF0000;
            },
            30))
            << "the area";
        if (area == 0)
        {
            // Walking changes the view of the ground ahead.
            usleep(500000);
            std::vector<uint32_t> before;
            for (int x = 20; x < 620; x += 20)
                before.push_back(display.Pixel(window, x, 300));
            display.Focus(window);
            display.Press(XK_w, true);
            usleep(2000000);
            display.Press(XK_w, false);
            usleep(300000);
            std::vector<uint32_t> after;
            for (int x = 20; x < 620; x += 20)
                after.push_back(display.Pixel(window, x, 300));
            EXPECT_NE(before, after);
            // The pointer moved off the window's centre turns the view (the game warps it back).
            display.MovePointer(40, 300);
            usleep(500000);
            std::vector<uint32_t> turned;
            for (int x = 20; x < 620; x += 20)
                turned.push_back(display.Pixel(window, x, 300));
            EXPECT_NE(after, turned);
        }
        EXPECT_EQ(game.Wait(0), -1) << game.Output();
        display.Close(window);
        EXPECT_EQ(game.Wait(60), 0) << game.Output();
    }
}
} // namespace
