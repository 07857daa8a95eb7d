// The application object in its own window on the GL driver, with two screens of the test's.
#include "GameDisplay.h"
#include "ShellFixture.h"

#include "game/platform/DirectInputErrorText.h"
#include "game/platform/InputSystem.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/SdlGameHost.h"
#include "game/shell/TextLabel.h"

#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace
{
//! A screen with a button that switches to the other screen when clicked.
class ButtonScreen : public RecordingScreen
{
public:
    using RecordingScreen::RecordingScreen;

    Screen* next = nullptr;
    ImageButton* button = nullptr;
    bool withWidgets = true;

    int32_t Enter() override
    {
        RecordingScreen::Enter();
        if (withWidgets)
        {
            button = gGameApp->AddButton(100, 100, "GameData/Menus/yes.tga", "GameData/Menus/yesd.tga",
                                         "GameData/Menus/yesO.tga");
            gGameApp->AddText(300, 50, "%s", "Hello");
            gGameApp->AddDialog(300, 250, "Sure?", MessageDialog::kYesNo);
        }
        return 0;
    }
    int32_t Leave() override
    {
        RecordingScreen::Leave();
        while (gGameApp->widgets.head != nullptr)
            gGameApp->RemoveWidget(gGameApp->widgets.head->item);
        button = nullptr;
        return 0;
    }
    void MouseUp(int32_t b, int32_t x, int32_t y) override
    {
        RecordingScreen::MouseUp(b, x, y);
        if (button != nullptr && gGameApp->WidgetAt(x, y) == button)
            gGameApp->SetScreen(next);
    }
};

class GameWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.error.empty()) << data.error;
        ASSERT_TRUE(display.Open());
        ASSERT_EQ(chdir(data.path.c_str()), 0);
        ASSERT_EQ(StartWindowed(app), "");
        window = app.device->GetWindowHandle();
        first.next = &second;
        second.withWidgets = false;
        app.SetScreen(&first);
    }

    void TearDown() override
    {
        app.Shutdown();
        gGameApp = nullptr;
    }

    //! Runs frames, handling the window's messages, until the check holds (or 20 s pass).
    //! The journal without the frames' Update and Draw.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& entry : journal)
            if (!entry.ends_with(" Update") && !entry.ends_with(" Draw"))
                events.push_back(entry);
        return events;
    }

    bool FramesUntil(const std::function<bool()>& check) { return ::FramesUntil(app, host, check, 20); }

    //! The colour of a picture of the data at (x, y), as the window shows it.
    uint32_t DataColour(const char* picture, int x, int y)
    {
        return PicturePixel(data.path / picture, x, y) & 0xFFFFFF;
    }

    bool Shows(int x, int y, uint32_t colour) { return display.Pixel(window, x, y) == colour; }

    //! Light enough for white text: every channel above any of the panel's.
    static bool Light(uint32_t pixel)
    {
        return (pixel & 0xFF) > 0x90 && ((pixel >> 8) & 0xFF) > 0x90 && ((pixel >> 16) & 0xFF) > 0x90;
    }

    FolderGuard guard;
    DataCopy data{"window-data"};
    TestDisplay display;
    std::vector<std::string> journal;
    ButtonScreen first{"first", &journal};
    ButtonScreen second{"second", &journal};
    SdlGameHost host;
    GameApp app{host};
    unsigned long window = 0;
};

TEST_F(GameWindow, ButtonFollowsTheMouseAndItsClickSwitchesTheScreen)
{
    const uint32_t normal = DataColour("GameData/Menus/yes.tga", 4, 4);
    const uint32_t hover = DataColour("GameData/Menus/yesO.tga", 4, 4);
    const uint32_t pressed = DataColour("GameData/Menus/yesd.tga", 4, 4);
    ASSERT_NE(normal, hover);
    ASSERT_NE(normal, pressed);

    display.MovePointer(20, 400);
    EXPECT_TRUE(FramesUntil([&]() { return Shows(104, 104, normal); })) << std::hex << display.Pixel(window, 104, 104);
    // The arrow's tip lies 2 pixels up and left of the pointer, its inside white.
    EXPECT_TRUE(Shows(19, 401, 0xFFFFFF)) << std::hex << display.Pixel(window, 19, 401);
    EXPECT_TRUE(Shows(14, 401, 0x000000));
    display.MovePointer(110, 110);
    EXPECT_TRUE(FramesUntil([&]() { return Shows(104, 104, hover); })) << std::hex << display.Pixel(window, 104, 104);
    display.Button(true);
    EXPECT_TRUE(FramesUntil([&]() { return Shows(104, 104, pressed); })) << std::hex << display.Pixel(window, 104, 104);
    journal.clear();
    display.Button(false);
    EXPECT_TRUE(FramesUntil([&]() { return app.currentScreen == &second; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"first MouseUp 0 110 110", "first Leave", "second Enter"}));
    EXPECT_TRUE(FramesUntil([&]() { return Shows(104, 104, 0x000000); })) << "the button went with its screen";
}

TEST_F(GameWindow, LabelAndDialogShowTheirPixels)
{
    display.MovePointer(20, 400);
    const uint32_t panel = DataColour("GameData/Menus/dialog.tga", 20, 20);
    const uint32_t yes = DataColour("GameData/Menus/yes.tga", 4, 4);
    const uint32_t no = DataColour("GameData/Menus/no.tga", 4, 4);
    EXPECT_TRUE(FramesUntil([&]() { return Shows(320, 270, panel); })) << std::hex << display.Pixel(window, 320, 270);
    EXPECT_TRUE(Shows(300 + 157 + 4, 250 + 163 + 4, yes)) << std::hex << display.Pixel(window, 461, 417);
    EXPECT_TRUE(Shows(300 + 210 + 4, 250 + 163 + 4, no)) << std::hex << display.Pixel(window, 514, 417);
    // "Hello" in white on the cleared frame, and nothing left of where it starts.
    int white = 0;
    for (int y = 50; y < 66; ++y)
        for (int x = 300; x < 345; ++x)
            white += Light(display.Pixel(window, x, y));
    EXPECT_GT(white, 10);
    EXPECT_EQ(display.Pixel(window, 290, 58), 0x000000u);
    // The box's own text lies on its panel.
    int text = 0;
    for (int y = 250 + 68; y < 250 + 84; ++y)
        for (int x = 420; x < 500; ++x)
            text += Light(display.Pixel(window, x, y));
    EXPECT_GT(text, 10);
}

// Mouse look reads where the user moved the pointer and puts it back at the centre each frame.
TEST_F(GameWindow, ThePointerReadsWhereTheUserMovedItAndGoesBackToTheCentre)
{
    auto at = [&](int32_t x, int32_t y)
    {
        int32_t px = -1, py = -1;
        app.GetMousePos(&px, &py);
        return px == x && py == y;
    };
    display.MovePointer(100, 150);
    EXPECT_TRUE(FramesUntil([&]() { return at(100, 150); }));
    app.SetMousePos(320, 240);
    EXPECT_TRUE(FramesUntil([&]() { return at(320, 240); }));
    display.MovePointer(330, 236);
    EXPECT_TRUE(FramesUntil([&]() { return at(330, 236); }));
}

TEST_F(GameWindow, SecondClickOfAPairArrivesAsTheDoubleClick)
{
    app.SetScreen(&second);
    display.MovePointer(200, 200);
    ASSERT_TRUE(FramesUntil([]() { return true; }));
    journal.clear();
    display.Click();
    display.Click();
    EXPECT_TRUE(FramesUntil([&]() { return Events().size() >= 4; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"second MouseDown 0 200 200", "second MouseUp 0 200 200",
                                                  "second DoubleClick 0 200 200", "second MouseUp 0 200 200"}));
}

// Keys pressed into the game window read down through the keyboard poll, by their scan
// codes, and up once released; while another window has the focus every key reads up, and
// with the focus back the poll takes the keyboard again and answers.
TEST_F(GameWindow, HeldKeysReadDownThroughTheKeyboardPollWhileTheWindowHasTheFocus)
{
    ASSERT_NE(app.input, nullptr);
    InputSystem& keyboard = *app.input;
    display.Focus(window);
    struct Case
    {
        unsigned long keysym;
        int32_t code;
    };
    const Case cases[] = {
        {XK_a, 0x1E},        {XK_z, 0x2C},      {XK_Control_L, 29}, {XK_Control_R, 157}, {XK_Shift_L, 0x2A},
        {XK_Shift_R, 0x36},  {XK_Up, 0xC8},     {XK_Down, 0xD0},    {XK_Left, 0xCB},     {XK_Right, 0xCD},
        {XK_KP_Enter, 0x9C}, {XK_Delete, 0xD3}, {XK_Next, 0xD1},
    };
    for (const Case& c : cases)
    {
        display.Press(c.keysym, true);
        EXPECT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(c.code) == 0x80; }, 5)) << c.code;
        EXPECT_EQ(keyboard.GetKeyState(c.code == 0x1E ? 0x2C : 0x1E), 0) << c.code;
        display.Press(c.keysym, false);
        EXPECT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(c.code) == 0; }, 5)) << c.code;
    }
    EXPECT_EQ(keyboard.errorText, "");

    display.Press(XK_a, true);
    ASSERT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(0x1E) == 0x80; }, 5));
    const unsigned long other = display.OpenWindow("other");
    ASSERT_NE(other, 0ul);
    display.Focus(other);
    EXPECT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(0x1E) == 0; }, 5)) << "a held key reads up";
    char lost[1024];
    DirectInputErrorText(static_cast<int32_t>(0x8007001E), sizeof lost, lost);
    EXPECT_EQ(keyboard.errorText, std::string("InputSystem::GetKeyState - dx error: ") + lost);
    display.Press(XK_a, false);
    display.Press(XK_z, true);
    usleep(200000);
    EXPECT_EQ(keyboard.GetKeyState(0x2C), 0) << "a key pressed into another window";
    display.Press(XK_z, false);

    display.Focus(window);
    display.Press(XK_Control_R, true);
    EXPECT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(157) == 0x80; }, 5));
    display.Press(XK_Control_R, false);
    EXPECT_TRUE(WaitUntil([&]() { return keyboard.GetKeyState(157) == 0; }, 5));
    display.DestroyWindow(other);
}
} // namespace
