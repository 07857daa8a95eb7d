// What the driver's batching must not change: geometry drawn again and again (held back and
// drawn instanced) takes each draw's own transforms and lights, blended triangles of many
// draws keep their depth order wherever they overlap, triangles reaching past the view keep
// the pixels they have in it, back faces stay hidden in a draw in view or reaching past it,
// geometry changed between two draws shows each version, and geometry the driver keeps is
// made again on a new context.
#include "StateFixture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
class Batching : public StateTest
{
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        PixelSpace();
        device->BeginScene(1);
    }

    qLight* MakeSun(ARGB color)
    {
        qLight* light = nullptr;
        device->CreateLight(&light);
        light->type = kLightDirectional;
        light->color = color;
        light->direction[2] = 1; // away from the camera: full light on what faces it
        light->Commit();
        light->Enable(true);
        return light;
    }

    // The pixel at the middle of the square of the given size placed at (x, top row).
    static uint32_t Middle(const Frame& frame, int x, int row, int size)
    {
        return frame.At(x + size / 2, row + size / 2);
    }
};

uint8_t Channel(ARGB color, int shift)
{
    return static_cast<uint8_t>((color >> shift) & 0xFF);
}
} // namespace

TEST_F(Batching, RepeatedGeometryTakesEachDrawsWorldMatrixAndLights)
{
    constexpr int kSize = 8;
    ResidentSquare square(device, kSize, 0xFFFFFFFF);
    qLight* sun = MakeSun(0xFF000000);
    qLight* second = MakeSun(0xFF000000);
    second->Enable(false);
    qMaterial lit; // white, lit
    device->SetLighting(true);

    // Twelve draws of one square, each with its own place, ambient colour and sun colour;
    // the second half with a second light on, so records differ in their light count too.
    struct Case
    {
        int x, row;
        ARGB ambient, sun, second;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 12; ++i)
    {
        const ARGB ambient = 0xFF000000u | static_cast<ARGB>(10 * i) << 16 | static_cast<ARGB>(5 * i);
        const ARGB sunColor = 0xFF000000u | static_cast<ARGB>(200 - 15 * i) << 8 | static_cast<ARGB>(20 * i);
        const ARGB secondColor = i >= 6 ? 0xFF000000u | static_cast<ARGB>(40 + i) << 16 : 0;
        cases.push_back({2 + (i % 6) * 10, 4 + (i / 6) * 20, ambient, sunColor, secondColor});
    }
    for (const Case& c : cases)
    {
        device->SetAmbientColor(c.ambient);
        sun->color = c.sun;
        sun->Commit();
        second->color = c.second;
        second->Commit();
        second->Enable(c.second != 0);
        float world[16];
        Translation(world, static_cast<float>(c.x), static_cast<float>(kHeight - c.row - kSize), 0);
        square.Draw(device, world, &lit);
    }
    const Frame frame = harness.Present();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        uint32_t expected = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int sum = Channel(c.ambient, shift) + Channel(c.sun, shift) + Channel(c.second, shift);
            expected |= static_cast<uint32_t>(std::min(sum, 255)) << shift;
        }
        EXPECT_TRUE(NearColor(Middle(frame, c.x, c.row, kSize), expected, 1))
            << "draw " << i << ": " << std::hex << Middle(frame, c.x, c.row, kSize) << " for " << expected;
    }
    sun->Release();
    second->Release();
}

TEST_F(Batching, BlendedDrawsOfSeveralObjectsInterleaveByDepth)
{
    device->SetLighting(false);
    // Three objects, each drawn twice over the same pixels at two depths, half transparent:
    // red and green as kept geometry, blue through engine arrays with a texture (another
    // batch). What shows is every layer blended over the ones behind it, farthest first,
    // whatever object or batch each came from.
    ResidentSquare red(device, 16, 0x80FF0000);
    ResidentSquare green(device, 16, 0x8000FF00);
    qMaterial blend;
    blend.srcBlend = 5;
    blend.dstBlend = 6;
    qMaterial textured = blend;
    textured.texture = MakeTexture(1, 1, [](int, int) { return 0xFFFFFFFF; });
    struct Layer
    {
        char object;
        float z; // farther is larger
    };
    const Layer submitted[] = {{'r', 0.1f}, {'g', 0.3f}, {'b', 0.2f}, {'r', -0.3f}, {'g', -0.1f}, {'b', 0.0f}};
    for (const Layer& layer : submitted)
    {
        float world[16];
        Translation(world, 24, 16, layer.z);
        if (layer.object == 'r')
            red.Draw(device, world, &blend);
        else if (layer.object == 'g')
            green.Draw(device, world, &blend);
        else
        {
            const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            device->SetWorldMatrix(identity);
            PixelQuad(24, kHeight - 32, 40, kHeight - 16, layer.z, kTowardsCamera, 0x800000FF, &textured);
        }
    }
    const Frame frame = harness.Present();

    std::array<Layer, 6> sorted;
    std::copy(std::begin(submitted), std::end(submitted), sorted.begin());
    std::stable_sort(sorted.begin(), sorted.end(), [](const Layer& a, const Layer& b) { return a.z > b.z; });
    double colour[3] = {0, 0, 0};
    const double alpha = 128.0 / 255.0;
    for (const Layer& layer : sorted)
    {
        const double source[3] = {layer.object == 'r' ? 1.0 : 0.0, layer.object == 'g' ? 1.0 : 0.0,
                                  layer.object == 'b' ? 1.0 : 0.0};
        for (int k = 0; k < 3; ++k)
            colour[k] = source[k] * alpha + colour[k] * (1 - alpha);
    }
    const uint32_t expected = static_cast<uint32_t>(std::lround(colour[0] * 255)) << 16 |
                              static_cast<uint32_t>(std::lround(colour[1] * 255)) << 8 |
                              static_cast<uint32_t>(std::lround(colour[2] * 255));
    EXPECT_TRUE(NearColor(frame.At(32, kHeight - 24), expected, 3))
        << std::hex << frame.At(32, kHeight - 24) << " for " << expected;
}

TEST_F(Batching, BlendedLayersOfTwoBatchesKeepTheirOrderInEachPlaceTheyOverlap)
{
    device->SetLighting(false);
    // Four places side by side, each with its own stack of half-transparent layers from two
    // batches (red kept geometry, blue engine arrays with a texture), submitted mixed
    // across the places and out of depth order. Places that share no pixel may be drawn in
    // any order; within a place the layers blend farthest first.
    constexpr int kSize = 12;
    ResidentSquare red(device, kSize, 0x80FF0000);
    qMaterial blend;
    blend.srcBlend = 5;
    blend.dstBlend = 6;
    qMaterial textured = blend;
    textured.texture = MakeTexture(1, 1, [](int, int) { return 0xFFFFFFFF; });
    struct Layer
    {
        int place;
        char object;
        float z; // farther is larger
    };
    // Layers of a third kind (n) blend zero of themselves with all of what is there and write
    // no depth: they change nothing wherever they go.
    qMaterial inert;
    inert.srcBlend = 1;
    inert.dstBlend = 2;
    const Layer submitted[] = {{1, 'n', 0.15f}, {2, 'b', 0.1f},  {0, 'r', 0.1f},  {3, 'r', 0.0f}, {1, 'b', 0.1f},
                               {0, 'b', 0.2f},  {2, 'n', 0.25f}, {2, 'r', 0.2f},  {1, 'r', 0.2f}, {3, 'b', 0.3f},
                               {0, 'r', 0.3f},  {2, 'r', 0.3f},  {3, 'b', -0.2f}, {1, 'b', 0.3f}, {3, 'b', 0.2f}};
    for (const Layer& layer : submitted)
    {
        const int x = 4 + 15 * layer.place;
        if (layer.object == 'r')
        {
            float world[16];
            Translation(world, static_cast<float>(x), 16, layer.z);
            red.Draw(device, world, &blend);
        }
        else
        {
            const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            device->SetWorldMatrix(identity);
            const bool changesNothing = layer.object == 'n';
            device->SetDepthWrite(!changesNothing);
            PixelQuad(static_cast<float>(x), kHeight - 16 - kSize, static_cast<float>(x + kSize), kHeight - 16, layer.z,
                      kTowardsCamera, changesNothing ? 0xFFFFFFFF : 0x800000FF, changesNothing ? &inert : &textured);
            device->SetDepthWrite(true);
        }
    }
    const Frame frame = harness.Present();
    // Farthest first: red, blue, red; blue, red, blue; red, red, blue; blue, blue, red, blue.
    const uint32_t expected[4] = {0xA00040, 0x4000A0, 0x5F0080, 0x4000B0};
    for (int place = 0; place < 4; ++place)
    {
        const uint32_t shown = frame.At(4 + 15 * place + kSize / 2, kHeight - 16 - kSize / 2);
        EXPECT_TRUE(NearColor(shown, expected[place], 3)) << place << ": " << std::hex << shown;
    }
}

TEST_F(Batching, TrianglesReachingPastTheViewKeepTheirPixelsInIt)
{
    device->SetLighting(false);
    struct Case
    {
        int viewport[4]; // x, row, width, height
        float x0, row0, x1, row1, z;
        int covered; // pixels of the quad's colour
        int x, row;  // a pixel the quad covers (-1: none)
    };
    const Case cases[] = {
        {{0, 0, kWidth, kHeight}, -100, -100, 32, 24, 0.0f, 32 * 24, 0, 0},
        {{0, 0, kWidth, kHeight}, 40, 30, 200, 300, 0.0f, 24 * 18, 63, 47},
        {{0, 0, kWidth, kHeight}, 70, 10, 90, 20, 0.0f, 0, -1, -1},      // right of the view
        {{0, 0, kWidth, kHeight}, 10, 10, 20, 20, 0.6f, 0, -1, -1},      // beyond the far plane
        {{0, 0, kWidth, kHeight}, 10, 10, 20, 20, -0.6f, 0, -1, -1},     // nearer than the near plane
        {{8, 6, 16, 12}, -1000, -1000, 1000, 1000, 0.0f, 16 * 12, 8, 6}, // only the viewport
    };
    for (const Case& c : cases)
    {
#if defined(TESK_DRIVER_1_281)
        device->SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
#else
        if (c.viewport[2] != kWidth)
            continue; // this interface draws on the whole screen
#endif
        PixelSpace();
        device->BeginScene(1);
        PixelQuad(c.x0, c.row0, c.x1, c.row1, c.z, kTowardsCamera, 0xFF00FF00, nullptr);
        const Frame frame = harness.Present();
        EXPECT_EQ(frame.Count(0x00FF00), c.covered) << c.x0 << "," << c.row0 << " z " << c.z;
        if (c.x >= 0)
        {
            EXPECT_EQ(frame.At(c.x, c.row), 0x00FF00u) << c.x0 << "," << c.row0;
        }
    }
}

TEST_F(Batching, BackFacesOfOneDrawStayHiddenWhetherItLiesInViewOrReachesPastIt)
{
    device->SetLighting(false);
    // One draw of two quads side by side: the front one wound clockwise on the screen, the
    // back one counter-clockwise. Lying wholly in view, or with both reaching past the view,
    // the back one shows only on a two-sided material.
    struct Case
    {
        float row0, row1; // the rows both quads span
        float reach;      // how far the back quad reaches past the right edge
        bool twoSided;
        int front, back; // pixels of each colour
    };
    const Case cases[] = {
        {8, 24, -8, false, 16 * 16, 0},
        {8, 24, -8, true, 16 * 16, 24 * 16},
        {-200, 24, 500, false, 16 * 24, 0},
        {-200, 24, 500, true, 16 * 24, 32 * 24},
    };
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        const float x1 = kWidth + c.reach;
        const float corners[8][2] = {{8, c.row0},  {24, c.row0}, {24, c.row1}, {8, c.row1},
                                     {32, c.row0}, {x1, c.row0}, {x1, c.row1}, {32, c.row1}};
        MeshVertex v[8];
        for (int i = 0; i < 8; ++i)
        {
            v[i].position[0] = corners[i][0];
            v[i].position[1] = kHeight - corners[i][1];
            std::copy(std::begin(kTowardsCamera), std::end(kTowardsCamera), v[i].normal);
            v[i].diffuse = i < 4 ? 0xFF00FF00 : 0xFFFF00FF;
        }
        const uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6};
        static constexpr VertexFormat format = MeshVertexFormat();
        qMaterial material;
        material.lighting = 0;
        material.flags = c.twoSided ? kMaterialTwoSided : 0;
        device->DrawIndexed(kTriangleList, v, 8, &format, indices, 12, &material);
        const Frame frame = harness.Present();
        EXPECT_EQ(frame.Count(0x00FF00), c.front) << c.row0 << " reach " << c.reach << " two-sided " << c.twoSided;
        EXPECT_EQ(frame.Count(0xFF00FF), c.back) << c.row0 << " reach " << c.reach << " two-sided " << c.twoSided;
    }
}

TEST_F(Batching, GeometryChangedBetweenTwoDrawsShowsEachVersion)
{
    device->SetLighting(false);
    ResidentSquare square(device, 8, 0xFFFF0000);
    float left[16], right[16];
    Translation(left, 8, 20, 0);
    Translation(right, 40, 20, 0);
    // The first draw may still be held back when the colour changes.
    square.Draw(device, left, nullptr);
    square.SetColor(0xFF00FF00);
    square.Draw(device, right, nullptr);
    const Frame frame = harness.Present();
    EXPECT_EQ(frame.At(12, kHeight - 24), 0xFF0000u);
    EXPECT_EQ(frame.At(44, kHeight - 24), 0x00FF00u);
}

TEST_F(Batching, KeptGeometryIsMadeAgainOnANewContext)
{
    device->SetLighting(false);
    ResidentSquare square(device, 16, 0xFF0000FF);
    float world[16];
    Translation(world, 8, 8, 0);
    square.Draw(device, world, nullptr);
    EXPECT_EQ(harness.Present().At(16, kHeight - 16), 0x0000FFu);

    // A new context: whatever the driver kept went with the old one.
    device->Shutdown();
    ASSERT_GE(device->Init(harness.Window().GetHandle(), -1), 0) << device->GetErrorString();
    device->SetBackgroundColor(0xFF000000);
    device->SetLighting(false);
    PixelSpace();
    device->BeginScene(1);
    square.Draw(device, world, nullptr);
    const Frame frame = harness.Present();
    EXPECT_EQ(frame.At(16, kHeight - 16), 0x0000FFu);
    EXPECT_EQ(frame.Count(0x0000FF), 16 * 16);
}
