// The summary and the high-score lists on the GL driver in the game's window, on a copy of the
// demo data: clicks and keys through the display, what the window shows, and what lands in
// "scores.bin", the profile and "user.dat".
#include "GameDisplay.h"
#include "ShellFixture.h"

#include "game/hunt/HuntSession.h"
#include "game/shell/HighScoreScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SdlGameHost.h"
#include "game/shell/SummaryScreen.h"

#include <X11/keysym.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
class ScoreWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.error.empty()) << data.error;
        ASSERT_TRUE(display.Open());
        ASSERT_EQ(chdir(data.path.c_str()), 0);
        // Twelve lists on offer: the campaign's (with the species record of id 0) and eleven
        // species from id 62 on without antler points.
        std::ofstream species("GameData/Animals/ainfo.txt", std::ios::app);
        for (int32_t id : {0, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72})
            species << id << "," << id << ",Beast " << id
                    << ",GameData/Animals/X/X.grn,0,n,0,1,50,1,2,100,200,100,10.0,40.0,30,0,1.0,1.0,0.5,400,0,0,1.0\n";
        species.close();
        ASSERT_EQ(StartWindowed(app), "");
        window = app.device->GetWindowHandle();
        display.MovePointer(20, 460);
    }

    void TearDown() override
    {
        app.Shutdown();
        gGameApp = nullptr;
    }

    bool FramesUntil(const std::function<bool()>& check) { return ::FramesUntil(app, host, check, 20); }

    //! Clicks the middle of the button through the display.
    void ClickOn(ImageButton* button)
    {
        ASSERT_NE(button, nullptr);
        display.MovePointer(button->x + button->normal->GetWidth() / 2, button->y + button->normal->GetHeight() / 2);
        ASSERT_TRUE(FramesUntil([]() { return true; }));
        display.Click();
    }

    //! Pixels of the window's rectangle for which the test holds.
    int CountPixels(int left, int top, int right, int bottom, const std::function<bool(uint32_t)>& test)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += test(display.Pixel(window, x, y));
        return count;
    }

    static bool White(uint32_t pixel)
    {
        return (pixel & 0xFF) > 0xC0 && (pixel >> 8 & 0xFF) > 0xC0 && (pixel >> 16) > 0xC0;
    }
    //! The lists' highlight: red and green high, blue low.
    static bool Yellow(uint32_t pixel)
    {
        return (pixel & 0xFF) < 0x80 && (pixel >> 8 & 0xFF) > 0xC0 && (pixel >> 16) > 0xC0;
    }

    std::string ReadText(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    FolderGuard guard;
    DataCopy data{"score-window-data"};
    TestDisplay display;
    SdlGameHost host;
    GameApp app{host};
    unsigned long window = 0;
};

TEST_F(ScoreWindow, TheNewPlaceBlinksOnItsListAndComingBackChargesNothingTwice)
{
    CareerRecord& career = gHuntSession->career;
    std::strcpy(career.hunterName, "Ann");
    career.cash = 1000;
    career.area = 2;
    TrophyRecord trophy;
    trophy.species = 62;
    trophy.total = 640;
    trophy.weight = 410;
    trophy.points = -1;
    ASSERT_TRUE(career.AppendTrophy(trophy));
    gHuntSession->claimableCount = 1;
    app.SetScreen(gSummaryScreen);
    EXPECT_EQ(career.cash, 950);
    ScoreTable stored;
    ASSERT_TRUE(stored.Load("scores.bin"));
    EXPECT_STREQ(stored.At(62, 0).name, "Ann");
    EXPECT_EQ(stored.At(62, 0).score, 640);
    ASSERT_EQ(ReadText("Hunters/Ann.htr").size(), CareerRecord::kSize + 1);

    // The area's picture and the badge of the selected trophy.
    EXPECT_TRUE(FramesUntil(
        [&]()
        {
            return display.Pixel(window, 158, 88) ==
                   (PicturePixel("GameData/Menus/Summary/mappics/3.tga", 100, 3) & 0xFFFFFF);
        }))
        << std::hex << display.Pixel(window, 158, 88);
    EXPECT_EQ(display.Pixel(window, 572, 275), PicturePixel("GameData/Menus/hiscore.tga", 28, 30) & 0xFFFFFF);

    // The warden's box about the unclaimed kill, at (160, 140) with his portrait at (171, 151),
    // is confirmed first with its OK button at (337, 297).
    ASSERT_NE(app.hintDialog, nullptr);
    EXPECT_TRUE(FramesUntil(
        [&]()
        {
            return display.Pixel(window, 181, 161) ==
                   (PicturePixel("GameData/People/warden.tga", 10, 10) & 0xFFFFFF);
        }))
        << std::hex << display.Pixel(window, 181, 161);
    display.MovePointer(360, 310);
    ASSERT_TRUE(FramesUntil([]() { return true; }));
    display.Click();
    ASSERT_TRUE(FramesUntil([&]() { return app.hintDialog == nullptr; }));

    display.MovePointer(572, 275);
    ASSERT_TRUE(FramesUntil([]() { return true; }));
    display.Click();
    ASSERT_TRUE(FramesUntil([&]() { return app.currentScreen == gHighScoreScreen; }));
    EXPECT_EQ(gHighScoreScreen->currentList, 62);
    // The name of place 0 (x 296, y 128) blinks between the highlight and white.
    auto lit = [&](const std::function<bool(uint32_t)>& test) { return CountPixels(296, 128, 340, 146, test); };
    EXPECT_TRUE(FramesUntil([&]() { return lit(Yellow) >= 4 && lit(White) == 0; }));
    EXPECT_TRUE(FramesUntil([&]() { return lit(White) >= 4 && lit(Yellow) == 0; }));

    fs::remove("Hunters/Ann.htr");
    display.Key(window, XK_Escape);
    ASSERT_TRUE(FramesUntil([&]() { return app.currentScreen == gSummaryScreen; }));
    EXPECT_EQ(career.cash, 950);
    ASSERT_TRUE(stored.Load("scores.bin"));
    EXPECT_EQ(stored.At(62, 1).score, 0);
    EXPECT_FALSE(fs::exists("Hunters/Ann.htr"));
    display.Key(window, XK_Return);
    EXPECT_TRUE(FramesUntil([&]() { return app.currentScreen == gMainMenuScreen; }));
}

TEST_F(ScoreWindow, TwelveListsScrollTwiceTheCampaignIsEmptyAndUploadNamesTheSite)
{
    std::ofstream("user.dat") << "Ann\nAnn Example\nOhio\nann@example.org\n42\n";
    app.SetScreen(gHighScoreScreen);
    HighScoreScreen& screen = *gHighScoreScreen;
    ASSERT_EQ(screen.offered.size(), 12u);
    // "No scores set for the Campaign" in white where the entries begin.
    EXPECT_TRUE(FramesUntil([&]() { return CountPixels(296, 126, 560, 144, White) > 40; }));
    EXPECT_EQ(CountPixels(296, 151, 560, 169, White), 0) << "one line only";

    const uint32_t knob = PicturePixel("GameData/Menus/HiScore/ScrollSlider.tga", 6, 6) & 0xFFFFFF;
    EXPECT_TRUE(FramesUntil([&]() { return display.Pixel(window, 264, 278) == knob; }))
        << std::hex << display.Pixel(window, 264, 278);
    for (int click = 0; click < 3; ++click)
    {
        ClickOn(screen.downButton);
        ASSERT_TRUE(FramesUntil([&]() { return screen.firstRow == std::min(click + 1, 2); }));
    }
    ASSERT_TRUE(FramesUntil([]() { return true; }));
    EXPECT_EQ(screen.firstRow, 2);
    EXPECT_TRUE(FramesUntil([&]() { return display.Pixel(window, 264, 334) == knob; }))
        << std::hex << display.Pixel(window, 264, 334);

    ClickOn(screen.uploadButton);
    ASSERT_TRUE(FramesUntil([&]() { return screen.messageBox != nullptr; }));
    EXPECT_STREQ(screen.messageBox->text, "To upload your Encoded Score go to\nwww.huntplay-scores.example");
    const uint32_t panel = PicturePixel("GameData/Menus/dialog.tga", 20, 20) & 0xFFFFFF;
    EXPECT_TRUE(FramesUntil([&]() { return display.Pixel(window, 160 + 20, 140 + 20) == panel; }))
        << std::hex << display.Pixel(window, 180, 160);
    display.Key(window, XK_Escape);
    ASSERT_TRUE(FramesUntil([&]() { return screen.messageBox == nullptr; }));
    display.Key(window, XK_Escape);
    ASSERT_TRUE(FramesUntil([&]() { return app.currentScreen == gMainMenuScreen; }));
    EXPECT_EQ(ReadText("user.dat"), "Ann\nAnn Example\nOhio\nann@example.org\n42\n-1\n");
}
} // namespace
