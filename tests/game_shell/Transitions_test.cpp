// The start-up transitions: the movie screen and the picture screen on the recording device,
// whose clock the tests move, with movies the tests write.
#include "ShellFixture.h"

#include "game/shell/HunterProfile.h"

#include "game/platform/AVIPlayer.h"
#include "game/shell/LodgeScreen.h"
#include "game/shell/PlayImage.h"
#include "game/shell/PlayMovie.h"
#include "game/shell/WinMain.h"
#include "render/qSprite.h"
#include "support/MovieFixtures.h"

#include <algorithm>
#include <iterator>

namespace
{
// Runs the start-up chain of movie screen, picture screen and lodge frame by frame on a clock that
// moves only when a test moves it. The fixture starts the app, so each of its tests begins with
// the movie screen current, and tests that want another chain change nextScreen and the movies or
// picture before entering the screen again. The screens are globals that the app switches between;
// what they did is read from their fields, the device's log and the cursor. The last test runs the
// whole program instead, without the fixture.
class TransitionsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Needs the base set-up done first; a failure here is fatal, so the test body does not run
        // on an app that never started.
        ASSERT_TRUE(Start());
    }

    //! Writes "Movies/Transitions/<name>.avi" of the frames' colours, 10 frames a second.
    void WriteMovie(const std::string& name, std::vector<uint32_t> colours)
    {
        TestMovie movie;
        movie.colours = std::move(colours);
        // Does nothing when the folder is there already, so a test may write several movies.
        std::filesystem::create_directories(folder / "Movies/Transitions");
        WriteTestMovie(folder / ("Movies/Transitions/" + name + ".avi"), movie);
    }

    //! Frames of 100 ms until the screen changes or the frames run out; the frames run.
    int RunUntilLeft(Screen* from, int frames = 50)
    {
        // Counts the frames run, including the one in which the screen changed. A result equal to
        // the limit does not by itself tell whether it changed.
        int run = 0;
        for (; run < frames && app.currentScreen == from; ++run)
        {
            // The clock moves before Update, so the first frame already sees a time 100 ms after
            // the call.
            host.device.NextFrame(100);
            app.Update();
            app.Render();
        }
        return run;
    }

    //! The driver's log lines that are warnings.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> lines;
        std::copy_if(host.device.debugLines.begin(), host.device.debugLines.end(), std::back_inserter(lines),
                     [](const std::string& line) { return line.starts_with("Warning: "); });
        return lines;
    }

    // Hidden means that the cursor's material has no texture; the cursor object itself stays.
    bool CursorHidden() const { return app.cursor->material.texture == nullptr; }
    bool ArrowShown() const { return app.cursor->material.texture == app.cursorImages[GameApp::kArrowCursor]; }
};

TEST_F(TransitionsTest, StartUpChainsTheTwoMoviesThePictureAndTheLodge)
{
    EXPECT_EQ(app.currentScreen, gPlayMovie);
    EXPECT_EQ(gPlayMovie->nextScreen, gPlayImage);
    EXPECT_EQ(gPlayImage->nextScreen, gLodgeScreen);
    EXPECT_STREQ(gPlayImage->picturePath, "GameData/Menus/startup.tga");
    EXPECT_EQ(gPlayImage->showTime, 5000);
    EXPECT_EQ(gPlayImage->fadeTime, 1000);
    // No movies in this folder: each is named once in the log and the picture follows.
    EXPECT_STREQ(gPlayMovie->moviePath, "Movies/Transitions/Logo");
    RunUntilLeft(gPlayMovie);
    ASSERT_EQ(app.currentScreen, gPlayImage);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "Warning: PlayMovie error opening Movies/Transitions/Logo.avi (AVIPLAYERR_NOSUCHFILE)",
                  "Warning: PlayMovie error opening Movies/Transitions/Intro.avi (AVIPLAYERR_NOSUCHFILE)"}));
    EXPECT_TRUE(CursorHidden());
    // With a hunter profile the lodge stays.
    std::string error;
    // Written before the picture ends, because the lodge is entered within the run below.
    ASSERT_TRUE(WriteHunterProfile("Bob", CareerRecord{}, error)) << error;
    // The default limit of 50 would stop one frame short: frame 50 reaches 5000 ms and marks the
    // picture done, frame 51 switches.
    EXPECT_EQ(RunUntilLeft(gPlayImage, 100), 51) << "5 s, then the next frame hands over";
    EXPECT_EQ(app.currentScreen, gLodgeScreen);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(gPlayImage->picture, nullptr);
    EXPECT_EQ(app.images.count, 30) << "the picture's record is gone with it; the lodge's ten pictures are there";
}

TEST_F(TransitionsTest, AMissingLogoIsOneWarningThenTheIntroPlaysToItsEndAndTheNextScreenFollows)
{
    WriteMovie("Intro", {0x102030, 0x405060, 0x708090});
    // The fixture's own screen ends the chain here, so its record of calls shows the handover.
    gPlayMovie->nextScreen = &screen;
    // Taken before the intro opens, so that the release check at the end covers the bitmaps made
    // from here on.
    const size_t first = host.device.bitmaps.size();
    // One frame is enough for the missing logo to give way to the queued intro.
    RunUntilLeft(gPlayMovie, 1);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Warning: PlayMovie error opening Movies/Transitions/Logo.avi (AVIPLAYERR_NOSUCHFILE)"}));
    ASSERT_EQ(app.currentScreen, gPlayMovie);
    EXPECT_STREQ(gPlayMovie->moviePath, "Movies/Transitions/Intro");
    ASSERT_NE(gPlayMovie->player, nullptr);
    RecordingBitmap* frame = static_cast<RecordingBitmap*>(gPlayMovie->frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name, "PlayMovie Frame");
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 480);
    EXPECT_EQ(frame->format, host.device.backBufferFormat);
    EXPECT_TRUE(CursorHidden());
    // Each frame is copied to the back buffer's corner as it plays.
    std::vector<uint32_t> colours;
    // Update comes before the clock moves, so the first pass samples the movie at 0 ms. The limit
    // of 20 ends the loop if the movie never does.
    while (app.currentScreen == gPlayMovie && colours.size() < 20)
    {
        app.Update();
        app.Render();
        // On the pass that hands over, the frame is already gone and no colour is added.
        if (gPlayMovie->frame != nullptr)
        {
            const uint8_t* pixel = static_cast<RecordingBitmap*>(gPlayMovie->frame)->pixels.data();
            // The bytes lie blue, green, red: 30 20 10 in hex becomes 0x102030.
            colours.push_back(uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0]);
        }
        host.device.NextFrame(100);
    }
    // Samples at 0, 100, 200 and 300 ms: the clip is 300 ms long and ends only past that, so the
    // last colour is seen twice.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x102030, 0x405060, 0x708090, 0x708090}));
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(screen.own, (std::vector<std::string>{"Enter", "Draw"}));
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(gPlayMovie->queuedCount, 0);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(AllBitmapsReleased(first));
}

TEST_F(TransitionsTest, SetMoviesQueuesTheFurtherNamesAndOneNamePlaysOnce)
{
    PlayMovie& movie = *gPlayMovie;
    app.SetScreen(&screen);
    // The first name becomes the path, the others are queued and counted in the result; the empty
    // string ends the list.
    EXPECT_EQ(movie.SetMovies("A", "B", "C", ""), 2);
    EXPECT_STREQ(movie.moviePath, "Movies/Transitions/A");
    EXPECT_EQ(movie.queued, (std::vector<std::string>{"B", "C"}));
    // One name alone leaves the queue as it was.
    EXPECT_EQ(movie.SetMovies("Solo", ""), 0);
    EXPECT_STREQ(movie.moviePath, "Movies/Transitions/Solo");
    EXPECT_EQ(movie.queuedCount, 2);
    // B and C would otherwise still be queued behind Solo.
    movie.queued.clear();
    movie.queuedCount = movie.queuedIndex = 0;

    WriteMovie("Solo", {0xFF0000, 0x00FF00});
    movie.nextScreen = &screen;
    // Drops the calls made so far, so the list below starts with the screen being left for the
    // movie.
    screen.own.clear();
    const size_t warnings = Warnings().size();
    app.SetScreen(&movie);
    // 0, 100 and 200 ms show the two frames; past the clip's 200 ms it ends.
    EXPECT_EQ(RunUntilLeft(&movie), 4);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(screen.own, (std::vector<std::string>{"Leave", "Enter", "Draw"}));
    EXPECT_EQ(Warnings().size(), warnings);
}

TEST_F(TransitionsTest, AKeyOrAMouseButtonReleaseSkipsWhatShows)
{
    // 50 frames last 5 s, far longer than this test runs, so only a skip can end the movie.
    WriteMovie("Long", std::vector<uint32_t>(50, 0x336699));
    PlayMovie& movie = *gPlayMovie;
    app.SetScreen(&screen);
    movie.nextScreen = gPlayImage;
    movie.SetMovies("Long", "Long", "");
    gPlayImage->nextScreen = &screen;
    app.SetScreen(&movie);
    RunUntilLeft(&movie, 3);
    ASSERT_EQ(app.currentScreen, &movie);
    // A key skips the first movie, a mouse-up the second, a key the picture.
    app.WindowProc(WindowMessage{WindowMessage::Type::KeyDown, 'A'});
    RunUntilLeft(&movie, 1);
    EXPECT_EQ(app.currentScreen, &movie) << "the next queued movie";
    // The one queued name has been taken, while the current screen is still the same object.
    EXPECT_EQ(movie.queuedIndex, 1);
    EXPECT_NE(movie.player, nullptr);
    EXPECT_TRUE(CursorHidden());
    app.WindowProc(WindowMessage{WindowMessage::Type::ButtonDown, 0, 0, 10, 10});
    EXPECT_EQ(RunUntilLeft(&movie, 2), 2) << "a press alone does not skip";
    app.WindowProc(WindowMessage{WindowMessage::Type::ButtonUp, 0, 0, 10, 10});
    RunUntilLeft(&movie, 1);
    ASSERT_EQ(app.currentScreen, gPlayImage);
    app.WindowProc(WindowMessage{WindowMessage::Type::KeyDown, ' '});
    // A skipped picture goes in a single frame, without the fade out or the extra frame of its
    // normal end.
    EXPECT_EQ(RunUntilLeft(gPlayImage, 3), 1);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_TRUE(ArrowShown());
    EXPECT_EQ(Warnings().size(), 1u) << "the logo's, at the start";
}

TEST_F(TransitionsTest, ThePictureFadesInOverASecondAndOutOverTheLastSecond)
{
    PlayImage& image = *gPlayImage;
    image.Set("GameData/Menus/startup.tga", 5000, 1000);
    image.nextScreen = &screen;
    // A start other than zero shows that the fade counts from entering the screen, not from the
    // clock's zero.
    host.device.time = 20000;
    app.SetScreen(&image);
    ASSERT_NE(image.overlay, nullptr);
    EXPECT_EQ(image.overlay->width, 640);
    EXPECT_EQ(image.overlay->height, 480);
    EXPECT_FLOAT_EQ(image.overlay->red + image.overlay->green + image.overlay->blue, 0.0f);
    EXPECT_FLOAT_EQ(image.overlay->alpha, 1.0f);
    EXPECT_TRUE(CursorHidden());
    // The black overlay clears as 1 - t / 1000, so 250 ms gives 0.75, and returns as (t - 4000) /
    // 1000, so 4900 ms gives 0.9.
    const std::pair<uint32_t, float> alphas[] = {{0, 1.0f},    {250, 0.75f}, {500, 0.5f},  {1000, 0.0f},
                                                 {2500, 0.0f}, {4000, 0.0f}, {4500, 0.5f}, {4900, 0.9f}};
    for (auto [t, alpha] : alphas)
    {
        host.device.time = 20000 + t;
        app.Update();
        EXPECT_NEAR(image.overlay->alpha, alpha, 1e-6) << t;
        EXPECT_FALSE(image.done) << t;
    }
    host.device.time = 25000;
    app.Update();
    EXPECT_TRUE(image.done);
    EXPECT_EQ(app.currentScreen, &image) << "the next frame hands over";
    // The clock has not moved since the last Update, so it is the done mark that causes the
    // switch.
    app.Update();
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(image.overlay, nullptr);

    // A fade of no time is a cut, not a division by nothing.
    image.Set("GameData/Menus/startup.tga", 300, 0);
    host.device.time = 30000;
    app.SetScreen(&image);
    // 299 is the last millisecond before the end: the overlay stays clear right up to it.
    for (uint32_t t : {0u, 150u, 299u})
    {
        host.device.time = 30000 + t;
        app.Update();
        EXPECT_EQ(image.overlay->alpha, 0.0f) << t;
    }
}

TEST_F(TransitionsTest, EmptyPathsAreWarnedAndHandOver)
{
    app.SetScreen(&screen);
    gPlayMovie->moviePath[0] = '\0';
    gPlayMovie->nextScreen = gPlayImage;
    gPlayImage->Set("", 5000, 1000);
    gPlayImage->nextScreen = &screen;
    app.SetScreen(gPlayMovie);
    RunUntilLeft(gPlayMovie, 1);
    ASSERT_EQ(app.currentScreen, gPlayImage);
    RunUntilLeft(gPlayImage, 1);
    EXPECT_EQ(app.currentScreen, &screen);
    const std::vector<std::string> warnings = Warnings();
    // Fatal, because the next check steps past the first warning, which is the missing logo's from
    // the start.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(warnings.begin() + 1, warnings.end()),
              (std::vector<std::string>{"Warning: PlayMovie started w/o a specified video filename.",
                                        "Warning: PlayImage started w/o a specified video filename."}));
}

TEST(TransitionsProgram, AMissingStartUpPictureEndsTheRunWithTheErrorBox)
{
    FolderGuard guard;
    ScratchFolder folder;
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    TestHost host;
    AddGamePictures(host.device);
    WriteHuntDataFiles();
    // Has to follow AddGamePictures, so that this picture alone is taken away again.
    host.device.files.erase("GameData/Menus/startup.tga");
    // Frames run until the picture screen is entered.
    EXPECT_EQ(WinMain(host, {"-win", "-nosound"}), 0);
    EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{"Can't open GameData/Menus/startup.tga"}));
    // The app is gone after the error too, and the run still returned 0.
    EXPECT_EQ(gGameApp, nullptr);
}
} // namespace
