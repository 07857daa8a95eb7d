#include "GlContext.h"
#include "TestWindow.h"

#include <cstdlib>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>
// Last: its macros (Bool, None) would clash with the test framework's names.
#include <X11/Xlib.h>

namespace
{
int hostErrors = 0;

int CountHostError(Display*, XErrorEvent*)
{
    ++hostErrors;
    return 0;
}
} // namespace

// The context layer alone, below the driver interface.
TEST(GlContext, MakesCoreContextOnHostWindowAndPresentsIntoIt)
{
    TestWindow window(64, 48);
    ASSERT_TRUE(window.IsOpen());
    GlContext context;
    ASSERT_TRUE(context.Create(window.GetHandle(), false)) << context.GetError();

    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_GE(context.GetStencilBits(), 8);
    int width = 0, height = 0;
    context.GetSurfaceSize(&width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8); // bottom left in OpenGL is the last rows of the window
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context.Present();

    std::vector<uint32_t> pixels = window.ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 48u);
    EXPECT_EQ(pixels[0], 0xFF0000u);
    EXPECT_EQ(pixels[47 * 64 + 0], 0x0000FFu);
    EXPECT_EQ(pixels[40 * 64 + 7], 0x0000FFu);
    EXPECT_EQ(pixels[39 * 64 + 7], 0xFF0000u);
}

TEST(GlContext, RefusesAWindowThatDoesNotExist)
{
    GlContext context;
    EXPECT_FALSE(context.Create(0, false));
    EXPECT_FALSE(context.GetError().empty());
    EXPECT_FALSE(context.IsValid());
}

TEST(GlContext, AWindowThatIsGoneFailsAndTheHostKeepsItsErrorHandler)
{
    const unsigned long gone = TestWindow::GoneWindow();
    ASSERT_NE(gone, 0u);
    auto* display = static_cast<Display*>(TestWindow::OpenDisplay());
    ASSERT_NE(display, nullptr);
    const XErrorHandler before = XSetErrorHandler(&CountHostError);
    hostErrors = 0;

    GlContext context;
    EXPECT_FALSE(context.Create(gone, false));
    EXPECT_EQ(context.GetError(), "The window does not exist");
    EXPECT_FALSE(context.IsValid());

    // The host's handler is in place again and none of the context's errors reached it;
    // the host's own errors still do.
    EXPECT_EQ(XSetErrorHandler(&CountHostError), &CountHostError);
    EXPECT_EQ(hostErrors, 0);
    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(hostErrors, 1);
    XSetErrorHandler(before);
    XCloseDisplay(display);
}

TEST(GlContext, SoftwareRenderingIsForcedForItsOwnContextAlone)
{
    TestWindow window(32, 24);
    ASSERT_TRUE(window.IsOpen());
    const char* const kSwitch = "LIBGL_ALWAYS_SOFTWARE";
    for (const char* before : {static_cast<const char*>(nullptr), "0"})
    {
        SCOPED_TRACE(before ? before : "unset");
        if (before)
            setenv(kSwitch, before, 1);
        else
            unsetenv(kSwitch);
        GlContext context;
        ASSERT_TRUE(context.Create(window.GetHandle(), true)) << context.GetError();
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        ASSERT_NE(renderer, nullptr);
        const std::string name = renderer;
        EXPECT_TRUE(name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos) << name;
        // Whatever starts later (another device, a program this one starts) sees the
        // environment as it was.
        const char* after = std::getenv(kSwitch);
        if (before)
            EXPECT_STREQ(after, before);
        else
            EXPECT_EQ(after, nullptr);
    }
    unsetenv(kSwitch);
}
