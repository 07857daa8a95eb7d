#include "DriverHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr uint32_t kBackground = 0x000000;

// The square (x0, y0)..(x1, y1) in the plane z as corners clockwise on the screen from the
// top left, as seen by LookDownZ's camera.
void SquareCorners(float out[4][3], float x0, float y0, float x1, float y1, float z)
{
    const float corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i)
    {
        out[i][0] = corners[i][0];
        out[i][1] = corners[i][1];
        out[i][2] = z;
    }
}

class GameDrawing : public ::testing::Test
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
        TestDraw::LookDownZ(device, 1.0472f, 1.0f, 100.0f);
    }

    // Where the camera puts the square's top-left and bottom-right corners.
    void Projected(float x0, float y0, float x1, float y1, float z, float topLeft[4], float bottomRight[4])
    {
        const float a[3] = {x0, y1, z}, b[3] = {x1, y0, z};
        device->ProjectPoint(topLeft, a);
        device->ProjectPoint(bottomRight, b);
    }

    // Checks the frame's covered box against the square's projected corners and its centre colour.
    void ExpectSquare(const Frame& frame, float x0, float y0, float x1, float y1, float z, uint32_t colour,
                      const char* what)
    {
        float topLeft[4], bottomRight[4];
        Projected(x0, y0, x1, y1, z, topLeft, bottomRight);
        const PixelBox box = frame.Covered(kBackground);
        ASSERT_FALSE(box.Empty()) << what << ": nothing drawn";
        EXPECT_NEAR(box.x0, topLeft[0], 1.0f) << what;
        EXPECT_NEAR(box.y0, topLeft[1], 1.0f) << what;
        EXPECT_NEAR(box.x1 + 1, bottomRight[0], 1.0f) << what;
        EXPECT_NEAR(box.y1 + 1, bottomRight[1], 1.0f) << what;
        EXPECT_EQ(frame.At(static_cast<int>((topLeft[0] + bottomRight[0]) / 2),
                           static_cast<int>((topLeft[1] + bottomRight[1]) / 2)),
                  colour)
            << what;
    }

    // An 8 by 8 ARGB texture without mip levels, coloured texel by texel.
    qBitmap* MakeTexture(const std::function<ARGB(int x, int y)>& colourAt)
    {
        qBitmap* texture = nullptr;
        device->CreateTexture(&texture);
        EXPECT_GE(texture->Create("texels", 8, 8, kFormatARGB32, kBitmapNoMipMaps), 0);
        auto* pixels = static_cast<uint8_t*>(texture->Lock(2));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const ARGB colour = colourAt(x, y);
                std::memcpy(pixels + y * texture->GetPitch() + x * 4, &colour, 4);
            }
        texture->Unlock();
        return texture;
    }

    DriverHarness harness{64, 48};
    qDevice* device = nullptr;
};
} // namespace

TEST_F(GameDrawing, ViewportConfinesTheWorldButScreenQuadsKeepWindowPixels)
{
    device->SetViewport(10, 8, 30, 20);
    int32_t x, y, width, height;
    device->GetViewport(&x, &y, &width, &height);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    TestDraw::LookDownZ(device, 1.0472f, 1.0f, 100.0f);
    // Far larger than the view: only the viewport's pixels may be drawn.
    TestDraw::WorldQuad(device, -100, -100, 100, 100, 10, 0xFFFF0000);
    Frame frame = harness.Present();
    PixelBox box = frame.Covered(kBackground);
    EXPECT_EQ(box.x0, 10);
    EXPECT_EQ(box.y0, 8);
    EXPECT_EQ(box.x1, 39);
    EXPECT_EQ(box.y1, 27);
    EXPECT_EQ(box.pixels, 30 * 20);
    // The centre of the view is the centre of the viewport.
    float centre[4];
    const float ahead[3] = {0, 0, 10};
    device->ProjectPoint(centre, ahead);
    EXPECT_NEAR(centre[0], 25.0f, 1e-3f);
    EXPECT_NEAR(centre[1], 18.0f, 1e-3f);

    // Text and pictures drawn at window pixels land there, viewport or not.
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 0, 0, 6, 4, 0.5f, 0xFF00FF00);
    frame = harness.Present();
    EXPECT_EQ(frame.Count(0x00FF00, 0, 0, 6, 4), 24);

    // A viewport without area is refused; the last one stays.
    device->SetViewport(0, 0, 0, 10);
    device->GetViewport(&x, &y, &width, &height);
    EXPECT_EQ(width, 30);
}

TEST_F(GameDrawing, DepthRangeKeepsTheNearRangeInFrontWhateverTheDistance)
{
    float projection[16];
    device->GetProjectionMatrix(projection);
    EXPECT_FLOAT_EQ(projection[11], 1.0f); // the perspective LookDownZ set
    EXPECT_FLOAT_EQ(projection[14], -100.0f / 99.0f);

    struct Case
    {
        float nearMin, nearMax; // range of the far square drawn second
        uint32_t expected;
    };
    const Case cases[] = {
        {0.0f, 0.1f, 0x0000FF}, // as the held weapon is drawn: in front of the world
        {0.1f, 1.0f, 0xFF0000}, // the same range as the world: hidden by the nearer square
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        device->SetDepthRange(0.1f, 1.0f);
        TestDraw::WorldQuad(device, -1, -1, 1, 1, 5, 0xFFFF0000);
        device->SetDepthRange(c.nearMin, c.nearMax);
        TestDraw::WorldQuad(device, -30, -30, 30, 30, 50, 0xFF0000FF);
        Frame frame = harness.Present();
        EXPECT_EQ(frame.At(32, 24), c.expected) << c.nearMin << ".." << c.nearMax;
    }
    device->SetDepthRange(0.0f, 1.0f);
}

TEST_F(GameDrawing, OverlaySwitchOffDrawsOverTheSceneInCallOrder)
{
    qMaterial halfBlend;
    halfBlend.srcBlend = 5;
    halfBlend.dstBlend = 6;
    struct Case
    {
        bool blendedScene; // the scene's square is alpha-blended (held back until the frame ends)
        bool overlay;      // the second square is drawn with the overlay switch off
        uint32_t expected;
    };
    const Case cases[] = {
        {false, false, 0xFF0000}, // the nearer scene hides a farther square
        {false, true, 0x0000FF},  // an overlay lies over it whatever its depth
        {true, true, 0x0000FF},   // the scene's held-back triangles go first
        {true, false, 0x00807F},  // without the switch they are blended over the square
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        EXPECT_TRUE(device->GetOverlayState());
        TestDraw::ScreenQuad(device, 10, 10, 40, 40, 0.2f, c.blendedScene ? 0x8000FF00 : 0xFFFF0000,
                             c.blendedScene ? &halfBlend : nullptr);
        if (c.overlay)
            device->SetOverlayState(false);
        EXPECT_EQ(device->GetOverlayState(), !c.overlay);
        TestDraw::ScreenQuad(device, 10, 10, 40, 40, 0.8f, 0xFF0000FF);
        device->SetOverlayState(true);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(20, 20), c.expected))
            << std::hex << frame.At(20, 20) << " blended " << c.blendedScene << " overlay " << c.overlay;
    }
}

TEST_F(GameDrawing, AlphaBlendSwitchOffDrawsBlendingMaterialsOpaque)
{
    qMaterial halfBlend;
    halfBlend.srcBlend = 5;
    halfBlend.dstBlend = 6;
    struct Case
    {
        bool blend;
        uint32_t expected; // half-transparent green over red
    };
    const Case cases[] = {{true, 0x7F8000}, {false, 0x00FF00}, {true, 0x7F8000}};
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        TestDraw::ScreenQuad(device, 10, 10, 40, 40, 0.9f, 0xFFFF0000);
        device->SetAlphaBlend(c.blend);
        TestDraw::ScreenQuad(device, 10, 10, 40, 40, 0.5f, 0x8000FF00, &halfBlend);
        device->SetAlphaBlend(true);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(20, 20), c.expected)) << std::hex << frame.At(20, 20) << " blend " << c.blend;
    }
}

TEST_F(GameDrawing, MeshRecordsDrawWhereTheCameraPutsThem)
{
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, -0.5f, 0, 1};
    device->SetWorldMatrix(translate);
    float corners[4][3];
    SquareCorners(corners, -2, -1, 1, 2, 10);
    struct Case
    {
        const char* what;
        int32_t type;
        std::vector<int> order; // corners in the order the record holds them
        std::vector<uint16_t> indices;
    };
    const Case cases[] = {
        {"indexed list", kTriangleList, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}},
        {"fan in order", kTriangleFan, {0, 1, 2, 3}, {}},
        {"list in order", kTriangleList, {0, 1, 2, 0, 2, 3}, {}},
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        MeshPrimitive record;
        record.Allocate(static_cast<int32_t>(c.order.size()), static_cast<int32_t>(c.indices.size()), c.type);
        for (size_t i = 0; i < c.order.size(); ++i)
        {
            std::memcpy(record.vertices[i].position, corners[c.order[i]], sizeof(float) * 3);
            record.vertices[i].diffuse = 0xFFFFFF00;
        }
        std::copy(c.indices.begin(), c.indices.end(), record.indices);
        device->DrawPrimitive(&record);
        record.Free();
        Frame frame = harness.Present();
        ExpectSquare(frame, -2, -1, 1, 2, 10, 0xFFFF00, c.what);
    }
}

TEST_F(GameDrawing, IndexedScreenQuadsCoverTheirPixels)
{
    // The game's 36-byte screen vertices, with indices as its fonts and particles give them.
    ScreenVertex v[4];
    const float corners[4][2] = {{10, 5}, {30, 5}, {30, 25}, {10, 25}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].z = 0.5f;
        v[i].color = 0xFF00FFFF;
        v[i].u2 = 7.0f; // a second pair that must not be read as anything else
        v[i].v2 = -7.0f;
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kTriangleList, v, 4, &format, indices, 6, nullptr);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.Count(0x00FFFF, 10, 5, 30, 25), 400);
    EXPECT_EQ(frame.Count(0x00FFFF), 400);
}

TEST_F(GameDrawing, VertexStreamsDrawFromSeparateArraysWithTheirStrides)
{
    float corners[4][3];
    SquareCorners(corners, -1, -1, 1, 1, 10);
    // Positions inside larger records, as an animation kit lays them out.
    struct Interleaved
    {
        float position[3];
        float spare[3];
    } interleaved[4];
    float tight[4][3];
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(interleaved[i].position, corners[i], sizeof(corners[i]));
        std::memcpy(tight[i], corners[i], sizeof(corners[i]));
    }
    ARGB colours[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    float normals[4][3] = {};
    uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    uint16_t beyond[6] = {0, 1, 2, 0, 2, 4};

    struct Case
    {
        const char* what;
        std::function<void(VertexStreams&, StreamPrimitive&)> change;
        uint32_t centre; // background when nothing may be drawn
    };
    const Case cases[] = {
        {"tight arrays without colours", [](VertexStreams&, StreamPrimitive&) {}, 0xFFFFFF},
        {"positions in larger records, with colours",
         [&](VertexStreams& s, StreamPrimitive&)
         {
             s.positions = interleaved[0].position;
             s.positionStride = sizeof(Interleaved);
             s.diffuse = colours;
         },
         0x00FF00},
        {"no indices: the vertices in order",
         [&](VertexStreams&, StreamPrimitive& p)
         {
             p.indices = nullptr;
             p.indexCount = 0;
             p.type = kTriangleFan;
         },
         0xFFFFFF},
        {"no positions", [](VertexStreams& s, StreamPrimitive&) { s.positions = nullptr; }, kBackground},
        {"an index past the streams", [&](VertexStreams&, StreamPrimitive& p) { p.indices = beyond; }, kBackground},
        {"a negative stride", [](VertexStreams& s, StreamPrimitive&) { s.normalStride = -12; }, kBackground},
        {"no stream record", [](VertexStreams&, StreamPrimitive& p) { p.vertices = nullptr; }, kBackground},
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        VertexStreams streams;
        streams.positions = tight[0];
        streams.normals = normals[0];
        StreamPrimitive primitive;
        primitive.vertices = &streams;
        primitive.vertexCount = 4;
        primitive.indices = quad;
        primitive.indexCount = 6;
        primitive.type = kTriangleList;
        c.change(streams, primitive);
        device->DrawStreams(&primitive);
        Frame frame = harness.Present();
        if (c.centre == kBackground)
            EXPECT_EQ(frame.Count(kBackground), 64 * 48) << c.what;
        else
            ExpectSquare(frame, -1, -1, 1, 1, 10, c.centre, c.what);
    }
    device->DrawStreams(nullptr);
}

TEST_F(GameDrawing, VertexStreamsCarryTextureCoordinates)
{
    // Quarters red, green (top), blue, white (bottom).
    qBitmap* texture = MakeTexture(
        [](int x, int y) { return y < 4 ? (x < 4 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 4 ? 0xFF0000FFu : 0xFFFFFFFFu); });
    qMaterial material;
    material.texture = texture;
    float corners[4][3];
    SquareCorners(corners, -2, -2, 2, 2, 10);
    // Texture coordinates beside a spare float, so their stride is 12.
    const float uv[4][3] = {{0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}};
    VertexStreams streams;
    streams.positions = corners[0];
    streams.uv0 = const_cast<float*>(uv[0]);
    streams.uv0Stride = 12;
    uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    StreamPrimitive primitive;
    primitive.vertices = &streams;
    primitive.vertexCount = 4;
    primitive.indices = quad;
    primitive.indexCount = 6;
    primitive.material = &material;
    device->DrawStreams(&primitive);
    Frame frame = harness.Present();

    float topLeft[4], bottomRight[4];
    Projected(-2, -2, 2, 2, 10, topLeft, bottomRight);
    const float quarterX = (bottomRight[0] - topLeft[0]) / 4, quarterY = (bottomRight[1] - topLeft[1]) / 4;
    auto at = [&](int qx, int qy)
    { return frame.At(static_cast<int>(topLeft[0] + quarterX * qx), static_cast<int>(topLeft[1] + quarterY * qy)); };
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_EQ(at(3, 1), 0x00FF00u);
    EXPECT_EQ(at(1, 3), 0x0000FFu);
    EXPECT_EQ(at(3, 3), 0xFFFFFFu);
    texture->Release();
}

TEST_F(GameDrawing, ResetStageLetsTheTextureGoBeforeTheNextDraw)
{
    // As the game frees its cursor pictures: unbind, reset the stage, then release.
    qBitmap* texture = MakeTexture([](int, int) { return 0xFFFF0000u; });
    device->SetTexture(texture, 0);
    TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.5f, 0xFFFFFFFF);
    Frame frame = harness.Present();
    EXPECT_EQ(frame.At(2, 2), 0xFF0000u) << "the stage's texture is drawn with";

    device->ResetStage(0, 0);
    texture->Release();
    device->BeginScene(1);
    TestDraw::ScreenQuad(device, 0, 0, 64, 48, 0.5f, 0xFFFFFFFF);
    frame = harness.Present();
    EXPECT_EQ(frame.Count(0xFFFFFF), 64 * 48);
}

TEST_F(GameDrawing, MaterialsEffectIndexRunsTheEnginesEffectAroundEveryRecordKind)
{
    // The engine registers uvscroll, uvswirl, texanim, alpharef, nomipmap: index 4 is alpharef,
    // whose parameter (the material's name) is the alpha-test reference.
    float corners[4][3];
    SquareCorners(corners, -1, -1, 1, 1, 10);
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    auto drawMesh = [&](qMaterial* material, ARGB colour)
    {
        MeshPrimitive record;
        record.Allocate(4, 6, kTriangleList);
        for (int i = 0; i < 4; ++i)
        {
            std::memcpy(record.vertices[i].position, corners[i], sizeof(corners[i]));
            record.vertices[i].diffuse = colour;
        }
        std::copy(quad, quad + 6, record.indices);
        record.material = material;
        device->DrawPrimitive(&record);
        record.Free();
    };
    auto drawScreen = [&](qMaterial* material, ARGB colour)
    { TestDraw::ScreenQuad(device, 27, 19, 37, 29, 0.5f, colour, material); };
    auto drawStreams = [&](qMaterial* material, ARGB colour)
    {
        const ARGB colours[4] = {colour, colour, colour, colour};
        VertexStreams streams;
        streams.positions = corners[0];
        streams.diffuse = const_cast<ARGB*>(colours);
        StreamPrimitive primitive;
        primitive.vertices = &streams;
        primitive.vertexCount = 4;
        primitive.indices = const_cast<uint16_t*>(quad);
        primitive.indexCount = 6;
        primitive.material = material;
        device->DrawStreams(&primitive);
    };
    struct Kind
    {
        const char* what;
        std::function<void(qMaterial*, ARGB)> draw;
    };
    const Kind kinds[] = {{"mesh record", drawMesh}, {"screen vertices", drawScreen}, {"vertex streams", drawStreams}};
    struct Case
    {
        int32_t effectIndex;
        uint8_t alpha;
        bool drawn;
    };
    const Case cases[] = {
        {4, 0x40, false}, // below the reference: tested away
        {4, 0xC0, true},  // above it
        {0, 0x40, true},  // no effect
        {9, 0x40, true},  // an index past the registrations chooses none
    };
    for (const Kind& kind : kinds)
        for (const Case& c : cases)
        {
            qMaterial material;
            std::snprintf(material.name, sizeof(material.name), "alpharef 128");
            material.effectIndex = c.effectIndex;
            device->SetAlphaRef(7);
            device->BeginScene(1);
            kind.draw(&material, (static_cast<ARGB>(c.alpha) << 24) | 0x00FF8000);
            Frame frame = harness.Present();
            EXPECT_EQ(frame.At(32, 24), c.drawn ? 0xFF8000u : kBackground)
                << kind.what << ", effect " << c.effectIndex << ", alpha " << int(c.alpha);
            EXPECT_EQ(device->GetAlphaRef(), 7) << kind.what << ": the effect restores the reference";
            EXPECT_EQ((material.flags & kMaterialAlphaTest) != 0, c.effectIndex == 4) << kind.what;
        }
}
