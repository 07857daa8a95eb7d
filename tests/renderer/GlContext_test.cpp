#include "GlContext.h"
#include "TestWindow.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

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
