// The hunting guide: pages split at '-' lines, hold-scrolling, the layout of texts,
// pictures and sound icons, and the sound hotspots.
#include "ShellFixture.h"
#include "game/platform/Sound2D.h"
#include "game/shell/HelpScreen.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// Runs the guide on help files that each test writes itself, with pictures registered in the
// host's device by path and size.
class Help : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::filesystem::create_directories("GameData/Help");
        ASSERT_TRUE(Start());
        // Taken only after Start has succeeded; the fixture borrows the screen and does not free
        // it.
        help = gHelpScreen;
    }

    //! Writes the help file of area 0 and opens the guide on it, as the challenge hub does.
    void Open(const std::string& text)
    {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before LoadPage reads it. Area 0 reads 1.txt: the file number is the area plus one.
        std::ofstream("GameData/Help/1.txt") << text;
        ASSERT_TRUE(help->LoadPage(0));
        help->returnScreen = &screen;
        app.SetScreen(help);
    }

    static std::string Lines(int count, const char* stem = "line")
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string(stem) + std::to_string(i) + "\n";
        return text;
    }

    HelpScreen* help = nullptr;
};
} // namespace

TEST_F(Help, DashLinesSplitPagesUpToFive)
{
    const struct
    {
        const char* name;
        std::string text;
        // Expected number of lines on each page, in page order.
        std::vector<size_t> lines;
        std::vector<std::string> log;
    } cases[] = {
        {"no dash", "a\nb\nc\n", {3}, {}},
        {"four dashes", "a\n-\nb\nc\n-\n-\nd\n- end\ne", {1, 2, 0, 1, 1}, {}},
        {"six dashes", "a\n-\n-\n-\n-\n-\nlost\n", {1, 0, 0, 0, 0},
         {"Warning: GameData/Help/1.txt holds more than 5 pages; the rest are left out"}},
        {"130 lines", Lines(130), {128},
         {"Warning: A page of GameData/Help/1.txt holds more than 128 lines; the rest are left out"}},
        {"a 300-character line", std::string(300, 'x') + "\nnext\n", {2},
         {"Warning: A line of GameData/Help/1.txt cut to 255 characters"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ofstream("GameData/Help/1.txt") << c.text;
        host.device.debugLines.clear();
        ASSERT_TRUE(help->LoadPage(0));
        std::vector<size_t> lines;
        for (const HelpScreen::Page& page : help->pages)
            lines.push_back(page.lines.size());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(host.device.debugLines, c.log);
    }
    // The pages are still those of the table's last case. The cut line has lost its line end along
    // with its tail, while a line that fits keeps its own.
    EXPECT_EQ(help->pages[0].lines[0], std::string(255, 'x'));
    EXPECT_EQ(help->pages[0].lines[1], "next\n");
    EXPECT_FALSE(help->LoadPage(5)) << "no file 6.txt";
    EXPECT_EQ(help->pages[0].lines[1], "next\n") << "the pages of the last load stay";
}

TEST_F(Help, PicturesLoadAndAFailedOneStopsTheFile)
{
    // All six pictures can be loaded, so only the limit of five keeps the last one out.
    for (int i = 0; i < 6; ++i)
        host.device.files["GameData/Help/p" + std::to_string(i) + ".tga"] = PictureFile{40, 30, kFormatARGB32, true};
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "/I GameData/Help/p" + std::to_string(i) + ".tga\n";
    std::ofstream("GameData/Help/1.txt") << text;
    host.device.debugLines.clear();
    ASSERT_TRUE(help->LoadPage(0));
    ASSERT_EQ(help->pictures.size(), 5u);
    EXPECT_EQ(help->pictures[4].path, "GameData/Help/p4.tga");
    EXPECT_EQ(host.device.debugLines,
              (std::vector<std::string>{"Warning: GameData/Help/1.txt names more than 5 pictures; the rest are not shown"}));

    std::ofstream("GameData/Help/1.txt") << "a\n/I GameData/Help/none.tga\nb\n-\nc\n";
    host.device.debugLines.clear();
    EXPECT_FALSE(help->LoadPage(0));
    // Reading stopped at the missing picture, so the dash after it never opened a second page.
    EXPECT_EQ(help->pages.size(), 1u);
    EXPECT_EQ(host.device.debugLines.size(), 1u);
    // The five pictures of the earlier load are gone too, although this load failed.
    EXPECT_TRUE(help->pictures.empty());
}

TEST_F(Help, HoldingDownScrollsEvery150msUntilTheLast14LinesShow)
{
    Open(Lines(20));
    EXPECT_EQ(help->SliderY(), 128);
    ImageButton* down = help->scrollDownButton;
    // The press itself scrolls one line at once; holding then adds the rest from Draw.
    app.OnMouseDown(0, down->x + 2, down->y + 2);
    EXPECT_EQ(help->topLine, 1);
    const struct
    {
        float seconds;
        int32_t top;
    } frames[] = {{0.1f, 1}, {0.06f, 2}, {0.151f, 3}, {0.151f, 4}, {0.151f, 5}, {0.151f, 6}, {0.151f, 6}, {0.151f, 6}};
    for (const auto& frame : frames)
    {
        // Draw takes the elapsed time from the application, so it is set before each call.
        app.frameSeconds = frame.seconds;
        help->Draw();
        EXPECT_EQ(help->topLine, frame.top);
    }
    EXPECT_EQ(help->SliderY(), 241);
    app.OnMouseUp(0, down->x + 2, down->y + 2);
    help->Draw();
    EXPECT_EQ(help->topLine, 6);
    // A page that fits keeps the slider at the top.
    Open(Lines(14));
    down = help->scrollDownButton;
    app.OnMouseDown(0, down->x + 2, down->y + 2);
    EXPECT_EQ(help->topLine, 0);
    EXPECT_EQ(help->SliderY(), 128);
}

TEST_F(Help, ADirectiveFromY344TakesItsSpaceAndDrawsNothing)
{
    host.device.files["GameData/Help/tall.tga"] = PictureFile{100, 236, kFormatARGB32, true};
    Open("/I GameData/Help/tall.tga\n/S Sound/one.wav\nlast\nnot reached\n");
    using Item = HelpScreen::Item;
    // The picture ends at 98 + 236 = 334 but the text starts at 376; the gap includes the room of
    // the sound icon, which yields no item. After "last" the page is full, so the fourth line is
    // left out.
    const std::vector<Item> items = help->Layout();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, Item::kPicture);
    EXPECT_EQ(items[0].y, 98);
    EXPECT_EQ(items[0].height, 236);
    EXPECT_EQ(items[1].kind, Item::kText);
    EXPECT_EQ(items[1].text, "last");
    EXPECT_EQ(items[1].y, 376);
    EXPECT_EQ(items[1].x, 256);
}

TEST_F(Help, ASoundIconClickStopsThePreviousSound)
{
    Open("/S Sound/one.wav\ntext\n/S Sound/two.wav\n");
    // The hotspots are read and clicked only after a Draw.
    help->Draw();
    ASSERT_EQ(help->hotspots.size(), 2u);
    EXPECT_EQ(help->hotspots[0].y, 98);
    // The first icon takes 32 pixels and the text line between them 12, which puts the second at
    // 142.
    EXPECT_EQ(help->hotspots[1].y, 98 + 32 + 12);
    EXPECT_EQ(help->hotspots[1].file, "Sound/two.wav");
    app.OnMouseUp(0, 260, 100);
    ASSERT_NE(help->sound, nullptr);
    // Kept only to compare addresses; the screen owns the sound and replaces it on the next icon
    // click.
    const Sound2D* first = help->sound.get();
    // On the square's edge: not inside.
    app.OnMouseUp(0, 256, 150);
    EXPECT_EQ(help->sound.get(), first);
    app.OnMouseUp(0, 260, 150);
    EXPECT_NE(help->sound.get(), first);
    EXPECT_EQ(help->playId, -1) << "silent output plays nothing";
    // Leaving drops the sound and forgets the return screen, so a recorded one serves a single
    // visit.
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(help->sound, nullptr);
    EXPECT_EQ(help->returnScreen, nullptr);
    // With no return screen recorded, Back goes to the hunt hub.
    app.SetScreen(help);
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gHuntHubScreen);
}
