#include "DriverHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kBackground = 0x000000;

class RendererDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.Start()) << harness.Error();
        device = harness.Device();
        device->SetBackgroundColor(0xFF000000 | kBackground);
        // Vertex colours as they are: lighting has tests of its own.
        device->SetLighting(false);
        device->BeginScene(1);
    }

    DriverHarness harness{64, 48};
    qDevice* device = nullptr;
};

struct Box
{
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive
};

// The smallest box around the pixels that are not the background.
Box Covered(const Frame& frame)
{
    Box box;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != kBackground)
            {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

qMaterial Blending(int32_t source, int32_t destination)
{
    qMaterial material;
    material.srcBlend = source;
    material.dstBlend = destination;
    return material;
}
} // namespace

TEST_F(RendererDrawing, ScreenQuadCoversExactlyThePixelsItNames)
{
    struct Case
    {
        float x0, y0, x1, y1;
        int expectX0, expectY0, expectX1, expectY1; // covered pixels, end exclusive
    };
    const Case cases[] = {
        {10, 5, 30, 25, 10, 5, 30, 25},
        {0, 0, 64, 48, 0, 0, 64, 48},
        {60, 40, 80, 60, 60, 40, 64, 48}, // partly off the window
        {20, 20, 21, 21, 20, 20, 21, 21}, // a single pixel
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, c.x0, c.y0, c.x1, c.y1, 0.5f, 0xFF00FF00);
        Frame frame = harness.Present();
        const int area = (c.expectX1 - c.expectX0) * (c.expectY1 - c.expectY0);
        EXPECT_EQ(frame.Count(0x00FF00, c.expectX0, c.expectY0, c.expectX1, c.expectY1), area) << c.x0 << "," << c.y0;
        EXPECT_EQ(frame.Count(0x00FF00), area) << c.x0 << "," << c.y0;
    }
}

TEST_F(RendererDrawing, WorldTriangleLandsWhereProjectPointPutsItsCorners)
{
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 100.0f);
    // Row-vector convention: the translation in the fourth row moves the square right and up.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5f, 0.5f, 0, 1};
    device->SetWorldMatrix(world);
    TestDraw::WorldQuad(device, -2, -1, 1, 2, 10, 0xFFFF0000);
    Frame frame = harness.Present();

    float topLeft[4], bottomRight[4];
    const float a[3] = {-2, 2, 10}, b[3] = {1, -1, 10};
    device->ProjectPoint(topLeft, a);
    device->ProjectPoint(bottomRight, b);
    const Box box = Covered(frame);
    ASSERT_GE(box.x1, 0) << "nothing drawn";
    EXPECT_NEAR(box.x0, topLeft[0], 1.0f);
    EXPECT_NEAR(box.y0, topLeft[1], 1.0f);
    EXPECT_NEAR(box.x1 + 1, bottomRight[0], 1.0f);
    EXPECT_NEAR(box.y1 + 1, bottomRight[1], 1.0f);
    EXPECT_EQ(frame.At(static_cast<int>((topLeft[0] + bottomRight[0]) / 2),
                       static_cast<int>((topLeft[1] + bottomRight[1]) / 2)),
              0xFF0000u);
}

TEST_F(RendererDrawing, ProjectPointGivesPixelsDepthAndReciprocalW)
{
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 100.0f);
    struct Case
    {
        float point[3];
        float x, y, z, rhw;
    };
    const Case cases[] = {
        {{0, 0, 1}, 32, 24, 0, 1},       // centre of the near plane
        {{0, 0, 100}, 32, 24, 1, 0.01f}, // centre of the far plane
    };
    for (const Case& c : cases)
    {
        float out[4];
        device->ProjectPoint(out, c.point);
        EXPECT_NEAR(out[0], c.x, 1e-3f);
        EXPECT_NEAR(out[1], c.y, 1e-3f);
        EXPECT_NEAR(out[2], c.z, 1e-5f);
        EXPECT_NEAR(out[3], c.rhw, 1e-6f);
    }
    // Up in the world is up on the screen, right is right.
    float upRight[4];
    const float point[3] = {1, 1, 10};
    device->ProjectPoint(upRight, point);
    EXPECT_GT(upRight[0], 32.0f);
    EXPECT_LT(upRight[1], 24.0f);
    EXPECT_GT(upRight[2], 0.0f);
    EXPECT_LT(upRight[2], 1.0f);
}

TEST_F(RendererDrawing, BackFacesAreCulledUnlessTheMaterialIsTwoSided)
{
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 100.0f);
    // Seen from behind, the square is wound counter-clockwise on the screen.
    const float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetWorldMatrix(mirror);
    TestDraw::WorldQuad(device, -1, -1, 1, 1, 10, 0xFF0000FF);
    Frame culled = harness.Present();
    EXPECT_EQ(culled.Count(0x0000FF), 0);

    device->BeginScene(1);
    qMaterial twoSided;
    twoSided.flags = kMaterialTwoSided;
    TestDraw::WorldQuad(device, -1, -1, 1, 1, 10, 0xFF0000FF, &twoSided);
    Frame drawn = harness.Present();
    EXPECT_EQ(drawn.At(32, 24), 0x0000FFu);

    // The reversed-culling flag keeps the back face and drops the front one.
    device->BeginScene(1);
    qMaterial reversed;
    reversed.flags = kMaterialCullReversed;
    TestDraw::WorldQuad(device, -1, -1, 1, 1, 10, 0xFF0000FF, &reversed);
    EXPECT_EQ(harness.Present().At(32, 24), 0x0000FFu);

    device->BeginScene(1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetWorldMatrix(identity);
    TestDraw::WorldQuad(device, -1, -1, 1, 1, 10, 0xFF0000FF, &reversed);
    EXPECT_EQ(harness.Present().Count(0x0000FF), 0);
    TestDraw::WorldQuad(device, -1, -1, 1, 1, 10, 0xFF0000FF);
    EXPECT_EQ(harness.Present().At(32, 24), 0x0000FFu) << "the next plain draw culls back faces again";
}

TEST_F(RendererDrawing, DepthStatesDecideWhichQuadShows)
{
    struct Case
    {
        bool depthTest, depthWrite, nearFirst;
        uint32_t expected;
    };
    // Near quad red at depth 0.2, far quad blue at depth 0.8.
    const Case cases[] = {
        {true, true, true, 0xFF0000},  // the far quad drawn later is hidden
        {true, true, false, 0xFF0000}, // the near quad drawn later covers
        {false, true, true, 0x0000FF}, // without the test the last one wins
        {true, false, true, 0x0000FF}, // nothing written, so the far one passes
    };
    for (const Case& c : cases)
    {
        device->SetDepthTest(c.depthTest);
        device->SetDepthWrite(c.depthWrite);
        device->BeginScene(1);
        for (int i = 0; i < 2; ++i)
        {
            const bool nearQuad = (i == 0) == c.nearFirst;
            TestDraw::ScreenQuad(device, 10, 10, 40, 40, nearQuad ? 0.2f : 0.8f, nearQuad ? 0xFFFF0000 : 0xFF0000FF);
        }
        Frame frame = harness.Present();
        EXPECT_EQ(frame.At(20, 20), c.expected) << c.depthTest << c.depthWrite << c.nearFirst;
    }
}

TEST_F(RendererDrawing, BlendFactorsMixAsDirect3DNumbersThem)
{
    struct Case
    {
        int32_t source, destination;
        uint32_t expected; // over a 0x408040 background, drawing 0x80 alpha colour 0xC0C000
    };
    const Case cases[] = {
        {5, 6, 0x80A020},  // alpha blending: half and half
        {2, 2, 0xFFFF40},  // adding, saturated
        {1, 3, 0x306000},  // multiplying the frame by the source colour
        {2, 1, 0xC0C000},  // opaque
        {-1, 0, 0xC0C000}, // codes a file may carry that mean nothing draw opaque
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.9f, 0xFF408040);
        qMaterial material = Blending(c.source, c.destination);
        TestDraw::ScreenQuad(device, 8, 8, 24, 24, 0.5f, 0x80C0C000, &material);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(16, 16), c.expected, 2))
            << c.source << "," << c.destination << ": " << std::hex << frame.At(16, 16);
        EXPECT_EQ(frame.At(30, 30), 0x408040u);
    }
}

// Every code on either side of the blend, against the other side's zero, so the pixel is the
// colour it weighs times the factor alone. Source 0x90D0F8 at alpha 0xA8 over a frame of
// 0xF078E8 gives each factor a colour of its own; the frame has no alpha channel, so its
// alpha reads 1 and the destination-alpha codes weigh as one (7) and zero (8, 11).
TEST_F(RendererDrawing, EveryBlendCodeWeighsItsSideAsDirect3DNumbersIt)
{
    struct Case
    {
        int32_t code;
        uint32_t asSource;      // source x factor, destination zero
        uint32_t asDestination; // frame x factor, source zero
    };
    const Case cases[] = {
        {1, 0x000000, 0x000000},  // zero; zero with zero must not fall back to OpenGL's (one, zero)
        {2, 0x90D0F8, 0xF078E8},  // one
        {3, 0x51AAF1, 0x8862E2},  // source colour
        {4, 0x3F2607, 0x681606},  // inverse source colour
        {5, 0x5F89A3, 0x9E4F99},  // source alpha
        {6, 0x314755, 0x52294F},  // inverse source alpha
        {7, 0x90D0F8, 0xF078E8},  // destination alpha
        {8, 0x000000, 0x000000},  // inverse destination alpha
        {9, 0x8862E2, 0xE238D3},  // destination colour
        {10, 0x086E16, 0x0E4015}, // inverse destination colour
        {11, 0x000000, 0x000000}, // source alpha saturated: min(source alpha, 1 - destination alpha)
    };
    for (const Case& c : cases)
        for (const bool source : {false, true})
        {
            device->BeginScene(1);
            TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.9f, 0xFFF078E8);
            qMaterial material = source ? Blending(c.code, 1) : Blending(1, c.code);
            TestDraw::ScreenQuad(device, 8, 8, 24, 24, 0.5f, 0xA890D0F8, &material);
            Frame frame = harness.Present();
            const uint32_t expected = source ? c.asSource : c.asDestination;
            EXPECT_TRUE(NearColor(frame.At(16, 16), expected, 2))
                << "code " << c.code << (source ? " as source: " : " as destination: ") << std::hex << frame.At(16, 16)
                << " expected " << expected;
        }
}

TEST_F(RendererDrawing, AlphaTrianglesAreDrawnLastFarthestFirst)
{
    qMaterial alpha = Blending(5, 6);
    // Submitted near first; the opaque green quad behind both comes after them.
    TestDraw::ScreenQuad(device, 0, 0, 32, 32, 0.2f, 0x80FF0000, &alpha);
    TestDraw::ScreenQuad(device, 0, 0, 32, 32, 0.5f, 0x800000FF, &alpha);
    TestDraw::ScreenQuad(device, 0, 0, 32, 32, 0.8f, 0xFF00FF00);
    Frame frame = harness.Present();
    // green, then blue over it, then red over that.
    EXPECT_TRUE(NearColor(frame.At(10, 10), 0x803F40, 3)) << std::hex << frame.At(10, 10);
    EXPECT_EQ(device->GetPolygonCount(), 6u);
#if defined(TESK_BUILD_EDITOR)
    EXPECT_EQ(device->GetAlphaTriangleCount(), 4);
#endif
}

TEST_F(RendererDrawing, FlushSceneDrawsTheQueueBeforeLaterDrawing)
{
    qMaterial alpha = Blending(5, 6);
    TestDraw::ScreenQuad(device, 0, 0, 32, 32, 0.2f, 0x80FF0000, &alpha);
    device->FlushScene();
    // An overlay drawn after the flush lies on top, whatever its depth.
    device->SetDepthTest(false);
    TestDraw::ScreenQuad(device, 0, 0, 16, 16, 0.9f, 0xFF00FF00);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.At(8, 8), 0x00FF00u);
    EXPECT_TRUE(NearColor(frame.At(24, 24), 0x800000, 2)) << std::hex << frame.At(24, 24);
}

TEST_F(RendererDrawing, DrawsThatOutgrowTheStreamStorageKeepTheirVertices)
{
    // Each strip's draw copies far more vertices and indices than it shows, so a frame
    // fills the stream storage several times over; later draws and the alpha queue drawn at
    // the end read new storage, earlier draws the old. Three frames: the later ones start on
    // storage an earlier one replaced, and take back storage whose frame was presented.
    constexpr int kStrips = 8;
    constexpr int32_t kVertices = 24000;
    constexpr int32_t kIndices = 60000;
    const VertexFormat format = ScreenVertexFormat();
    std::vector<ScreenVertex> vertices(kVertices);
    std::vector<uint16_t> indices(kIndices);
    auto colour = [](int strip) { return static_cast<uint32_t>(0x203040 + strip * 0x180C04); };
    qMaterial alpha = Blending(5, 6);
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
    {
        device->BeginScene(1);
        for (int strip = 0; strip < kStrips; ++strip)
        {
            const float x0 = static_cast<float>(strip * 8), x1 = x0 + 8;
            const float corners[4][2] = {{x0, 0}, {x1, 0}, {x1, 48}, {x0, 48}};
            for (int32_t i = 0; i < kVertices; ++i)
            {
                // Past the quad's corners, vertices no index reads.
                vertices[i].x = corners[i % 4][0];
                vertices[i].y = corners[i % 4][1];
                vertices[i].z = 0.5f;
                vertices[i].color = 0xFF000000u | colour(strip);
            }
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int32_t i = 0; i < kIndices; ++i)
                indices[i] = quad[i % 6];
            device->DrawIndexed(kTriangleList, vertices.data(), kVertices, &format, indices.data(), kIndices, nullptr);
        }
        TestDraw::ScreenQuad(device, 0, 0, 8, 48, 0.2f, 0x80FFFFFF, &alpha);
        Frame frame = harness.Present();
        for (int strip = 1; strip < kStrips; ++strip)
            EXPECT_EQ(frame.Count(colour(strip), strip * 8, 0, strip * 8 + 8, 48), 8 * 48)
                << "frame " << frameNumber << " strip " << strip;
        EXPECT_TRUE(NearColor(frame.At(4, 24), 0x8F979F, 3)) << std::hex << frame.At(4, 24);
    }
}

TEST_F(RendererDrawing, EngineLayoutsFansListsLinesAndIndices)
{
    // The terrain's 32-byte vertex: position, diffuse, two texture coordinate sets.
    struct TerrainVertex
    {
        float position[3];
        ARGB diffuse;
        float uv0[2], uv1[2];
    };
    static_assert(sizeof(TerrainVertex) == 32);
    VertexFormat terrain;
    terrain.offsets[VertexFormat::kPosition] = 0;
    terrain.offsets[VertexFormat::kDiffuse] = 12;
    terrain.offsets[VertexFormat::kTexCoord0] = 16;
    terrain.offsets[VertexFormat::kTexCoord0 + 1] = 24;
    terrain.stride = 32;

    // Orthographic-like: window pixels from world x, y at depth 0.5 (y up).
    const float project[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 48, 0, 0, 0, 0, 1, 0, -1, -1, 0.5f, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetWorldMatrix(identity);
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(project);

    // An indexed triangle list covering the left half: window rows 0..47, columns 0..31.
    const TerrainVertex quad[4] = {{{0, 48, 0}, 0xFFFF0000, {}, {}},
                                   {{32, 48, 0}, 0xFFFF0000, {}, {}},
                                   {{32, 0, 0}, 0xFFFF0000, {}, {}},
                                   {{0, 0, 0}, 0xFFFF0000, {}, {}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    device->DrawIndexed(kTriangleList, quad, 4, &terrain, indices, 6, nullptr);
    // A fan of MeshVertex on the right half, drawn in vertex order.
    MeshVertex fan[4];
    const float corners[4][2] = {{32, 48}, {64, 48}, {64, 0}, {32, 0}};
    for (int i = 0; i < 4; ++i)
    {
        fan[i].position[0] = corners[i][0];
        fan[i].position[1] = corners[i][1];
        fan[i].diffuse = 0xFF0000FF;
    }
    const VertexFormat mesh = MeshVertexFormat();
    device->DrawIndexed(kTriangleFan, fan, 4, &mesh, nullptr, 0, nullptr);
    // A line along window row 10 (world y 37.5) over both halves.
    MeshVertex line[2];
    line[0].position[0] = 0;
    line[1].position[0] = 64;
    line[0].position[1] = line[1].position[1] = 37.5f;
    line[0].position[2] = line[1].position[2] = -0.25f; // nearer than the quads
    line[0].diffuse = line[1].diffuse = 0xFFFFFFFF;
    device->DrawIndexed(kLineList, line, 2, &mesh, nullptr, 0, nullptr);
    Frame frame = harness.Present();

    // Every pixel off the line's row belongs to its half.
    EXPECT_EQ(frame.Count(0xFF0000, 0, 0, 32, 10) + frame.Count(0xFF0000, 0, 11, 32, 48), 32 * 47);
    EXPECT_EQ(frame.Count(0x0000FF, 32, 0, 64, 10) + frame.Count(0x0000FF, 32, 11, 64, 48), 32 * 47);
    EXPECT_GE(frame.Count(0xFFFFFF, 0, 10, 64, 11), 62);
    EXPECT_EQ(device->GetPolygonCount(), 5u); // two triangles, two triangles, one line
}

TEST_F(RendererDrawing, VertexColoursAreInterpolated)
{
    ScreenVertex v[4];
    const float corners[4][2] = {{0, 0}, {64, 0}, {64, 48}, {0, 48}};
    const ARGB colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].z = 0.5f;
        v[i].color = colours[i];
    }
    const VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kTriangleFan, v, 4, &format, nullptr, 0, nullptr);
    Frame frame = harness.Present();
    EXPECT_TRUE(NearColor(frame.At(0, 0), 0xFF0000, 12)) << std::hex << frame.At(0, 0);
    EXPECT_TRUE(NearColor(frame.At(63, 0), 0x00FF00, 12)) << std::hex << frame.At(63, 0);
    EXPECT_TRUE(NearColor(frame.At(63, 47), 0x0000FF, 12)) << std::hex << frame.At(63, 47);
    EXPECT_TRUE(NearColor(frame.At(0, 47), 0xFFFFFF, 12)) << std::hex << frame.At(0, 47);
}

TEST_F(RendererDrawing, MalformedDrawsAreSkipped)
{
    ScreenVertex v[3];
    v[1].x = 64;
    v[2].y = 48;
    for (ScreenVertex& vertex : v)
        vertex.color = 0xFFFFFFFF;
    const VertexFormat good = ScreenVertexFormat();
    VertexFormat noPosition = good;
    noPosition.offsets[VertexFormat::kTransformedPosition] = -1;
    VertexFormat outside = good;
    outside.offsets[VertexFormat::kDiffuse] = good.stride - 2;
    const uint16_t beyond[3] = {0, 1, 3};
    const uint16_t inRange[3] = {0, 1, 2};

    device->DrawIndexed(kTriangleList, v, 3, &good, beyond, 3, nullptr);
    device->DrawIndexed(kTriangleList, v, 3, &noPosition, nullptr, 0, nullptr);
    device->DrawIndexed(kTriangleList, v, 3, &outside, nullptr, 0, nullptr);
    device->DrawIndexed(kTriangleList, v, 3, nullptr, nullptr, 0, nullptr);
    device->DrawIndexed(7, v, 3, &good, nullptr, 0, nullptr);
    device->DrawIndexed(kTriangleList, nullptr, 3, &good, nullptr, 0, nullptr);
    device->DrawIndexed(kTriangleList, v, 3, &good, inRange, 0, nullptr); // indices, but none to draw
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(kBackground), 64 * 48);
    EXPECT_EQ(device->GetPolygonCount(), 0u);
}
