// The stencil buffer: a pass that marks pixels and passes that draw only where marked.
#include "StateFixture.h"

namespace
{
class Stencil : public StateTest
{
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.5f, 0xFFFFFFFF);
    }

    // Stencil on with the compare code and reference; both masks full, only pass acts.
    void StencilTest(int32_t compare, int32_t reference, int32_t pass)
    {
        device->SetStencilEnable(true);
        device->SetStencilFunc(compare);
        device->SetStencilRef(reference);
        device->SetStencilMask(0xFFFFFFFFu);
        device->SetStencilWriteMask(0xFFFFFFFFu);
        device->SetStencilFail(1);
        device->SetStencilZFail(1);
        device->SetStencilPass(pass);
    }

    // A quad that leaves the colour as it is and only counts in the stencil buffer.
    void Mark(float x0, float y0, float x1, float y1)
    {
        qMaterial invisible;
        invisible.srcBlend = 1; // zero
        invisible.dstBlend = 2; // one
        TestDraw::ScreenQuad(device, x0, y0, x1, y1, 0.5f, 0xFFFFFFFF, &invisible);
    }

    // Multiplies the frame by a quarter where the stencil test passes.
    void Darken()
    {
        qMaterial multiply;
        multiply.srcBlend = 1; // zero
        multiply.dstBlend = 3; // source colour
        TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.5f, 0xFF404040, &multiply);
    }
};
} // namespace

TEST_F(Stencil, AMarkedAreaIsTheOnlyOneTheSecondPassDarkens)
{
    EXPECT_GE(device->GetStencilBits(), 8);
    StencilTest(8, 1, 4); // always, increment
    Mark(8, 8, 24, 40);
    device->FlushScene();
    StencilTest(4, 1, 1); // 1 <= stencil, keep
    Darken();
    device->SetStencilEnable(false);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0x404040, 8, 8, 24, 40), 16 * 32);
    EXPECT_EQ(frame.Count(0x404040), 16 * 32);
    EXPECT_EQ(frame.At(40, 24), 0xFFFFFFu);
}

TEST_F(Stencil, CountsUpAndDownAndComparesByCode)
{
    struct Case
    {
        int32_t compare;
        int32_t reference;
        bool left, middle, right; // counts 2, 1, 0
    };
    const Case cases[] = {
        {3, 2, true, false, false},  // equal
        {6, 1, true, false, true},   // not equal
        {2, 0, true, true, false},   // 0 < stencil
        {7, 1, false, true, true},   // 1 >= stencil
        {1, 0, false, false, false}, // never
        {99, 0, true, true, true},   // an unknown code always passes
    };
    for (const Case& c : cases)
    {
        device->SetStencilEnable(false);
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.5f, 0xFFFFFFFF);
        // Columns 0..15 counted up twice, 16..31 once, 32..63 taken down from 0, which stays 0.
        StencilTest(8, 1, 4);
        Mark(0, 0, 32, 48);
        Mark(0, 0, 16, 48);
        StencilTest(8, 1, 5);
        Mark(32, 0, 64, 48);
        device->FlushScene();
        StencilTest(c.compare, c.reference, 1);
        Darken();
        device->SetStencilEnable(false);
        Frame frame = harness.Present();
        const bool expect[3] = {c.left, c.middle, c.right};
        const int at[3] = {8, 24, 48};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frame.At(at[i], 24), expect[i] ? 0x404040u : 0xFFFFFFu)
                << "code " << c.compare << " at " << at[i];
    }
}
