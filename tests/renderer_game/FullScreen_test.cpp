/*
 * Checks a driver that opens its own X window for a full-screen start. Window sizes and pixels are
 * read back over a second X connection, which sets the X server's view beside the figures the
 * driver gives for itself. The fixture opens that connection and binds the driver; its tests then
 * start the device, switch modes, try modes that must be refused, or hand the window to SDL. The
 * last test starts in a window the program owns instead, where a mode switch may not change the
 * size.
 */
#include "DriverHarness.h"
#include "render/RendererDriver.h"

// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <unistd.h>

namespace
{
constexpr ARGB kBackground = 0xFF204060;

// The driver bound and a connection of the test's own to look at the driver's window.
class FullScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Up to five tries with 20 ms between them, so at most 80 ms of waiting; the first
        // connection that opens ends the loop.
        for (int attempt = 0; attempt < 5 && !display; ++attempt)
        {
            if (attempt > 0)
                usleep(20000);
            display = XOpenDisplay(nullptr);
        }
        ASSERT_NE(display, nullptr);
        ASSERT_NO_THROW(LoadRendererDriver(RendererDriverPath().c_str(), &device));
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, when device or display
        // may still be null, so each is checked on its own.
        if (device)
        {
            // Shutdown needs the driver still bound, so it goes before the unload. One test has
            // already called it by then, so a second call must do no harm.
            device->Shutdown();
            UnloadRendererDriver(&device);
        }
        if (display)
            XCloseDisplay(display);
    }

    // The window's size, or 0 by 0 when it does not exist.
    void WindowSize(Window window, int* width, int* height)
    {
        *width = *height = 0;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // Lists the root's direct children only: a window that a window manager had put inside a
        // frame of its own would read as 0 by 0.
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return;
        bool exists = false;
        for (unsigned i = 0; i < count; ++i)
            exists |= children[i] == window;
        if (children)
            XFree(children);
        XWindowAttributes attributes;
        // Asking for the attributes of a destroyed window raises BadWindow, and Xlib's default
        // handler then ends the process, hence the search of the tree first.
        if (exists && XGetWindowAttributes(display, window, &attributes))
        {
            *width = attributes.width;
            *height = attributes.height;
        }
    }

    // Clears a frame to the background with a 10 by 10 red square at (10, 10) and counts
    // what reached the window.
    void CheckFrame(int width, int height)
    {
        device->SetBackgroundColor(kBackground);
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 10, 10, 20, 20, 0.5f, 0xFFFF0000);
        device->EndScene();
        const Window window = device->GetWindowHandle();
        // The area must lie inside the window, or the server answers with BadMatch, so callers
        // pass the size of the mode they have just set.
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int background = 0, red = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The mask drops the top byte, so 0xFF204060 is compared as 0x204060.
                const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFFu;
                background += pixel == (kBackground & 0xFFFFFFu);
                red += pixel == 0xFF0000u;
            }
        XDestroyImage(image);
        // The right and bottom edges are exclusive: columns and rows 10 to 19 give 100 red pixels.
        // At 640 by 480 the other 307100 must be background, which leaves no room for a third
        // colour.
        EXPECT_EQ(red, 100);
        EXPECT_EQ(background, width * height - 100);
    }

    Display* display = nullptr;
    qDevice* device = nullptr;
};
} // namespace

TEST_F(FullScreen, StartMakesAWindowOfTheModeThatFramesAreDrawnInto)
{
    // Device -1 leaves the choice to the driver; the check of GetCurrentDevice below expects
    // device 0.
    ASSERT_GE(device->CreateFullScreen(640, 480, 16, -1), 0) << device->GetErrorString();
    const Window window = device->GetWindowHandle();
    ASSERT_NE(window, 0ul);
    int width = 0, height = 0;
    WindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(device->GetScreenWidth(), 640);
    EXPECT_EQ(device->GetScreenHeight(), 480);
    EXPECT_EQ(device->GetCurrentDevice(), 0);
    int32_t viewport[4];
    device->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    CheckFrame(640, 480);

    device->Shutdown();
    // Uses the handle saved before Shutdown, as the driver itself answers 0 from then on.
    WindowSize(window, &width, &height);
    EXPECT_EQ(width, 0) << "the window outlived the device";
    EXPECT_EQ(device->GetWindowHandle(), 0ul);
}

TEST_F(FullScreen, HostWrapsTheWindowWithSdlAndReceivesAKeyPress)
{
    ASSERT_GE(device->CreateFullScreen(640, 480, 16, 1), 0) << device->GetErrorString();
    const Window window = device->GetWindowHandle();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, window) << "a full-screen start takes the keyboard";

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* wrapped = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window));
    ASSERT_NE(wrapped, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    // SDL reads the version from the record before filling it, so it must be set first.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(wrapped, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    // Button events can be selected by one client only: this works because the driver left them.
    XSelectInput(info.info.x11.display, window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     FocusChangeMask | ExposureMask | StructureNotifyMask);
    // SDL's connection and the test's own have no common order of requests. Without this wait the
    // key could reach the server before the event selection does, and be lost.
    XSync(info.info.x11.display, False);

    // Drawing goes on in the wrapped window.
    CheckFrame(640, 480);

    const KeyCode key = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XSync(display, False);
    bool pressed = false;
    // The key travels through the server and SDL's queue, so the test polls for up to five seconds
    // and stops at the first press.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pressed && std::chrono::steady_clock::now() < until)
    {
        SDL_Event event;
        // The inner loop empties the queue, and |= keeps a press that other events follow.
        while (SDL_PollEvent(&event))
            pressed |= event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_A;
        SDL_Delay(5);
    }
    EXPECT_TRUE(pressed);

    // SDL lets go of the window while the driver still has it; TearDown shuts the driver down
    // afterwards.
    SDL_DestroyWindow(wrapped);
    SDL_Quit();
}

TEST_F(FullScreen, DisplayModeSwitchResizesTheWindowAndTheFrame)
{
    ASSERT_GE(device->CreateFullScreen(640, 480, 16, 0), 0) << device->GetErrorString();
    ASSERT_GE(device->SetDisplayMode(800, 600, 32, -1), 0) << device->GetErrorString();
    int width = 0, height = 0;
    WindowSize(device->GetWindowHandle(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(device->GetScreenWidth(), 800);
    EXPECT_EQ(device->GetScreenHeight(), 600);
    int32_t viewport[4];
    device->GetViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3]);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    CheckFrame(800, 600);

    struct Case
    {
        int32_t width, height, bits, device;
    };
    // In order: a width that is no mode, a depth other than 16 or 32, a device other than the
    // running one, and no size. The third differs from the switch accepted at the end only in its
    // device.
    const Case refused[] = {{801, 600, 16, -1}, {800, 600, 24, -1}, {640, 480, 16, 1}, {0, 0, 16, -1}};
    for (const Case& c : refused)
    {
        EXPECT_LT(device->SetDisplayMode(c.width, c.height, c.bits, c.device), 0) << c.width << "x" << c.height;
        EXPECT_STRNE(device->GetErrorString(), "");
        // A refused switch must leave the running 800 by 600 mode in place.
        EXPECT_EQ(device->GetScreenWidth(), 800);
    }

    ASSERT_GE(device->SetDisplayMode(640, 480, 16, 0), 0) << device->GetErrorString();
    CheckFrame(640, 480);
}

TEST_F(FullScreen, RefusedStartsAreExplainedAndLeaveNoDevice)
{
    struct Case
    {
        int32_t width, height, bits, device;
    };
    // The same device object takes each start in turn, so a refusal must also leave it fit to be
    // asked again. Device 2 is one past the last, as the devices are 0 and 1.
    const Case refused[] = {
        {641, 480, 16, -1}, {640, 480, 24, -1}, {640, 480, 16, 2}, {0, 0, 16, -1}, {8192, 8192, 32, -1},
    };
    for (const Case& c : refused)
    {
        EXPECT_LT(device->CreateFullScreen(c.width, c.height, c.bits, c.device), 0) << c.width << "x" << c.height;
        EXPECT_STRNE(device->GetErrorString(), "");
        EXPECT_EQ(device->GetWindowHandle(), 0ul);
        EXPECT_EQ(device->GetCurrentDevice(), -1);
    }
}

// In a window of the program's own, a switch to the size it already has succeeds, while 800 by 600
// is refused and the screen size stays 640 by 480.
TEST(WindowedDisplayMode, TheProgramsWindowKeepsItsSize)
{
    DriverHarness harness(640, 480);
    ASSERT_TRUE(harness.Start()) << harness.Error();
    qDevice* device = harness.Device();
    EXPECT_EQ(device->GetWindowHandle(), harness.Window().GetHandle());
    EXPECT_GE(device->SetDisplayMode(640, 480, 16, -1), 0) << device->GetErrorString();
    EXPECT_LT(device->SetDisplayMode(800, 600, 16, -1), 0);
    EXPECT_EQ(device->GetScreenWidth(), 640);
    EXPECT_EQ(device->GetScreenHeight(), 480);
}
