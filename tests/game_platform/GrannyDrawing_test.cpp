// GrannyModel drawn by the GL driver on the test display: a biped seen through a camera,
// walking, and frozen.

#include "game/platform/GrannyModel.h"

#include "DriverHarness.h"
#include "GrannyFixtures.h"
#include "qFrame/qCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t kBackground = 0x404040;

class GrannyDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        device->SetBackgroundColor(0xFF000000 | kBackground);
        // Texture and vertex colours as they are: lighting has tests of its own.
        device->SetLighting(false);
        camera = std::make_unique<qCamera>(device);
        camera->position = {0, 10, -32};
        camera->Update(0);
        model = std::make_unique<GrannyModel>();
        model->LoadModel(device, folder.Write("People/Biped.grn", BipedCharacter()).c_str(), nullptr);
    }
    void TearDown() override
    {
        model.reset();
        if (device != nullptr)
            device->SetCamera(nullptr);
        camera.reset();
    }

    //! One frame: the clock moves on by seconds, the model is drawn and the window read.
    Frame Draw(float seconds)
    {
        device->BeginScene(1);
        camera->Update(0);
        model->Update(seconds);
        EXPECT_TRUE(model->Render(device));
        return harness.Present();
    }

    //! The window row a point at height y (on the model's axis) lands on.
    int RowOf(float y)
    {
        device->SetWorldMatrix(model->world.m);
        float projected[4];
        const float point[3] = {0, y, 0};
        device->ProjectPoint(projected, point);
        return static_cast<int>(projected[1]);
    }

    //! Pixels of the rows [y0, y1) that differ between two frames.
    static int Changed(const Frame& a, const Frame& b, int y0, int y1)
    {
        int changed = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
            for (int x = 0; x < a.width; ++x)
                changed += a.At(x, y) != b.At(x, y);
        return changed;
    }

    CharacterFolder folder;
    DriverHarness harness{160, 120};
    qDevice* device = nullptr;
    std::unique_ptr<qCamera> camera;
    std::unique_ptr<GrannyModel> model;
};

TEST_F(GrannyDrawing, TheBipedCoversItsProjectedBox)
{
    const Frame frame = Draw(0);
    // Not playing, the biped stands in its bind pose: the mesh's vertices.
    device->SetWorldMatrix(model->world.m);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int p = 0; p < model->mesh->primitiveCount; ++p)
    {
        const MeshPrimitive& primitive = model->mesh->primitives[p];
        for (int v = 0; v < primitive.vertexCount; ++v)
        {
            float projected[4];
            device->ProjectPoint(projected, primitive.vertices[v].position);
            x0 = std::min(x0, projected[0]), x1 = std::max(x1, projected[0]);
            y0 = std::min(y0, projected[1]), y1 = std::max(y1, projected[1]);
        }
    }
    const PixelBox box = frame.Covered(kBackground);
    ASSERT_FALSE(box.Empty());
    EXPECT_NEAR(box.x0, x0, 1.0f);
    EXPECT_NEAR(box.x1 + 1, x1, 1.0f);
    EXPECT_NEAR(box.y0, y0, 1.0f);
    EXPECT_NEAR(box.y1 + 1, y1, 1.0f);
    // The head's middle is drawn, and beside it, at head height, is the background.
    const int headRow = RowOf(18.4f);
    const int middle = (box.x0 + box.x1) / 2;
    EXPECT_NE(frame.At(middle, headRow), kBackground);
    EXPECT_EQ(frame.At(box.x0 + 2, headRow), kBackground);
}

TEST_F(GrannyDrawing, AFrameLaterInTheWalkTheLegsHaveMovedAndTheHeadHasNot)
{
    model->PlayAnimation(0, 0);
    const Frame first = Draw(0.1f);
    const Frame later = Draw(0.15f);
    // Legs below the hips (9.5 up) swing; the neck and head above 17 stay.
    const int hips = RowOf(9);
    const int neck = RowOf(17);
    EXPECT_GT(Changed(first, later, hips, first.height), 20);
    EXPECT_EQ(Changed(first, later, 0, neck), 0);
}

TEST_F(GrannyDrawing, ADisabledSequenceDrawsTheSamePixelsFrameAfterFrame)
{
    model->PlayAnimation(0, 0);
    Draw(0.1f);
    model->DisableSequence();
    const Frame frozen = Draw(0.15f);
    const Frame still = Draw(0.15f);
    EXPECT_EQ(Changed(frozen, still, 0, frozen.height), 0);
    EXPECT_FALSE(frozen.Covered(kBackground).Empty());
    // Enabled again, it walks on.
    model->EnableSequence();
    const Frame walking = Draw(0.15f);
    EXPECT_GT(Changed(still, walking, 0, still.height), 20);
}
} // namespace
