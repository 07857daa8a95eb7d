// Text drawn over the frame (interface 1.31 only).
#include "StateFixture.h"

#if defined(TESK_DRIVER_1_31)

#include <algorithm>

namespace
{
using Text = StateTest;

// The smallest box around the pixels at least as light as the threshold in every channel;
// x1, y1 exclusive. Empty (x1 <= x0) when there are none.
struct Box
{
    int x0 = 1 << 20, y0 = 1 << 20, x1 = 0, y1 = 0;
};

Box LightPixels(const Frame& frame, int threshold = 0xC0)
{
    Box box;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const uint32_t c = frame.At(x, y);
            if (int((c >> 16) & 0xFF) >= threshold && int((c >> 8) & 0xFF) >= threshold && int(c & 0xFF) >= threshold)
            {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    return box;
}
} // namespace

TEST_F(Text, FormattedTextShowsAtItsPosition)
{
    struct Case
    {
        int x, y;
        const char* format;
        int number;
        int characters; // after formatting
    };
    const Case cases[] = {
        {0, 0, "W%d", 7, 2},
        {20, 14, "%d", 12345, 5},
        {40, 30, "Hi", 0, 2},
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        device->DrawText(c.x, c.y, c.format, c.number);
        Frame frame = harness.Present();
        const Box box = LightPixels(frame);
        ASSERT_LT(box.x0, box.x1) << c.format << ": no text";
        // Glyphs of a 13-pixel monospaced font: 6 or 7 pixels apart, capitals 9 or 10 high.
        EXPECT_GE(box.x0, c.x) << c.format;
        EXPECT_LE(box.x0, c.x + 3) << c.format;
        EXPECT_GE(box.y0, c.y) << c.format;
        EXPECT_LE(box.y0, c.y + 5) << c.format;
        EXPECT_LE(box.x1, c.x + 7 * c.characters + 1) << c.format;
        EXPECT_GE(box.x1, c.x + 6 * c.characters - 3) << c.format;
        EXPECT_LE(box.y1, c.y + 14) << c.format;
    }
}

TEST_F(Text, LiesOverEverythingElseOfTheFrame)
{
    device->BeginScene(1);
    device->DrawText(4, 4, "TEXT");
    // Drawn after the text, opaque and blended, and the text is still on top.
    TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.0f, 0xFF0000FF);
    qMaterial blended;
    blended.srcBlend = 5;
    blended.dstBlend = 6;
    TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.0f, 0x80FF0000, &blended);
    Frame frame = harness.Present();
    const Box box = LightPixels(frame);
    EXPECT_LT(box.x0, box.x1);
    EXPECT_LE(box.y1, 4 + 14);

    // Text is drawn once: the next frame starts without it.
    device->BeginScene(1);
    EXPECT_EQ(harness.Present().Count(0x000000), 64 * 48);
}

TEST_F(Text, LineEndsStartNewLines)
{
    device->BeginScene(1);
    device->DrawText(2, 2, "A\nB");
    Frame frame = harness.Present();
    const Box box = LightPixels(frame);
    EXPECT_GE(box.y1 - box.y0, 14);
    EXPECT_LE(box.x1, 2 + 7 + 1);
}

#endif
