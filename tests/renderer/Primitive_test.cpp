/*
 * Checks driver primitives: what they keep from creation, which requests they refuse, and what
 * their vertices, indices, material and fill mode put on the window. The fixture starts the driver
 * and opens the first scene, so a test can draw at once. Present ends that scene, and a further
 * frame needs its own BeginScene.
 */
#include "DriverHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class RendererPrimitive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        // Vertex colours as they are: lighting has tests of its own.
        device->SetLighting(false);
        device->BeginScene(1);
        // World x, y map to window pixels (y up), depth 0.5.
        const float project[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 48, 0, 0, 0, 0, 1, 0, -1, -1, 0.5f, 1};
        // Vectors multiply from the left, so the fourth row is the offset: x = 32 gives 32 * 2 /
        // 64 - 1 = 0, the middle of the window.
        device->SetProjectionMatrix(project);
    }

    void TearDown() override
    {
        // The primitive has to go before the harness member, whose destructor shuts the device
        // down. It is still null if SetUp failed early.
        if (primitive)
            primitive->Release();
    }

    // A square of MeshVertex over [x0, x1) x [y0, y1) in window pixels, as 4 vertices and 6 indices.
    void MakeSquare(float x0, float y0, float x1, float y1, ARGB color)
    {
        device->CreatePrimitive(&primitive);
        ASSERT_NE(primitive, nullptr);
        const VertexFormat format = MeshVertexFormat();
        ASSERT_GE(primitive->Create(kTriangleList, 4, 6, &format, 0), 0);
        auto* v = static_cast<MeshVertex*>(primitive->LockVertices(1));
        ASSERT_NE(v, nullptr);
        // Window rows count down while world y counts up, hence 48 - y: row 8 becomes world y 40.
        const float corners[4][2] = {{x0, 48 - y0}, {x1, 48 - y0}, {x1, 48 - y1}, {x0, 48 - y1}};
        for (int i = 0; i < 4; ++i)
        {
            // Gives the fields not set below the values of a fresh MeshVertex instead of what the
            // locked memory held.
            v[i] = MeshVertex();
            v[i].position[0] = corners[i][0];
            v[i].position[1] = corners[i][1];
            v[i].diffuse = color;
        }
        primitive->UnlockVertices();
        uint16_t* indices = primitive->LockIndices(1);
        ASSERT_NE(indices, nullptr);
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        std::memcpy(indices, order, sizeof(order));
        primitive->UnlockIndices();
    }

    DriverHarness harness{64, 48};
    qDevice* device = nullptr;
    qPrimitive* primitive = nullptr;
};
} // namespace

TEST_F(RendererPrimitive, KeepsWhatItWasCreatedWith)
{
    device->CreatePrimitive(&primitive);
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->LockVertices(0), nullptr); // nothing allocated yet
    const VertexFormat format = MeshVertexFormat();
    ASSERT_GE(primitive->Create(kTriangleFan, 5, 0, &format, 0), 0);
    EXPECT_EQ(primitive->type, kTriangleFan);
    EXPECT_EQ(primitive->GetVertexCount(), 5);
    EXPECT_EQ(primitive->GetIndexCount(), 0);
    EXPECT_EQ(primitive->LockIndices(0), nullptr);
    VertexFormat back;
    primitive->GetFormat(&back);
    EXPECT_EQ(std::memcmp(&back, &format, sizeof(format)), 0);

    // Each refused case spoils one argument of an otherwise acceptable request: a negative count,
    // no format, or a stride of 0.
    VertexFormat broken = format;
    broken.stride = 0;
    const struct
    {
        int32_t vertices, indices;
        const VertexFormat* format;
    } refused[] = {{-1, 0, &format}, {3, -1, &format}, {3, 0, nullptr}, {3, 0, &broken}};
    for (const auto& c : refused)
        EXPECT_LT(primitive->Create(kTriangleList, c.vertices, c.indices, c.format, 0), 0);
}

TEST_F(RendererPrimitive, DrawsWithItsMaterialAndFollowsChangedVertices)
{
    MakeSquare(8, 8, 24, 24, 0xFF00FF00);
    device->DrawPrimitive(primitive);
    Frame first = harness.Present();
    EXPECT_EQ(first.Count(0x00FF00, 8, 8, 24, 24), 16 * 16);
    // The same count over the whole frame shows that no green landed outside the square.
    EXPECT_EQ(first.Count(0x00FF00), 16 * 16);

    // New colours written through the lock show in the next draw.
    auto* v = static_cast<MeshVertex*>(primitive->LockVertices(2));
    for (int i = 0; i < 4; ++i)
        v[i].diffuse = 0xFFFF00FF;
    primitive->UnlockVertices();
    qMaterial alpha;
    alpha.srcBlend = 5;
    alpha.dstBlend = 6;
    primitive->material = &alpha;
    device->SetBackgroundColor(0xFF000000);
    device->BeginScene(1);
    device->DrawPrimitive(primitive);
    device->FlushScene();
    Frame second = harness.Present();
    EXPECT_EQ(second.At(16, 16), 0xFF00FFu);
    // The material is a local that ends with this test, while the primitive lives on until
    // TearDown, so the pointer must not stay behind.
    primitive->material = nullptr;
}

TEST_F(RendererPrimitive, AnIndexBeyondTheVerticesSkipsTheDraw)
{
    MakeSquare(8, 8, 24, 24, 0xFF00FF00);
    uint16_t* indices = primitive->LockIndices(1);
    // Four vertices allow indices 0 to 3, so 4 is the first one out of range. It spoils only the
    // second triangle, yet the first must not appear either.
    indices[4] = 4;
    primitive->UnlockIndices();
    device->DrawPrimitive(primitive);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0x00FF00), 0);
}

TEST_F(RendererPrimitive, WireframeDrawsOnlyTheEdges)
{
    MakeSquare(8, 8, 40, 40, 0xFFFFFFFF);
    device->SetFillMode(2);
    device->DrawPrimitive(primitive);
    Frame frame = harness.Present();
    // The shared edge of the two triangles runs from (8, 8) to (40, 40), so (20, 30) lies clear of
    // it and of the border.
    EXPECT_EQ(frame.At(20, 30), 0x000000u);
    EXPECT_GT(frame.Count(0xFFFFFF), 0);
    // Four sides and a diagonal of about 32 pixels each come to some 160, far below 512, while a
    // filled square has 1024.
    EXPECT_LT(frame.Count(0xFFFFFF), 32 * 32 / 2);

    device->SetFillMode(3);
    device->BeginScene(1);
    device->DrawPrimitive(primitive);
    Frame solid = harness.Present();
    EXPECT_EQ(solid.Count(0xFFFFFF), 32 * 32);
}
