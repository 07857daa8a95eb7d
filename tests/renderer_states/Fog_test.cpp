// Linear distance fog between its start and end.
#include "StateFixture.h"

namespace
{
class Fog : public StateTest
{
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        device->SetLighting(false);
        TestDraw::LookDownZ(device, 1.0f, 1.0f, 200.0f);
    }

    // The colour a black quad filling the view at the depth is drawn with.
    uint32_t BlackQuadAt(float depth)
    {
        device->BeginScene(1);
        TestDraw::WorldQuad(device, -1000, -1000, 1000, 1000, depth, 0xFF000000);
        Frame frame = harness.Present();
        return frame.At(32, 24);
    }
};
} // namespace

TEST_F(Fog, GrowsWithDistanceToFullColourAtTheEnd)
{
    device->SetFogColor(0xFFFFFFFF);
    device->SetFogStart(10);
    device->SetFogEnd(30);
    device->SetFogEnable(true);
    EXPECT_TRUE(device->GetFogEnable());
    struct Case
    {
        float depth;
        uint32_t expect;
    };
    const Case cases[] = {
        {5, 0x000000},  // before the start
        {10, 0x000000}, // at the start
        {15, 0x404040}, // a quarter of the way
        {20, 0x808080}, // half way
        {30, 0xFFFFFF}, // at the end
        {60, 0xFFFFFF}, // beyond it
    };
    for (const Case& c : cases)
    {
        const uint32_t seen = BlackQuadAt(c.depth);
        EXPECT_TRUE(NearColor(seen, c.expect, 3)) << c.depth << ": " << std::hex << seen;
    }

    device->SetFogEnable(false);
    EXPECT_FALSE(device->GetFogEnable());
    EXPECT_EQ(BlackQuadAt(60), 0x000000u);
}

TEST_F(Fog, TakesItsColourAndLeavesWindowPixelsAlone)
{
    device->SetFogColor(0xFF3060C0);
    device->SetFogStart(1);
    device->SetFogEnd(2);
    device->SetFogEnable(true);
    EXPECT_TRUE(NearColor(BlackQuadAt(50), 0x3060C0));

    // Quads in window pixels carry their final colour.
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.99f, 0xFF000000);
    TestDraw::ScreenQuad(device, 10, 10, 20, 20, 0.99f, 0xFF00FF00);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.At(5, 5), 0x000000u);
    EXPECT_EQ(frame.At(15, 15), 0x00FF00u);
}

TEST_F(Fog, EndAtOrBeforeTheStartIsAStepAtTheEnd)
{
    device->SetFogColor(0xFFFFFFFF);
    device->SetFogStart(20);
    device->SetFogEnd(20);
    device->SetFogEnable(true);
    EXPECT_EQ(BlackQuadAt(19), 0x000000u);
    EXPECT_EQ(BlackQuadAt(21), 0xFFFFFFu);
}
