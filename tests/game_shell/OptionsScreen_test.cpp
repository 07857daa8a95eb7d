// The options screen on the recording device: its rows, its cycles and its pause of a hunt.
#include "ShellFixture.h"

#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/OptionsScreen.h"
#include "game/shell/TextLabel.h"

#include <cstring>

namespace
{
// Drives the options screen with real mouse clicks and compares its settings, row texts and row
// positions. The helpers choose a page, render a frame so that the widgets are laid out, and click
// inside the widget they are given. The changes land in the application's settings, and the tests
// set the values they start from there too. The resolution and depth tests also steer the desktop
// size, the video memory and the device's list of modes, which decide what a click may choose. The
// last test opens the screen over a running hunt and checks what is paused and then restored.
class Options : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        app.desktopSize[0] = 1024;
        app.desktopSize[1] = 768;
    }

    void Click(const Widget* widget, int32_t button = 0)
    {
        // A failed assertion returns from this helper only, and the calling test goes on.
        ASSERT_NE(widget, nullptr);
        app.OnMouseDown(button, widget->x + 2, widget->y + 2);
        app.OnMouseUp(button, widget->x + 2, widget->y + 2);
    }

    //! Opens the page and clicks the row's label with the button; the value shown after.
    std::string ClickRow(int32_t page, int32_t row, int32_t button = 0)
    {
        gOptionsScreen->page = page;
        // The frame lays out the page's rows, and the click needs the label's current position.
        app.Render();
        Click(gOptionsScreen->labels[row], button);
        return gOptionsScreen->values[row]->text;
    }

    //! The labels of the rows shown after a frame.
    std::vector<std::string> ShownRows()
    {
        app.Render();
        std::vector<std::string> shown;
        for (TextLabel* label : gOptionsScreen->labels)
            if (label->visible)
                shown.push_back(label->text + std::string("@") + std::to_string(label->y));
        // Text and height are joined, so one comparison covers the order, the wording and the
        // layout.
        return shown;
    }

    //! The device lists only these modes.
    void Modes(std::initializer_list<std::array<int32_t, 3>> modes)
    {
        host.device.modes.clear();
        for (const auto& [width, height, bits] : modes)
        {
            // Zeroes the fields the test does not set.
            ModeInfo mode{};
            mode.width = width;
            mode.height = height;
            mode.bits = bits;
            host.device.modes.push_back(mode);
        }
    }
};

// Left clicks (button 0) step a value up and right clicks step it down, wrapping at both ends.
TEST_F(Options, RowsChangeAndShowTheirValues)
{
    app.SetScreen(gOptionsScreen);
    struct Case
    {
        int32_t GameSettings::*setting;
        int32_t before;
        int32_t page, row, button;
        int32_t after;
        const char* shown;
    };
    // The volume moves in steps of 8 and shows its eighth: 100 goes to 108, shown as 13, or down
    // to 92, shown as 11. From 120 a step up would be 128, past the top of 127, so it wraps to 0;
    // from 0 a step down lands on 127, shown as 15.
    const Case cases[] = {
        {&GameSettings::masterVolume, 120, OptionsScreen::kSoundPage, 9, 0, 0, "0"},
        {&GameSettings::masterVolume, 0, OptionsScreen::kSoundPage, 9, 1, 127, "15"},
        {&GameSettings::masterVolume, 100, OptionsScreen::kSoundPage, 9, 0, 108, "13"},
        {&GameSettings::masterVolume, 100, OptionsScreen::kSoundPage, 9, 1, 92, "11"},
        {&GameSettings::graphicsDetail, 2, OptionsScreen::kGraphicsPage, 2, 0, 0, "Low"},
        {&GameSettings::textureDetail, 0, OptionsScreen::kGraphicsPage, 3, 0, 1, "Medium"},
        {&GameSettings::viewDistance, 1, OptionsScreen::kGraphicsPage, 5, 0, 0, "Low"},
        {&GameSettings::mipMapping, 0, OptionsScreen::kGraphicsPage, 8, 0, 1, "On"},
        {&GameSettings::invertMouseY, 0, OptionsScreen::kControlsPage, 11, 0, 1, "Yes"},
        {&GameSettings::playerWalkSpeed, 1, OptionsScreen::kGamePlayPage, 12, 0, 0, "Realistic"},
        {&GameSettings::playerWalkSpeed, 0, OptionsScreen::kGamePlayPage, 12, 0, 1, "Fast"},
        {&GameSettings::autoFillQuickSlots, 1, OptionsScreen::kGamePlayPage, 17, 0, 0, "Off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(OptionsScreen::RowLabel(c.row) + std::string(" from ") + std::to_string(c.before));
        app.settings.*c.setting = c.before;
        // Puts the old value into the row first, so the text compared below has to come from the
        // click.
        OptionsScreen::FormatValue(app.settings, c.row, gOptionsScreen->values[c.row]->text, TextLabel::kTextSize);
        EXPECT_EQ(ClickRow(c.page, c.row, c.button), c.shown);
        EXPECT_EQ(app.settings.*c.setting, c.after);
    }
    app.settings.masterVolume = 100;
    char shown[32];
    // The formatter also works on a buffer of the caller's, without the screen's own labels: 100 /
    // 8 is 12.
    OptionsScreen::FormatValue(app.settings, OptionsScreen::kVolumeRow, shown, sizeof shown);
    EXPECT_STREQ(shown, "12");
}

// No page is open on entry, so no row shows until a page button is clicked. The rows of a page
// start at 92 and follow 23 pixels apart.
TEST_F(Options, PagesListTheirRowsFromTheTopAndBackLeadsToTheMainMenu)
{
    app.SetScreen(gOptionsScreen);
    EXPECT_TRUE(ShownRows().empty());
    Click(gOptionsScreen->soundButton);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Master Volume:@92", "Disable Music:@115"}));
    EXPECT_EQ(gOptionsScreen->soundButton->forcedPressed, 1);
    Click(gOptionsScreen->gamePlayButton);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Player Walk Speed:@92", "Trophy Auto Claim:@115",
                                                     "Animal Indicator:@138", "Protected Species:@161",
                                                     "Auto Sight Guns:@184", "Auto Fill Quick Slots:@207"}));
    // The page buttons act as a group: opening another page releases the earlier one.
    EXPECT_EQ(gOptionsScreen->soundButton->forcedPressed, 0);
    EXPECT_EQ(gOptionsScreen->helpButton->visible, 0);
    EXPECT_STREQ(OptionsScreen::HelpText(6), "This setting deterines whether distance fog\nis on or off.");
    Click(gOptionsScreen->backButton);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}

// The main menu enters itself as the return screen. Leaving clears that entry, so it holds for one
// visit.
TEST_F(Options, TheMainMenuOpensOptionsAndEscapeGoesBackThere)
{
    app.SetScreen(gMainMenuScreen);
    Click(gMainMenuScreen->optionsButton);
    ASSERT_EQ(app.currentScreen, gOptionsScreen);
    EXPECT_EQ(gOptionsScreen->returnScreen, gMainMenuScreen);
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
    EXPECT_EQ(gOptionsScreen->returnScreen, nullptr);
}

// A click goes from 640x480 to 800x600 to 1024x768 and round again, skipping sizes larger than the
// desktop or too big for the video memory.
TEST_F(Options, ResolutionCycleSkipsWhatTheDesktopOrTheMemoryCannotHold)
{
    struct Case
    {
        int32_t desktopWidth, desktopHeight;
        uint32_t videoMemory;
        int32_t width, height, depth;
        const char* shown;
    };
    // A mode must fit three times. At 16 bits 640x480 takes 640 x 480 x 2 x 3 = 1,843,200 bytes,
    // which 2,000,000 holds, while 800x600 takes 2,880,000. At 32 bits even 640x480 needs
    // 3,686,400, so that row stays at 800x600. The row at 1280x1024, a size outside the cycle,
    // keeps its value.
    const Case cases[] = {
        {800, 600, 64u << 20, 800, 600, 32, "640x480"},
        {1024, 768, 64u << 20, 800, 600, 32, "1024x768"},
        {1024, 768, 64u << 20, 1024, 768, 32, "640x480"},
        {1024, 768, 64u << 20, 1280, 1024, 32, "1280x1024"},
        // Nothing fits: after three refusals the cycle is back where it began.
        {600, 400, 64u << 20, 800, 600, 32, "800x600"},
        // Reported below 1,800,000: read as 2,000,000, which holds 640x480 at 16 bits only.
        {1024, 768, 1'000'000, 1024, 768, 16, "640x480"},
        {1024, 768, 1'000'000, 800, 600, 32, "800x600"},
        // Reported 0: read as 32,000,000, which holds 1024x768 at 32 bits three times.
        {1024, 768, 0, 800, 600, 32, "1024x768"},
        // Memory figures past 2^31 hold any mode.
        {1024, 768, 4'000'000'000u, 800, 600, 32, "1024x768"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " +
                     std::to_string(c.desktopWidth) + " with " + std::to_string(c.videoMemory));
        app.desktopSize[0] = c.desktopWidth;
        app.desktopSize[1] = c.desktopHeight;
        host.device.videoMemory = c.videoMemory;
        app.settings.screenWidth = c.width;
        app.settings.screenHeight = c.height;
        app.settings.colorDepth = c.depth;
        app.SetScreen(gOptionsScreen);
        EXPECT_EQ(ClickRow(OptionsScreen::kGraphicsPage, OptionsScreen::kResolutionRow), c.shown);
    }
}

// A report of 0 reads as 32,000,000, and 1 to 1,799,999 as 2,000,000; from 1,800,000 up the figure
// is used as it is.
TEST_F(Options, VideoMemoryReadings)
{
    // The reading is 64 bits wide because 4,000,000,000 does not fit a signed 32-bit number.
    const std::pair<uint32_t, int64_t> cases[] = {
        {0, 32'000'000}, {1, 2'000'000}, {1'799'999, 2'000'000}, {1'800'000, 1'800'000}, {4'000'000'000u, 4'000'000'000},
    };
    for (const auto& [reported, read] : cases)
    {
        host.device.videoMemory = reported;
        EXPECT_EQ(OptionsScreen::UsableVideoMemory(app.device), read) << reported;
    }
}

// The other depth has to be listed for the current size of 800x600; a 32-bit mode of another size
// does not help.
TEST_F(Options, DepthToggleNeedsAModeOfTheOtherDepth)
{
    app.settings.screenWidth = 800;
    app.settings.screenHeight = 600;
    app.settings.colorDepth = 16;
    app.SetScreen(gOptionsScreen);
    Modes({{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {800, 600, 32}});
    EXPECT_EQ(ClickRow(OptionsScreen::kGraphicsPage, OptionsScreen::kDepthRow), "32");
    EXPECT_EQ(ClickRow(OptionsScreen::kGraphicsPage, OptionsScreen::kDepthRow), "16");
    // Now 32 bits exist only at 1024x768, so the click must leave 16 in place.
    Modes({{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {1024, 768, 32}});
    EXPECT_EQ(ClickRow(OptionsScreen::kGraphicsPage, OptionsScreen::kDepthRow), "16");
    EXPECT_EQ(app.settings.colorDepth, 16);
}

// Entering from a hunt pauses it, closes the backpack and frees the pointer; leaving undoes the
// pause and gives back the control mode the hunter had.
TEST_F(Options, InAHuntTheHuntWaitsWithoutGraphicsOrProtectedSpecies)
{
    auto* hunter = new Hunter;
    gHuntSession->hunter = hunter;
    hunter->controlMode = Hunter::kMouseLook;
    hunter->backpackOpen = 1;
    app.SetScreen(&screen);
    app.SetScreen(gOptionsScreen);
    gOptionsScreen->returnScreen = &screen;
    EXPECT_EQ(gOptionsScreen->graphicsButton->visible, 0);
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->backpackOpen, 0);
    EXPECT_EQ(gHuntSession->huntPaused, 1);
    Click(gOptionsScreen->gamePlayButton);
    // The missing row leaves its place at 161 empty, and the rows below do not move up.
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"Player Walk Speed:@92", "Trophy Auto Claim:@115", "Animal Indicator:@138",
                                        "Auto Sight Guns:@184", "Auto Fill Quick Slots:@207"}));
    // Moves the mouse away from the centre, so that 320, 240 below can only come from leaving the
    // screen.
    host.mouseX = host.mouseY = 0;
    Click(gOptionsScreen->backButton);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(gHuntSession->huntPaused, 0);
    EXPECT_EQ(host.mouseX, 320);
    EXPECT_EQ(host.mouseY, 240);
    // The session does not own this hunter, so its pointer is cleared before the object is
    // deleted.
    gHuntSession->hunter = nullptr;
    delete hunter;
}
} // namespace
