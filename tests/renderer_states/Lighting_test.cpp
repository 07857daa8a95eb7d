// Lights, ambient colour, the lighting switch and the material's lighting mode.
#include "StateFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
class Lighting : public StateTest
{
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        PixelSpace();
        device->BeginScene(1);
    }

    qLight* MakeLight(int32_t type, ARGB color, float x, float y, float z, float range = 0)
    {
        qLight* light = nullptr;
        device->CreateLight(&light);
        EXPECT_NE(light, nullptr);
        EXPECT_EQ(light->GetErrorString(), nullptr);
        light->type = type;
        light->color = color;
        float* target = type == kLightDirectional ? light->direction : light->position;
        target[0] = x;
        target[1] = y;
        target[2] = z;
        light->range = range;
        light->Commit();
        light->Enable(true);
        return light;
    }

    // A facing grid of 1-pixel cells over the whole window at depth 0, so lighting computed
    // at the vertices shows how it varies across the surface.
    void FacingGrid()
    {
        std::vector<MeshVertex> vertices;
        for (int row = 0; row <= kHeight; ++row)
            for (int x = 0; x <= kWidth; ++x)
            {
                MeshVertex v;
                v.position[0] = static_cast<float>(x);
                v.position[1] = static_cast<float>(kHeight - row);
                v.normal[2] = -1;
                v.diffuse = 0xFFFFFFFF;
                vertices.push_back(v);
            }
        std::vector<uint16_t> indices;
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x)
            {
                const uint16_t a = static_cast<uint16_t>(row * (kWidth + 1) + x);
                const uint16_t b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + kWidth + 2),
                               d = static_cast<uint16_t>(a + kWidth + 1);
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
        static constexpr VertexFormat format = MeshVertexFormat();
        qMaterial material;
        device->DrawIndexed(kTriangleList, vertices.data(), static_cast<int32_t>(vertices.size()), &format,
                            indices.data(), static_cast<int32_t>(indices.size()), &material);
    }
};

int Red(uint32_t rgb)
{
    return static_cast<int>((rgb >> 16) & 0xFF);
}
} // namespace

TEST_F(Lighting, DirectionalLightBrightensWhatFacesItByTheAngle)
{
    device->SetAmbientColor(0xFF202020);
    qLight* sun = MakeLight(kLightDirectional, 0xFFFFFFFF, 0, 0, 2); // travels away from the camera
    const float turned60[3] = {0, std::sin(1.0471976f), -0.5f};
    const float away[3] = {0, 0, 1};
    qMaterial material;
    material.flags = kMaterialTwoSided;
    PixelQuad(0, 0, 20, 48, 0, kTowardsCamera, 0xFFFFFFFF, &material);
    PixelQuad(22, 0, 42, 48, 0, turned60, 0xFFFFFFFF, &material);
    PixelQuad(44, 0, 64, 48, 0, away, 0xFFFFFFFF, &material);
    Frame frame = harness.Present();
    EXPECT_TRUE(NearColor(frame.At(10, 24), 0xFFFFFF)) << std::hex << frame.At(10, 24);
    // cos 60 = 0.5 of the light on top of the ambient 0x20.
    EXPECT_TRUE(NearColor(frame.At(32, 24), 0x9F9F9F, 3)) << std::hex << frame.At(32, 24);
    EXPECT_TRUE(NearColor(frame.At(54, 24), 0x202020)) << std::hex << frame.At(54, 24);
    sun->Release();
}

TEST_F(Lighting, SwitchesModesAndLightStatesDecideTheColour)
{
    struct Case
    {
        const char* what;
        bool deviceLighting;
        int32_t materialLighting;
        ARGB materialColor;
        // What happens to a committed, switched-on light 0xFF808080 before the draw.
        enum Change
        {
            kNone,
            kUncommittedChange,
            kDisabled,
            kReleased,
            kNoLight
        } change;
        uint32_t expect;
    };
    // Lit: the material colour under the ambient 0x202020, plus the vertex colour under the light.
    const ARGB vertexColor = 0xFFFF8040;
    const Case cases[] = {
        {"lit", true, 2, 0xFFFFFFFF, Case::kNone, 0xA06040},
        {"material colour scales the ambient part", true, 2, 0xFF808080, Case::kNone, 0x905030},
        {"fields take effect only on Commit", true, 2, 0xFFFFFFFF, Case::kUncommittedChange, 0xA06040},
        {"a switched-off light is dark", true, 2, 0xFFFFFFFF, Case::kDisabled, 0x202020},
        {"a released light is gone", true, 2, 0xFFFFFFFF, Case::kReleased, 0x202020},
        {"ambient alone", true, 2, 0xFF808080, Case::kNoLight, 0x101010},
        {"lighting switched off: vertex colours", false, 2, 0xFFFFFFFF, Case::kNone, 0xFF8040},
        {"unlit material: vertex colours", true, 0, 0xFFFFFFFF, Case::kNone, 0xFF8040},
    };
    device->SetAmbientColor(0xFF202020);
    ARGB ambient = 0;
    device->GetAmbientColor(&ambient);
    EXPECT_EQ(ambient, 0xFF202020u);
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        device->SetLighting(c.deviceLighting);
        qLight* light = c.change == Case::kNoLight ? nullptr : MakeLight(kLightDirectional, 0xFF808080, 0, 0, 1);
        if (c.change == Case::kUncommittedChange)
            light->color = 0xFF000000;
        if (c.change == Case::kDisabled)
            light->Enable(false);
        if (c.change == Case::kReleased)
        {
            light->Release();
            light = nullptr;
        }
        qMaterial material;
        material.lighting = c.materialLighting;
        material.color = c.materialColor;
        PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, vertexColor, &material);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(32, 24), c.expect)) << c.what << ": " << std::hex << frame.At(32, 24);
        if (light)
            light->Release();
    }
}

TEST_F(Lighting, PointLightFadesWithDistanceAndStopsAtItsRange)
{
    device->SetAmbientColor(0xFF000000);
    // 8 pixels in front of the window's centre, reaching 16.
    qLight* lamp = MakeLight(kLightPoint, 0xFFFFFFFF, 32, 24, -8, 16);
    FacingGrid();
    Frame frame = harness.Present();
    // At the foot: half the range away, straight on.
    EXPECT_NEAR(Red(frame.At(32, 24)), 128, 6);
    int last = 256;
    for (int x = 32; x < 44; x += 3)
    {
        EXPECT_LT(Red(frame.At(x, 24)), last) << x;
        last = Red(frame.At(x, 24));
    }
    EXPECT_GT(Red(frame.At(43, 24)), 0);
    // sqrt(14^2 + 8^2) > 16: out of reach from there on, also between the grid's vertices.
    for (int x = 47; x < kWidth; ++x)
        EXPECT_EQ(frame.At(x, 24), 0u) << x;
    EXPECT_EQ(frame.At(32, 3), 0u);
    lamp->Release();
}

TEST_F(Lighting, AtMostMaxLightsLightADrawAtOnce)
{
    ASSERT_GE(device->GetMaxLights(), 1);
    device->SetAmbientColor(0xFF000000);
    std::vector<qLight*> dim;
    for (int i = 0; i < device->GetMaxLights(); ++i)
        dim.push_back(MakeLight(kLightDirectional, 0xFF000010, 0, 0, 1));
    qLight* red = MakeLight(kLightDirectional, 0xFFFF0000, 0, 0, 1);
    qMaterial material;
    PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFFFFFFFF, &material);
    Frame full = harness.Present();
    EXPECT_EQ(Red(full.At(32, 24)), 0) << "the light switched on last is one too many";

    // One of the first goes: the waiting light takes its place.
    dim.back()->Release();
    dim.pop_back();
    device->BeginScene(1);
    PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFFFFFFFF, &material);
    Frame freed = harness.Present();
    EXPECT_GT(Red(freed.At(32, 24)), 250);
    for (qLight* light : dim)
        light->Release();
    red->Release();
}

TEST_F(Lighting, LightsWithoutDirectionOrReachLightNothing)
{
    struct Case
    {
        const char* what;
        int32_t type;
        float x, y, z; // direction or position
        float range;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"directional without a direction", kLightDirectional, 0, 0, 0, 0},
        {"directional towards nowhere", kLightDirectional, nan, 0, 1, 0},
        {"point without range", kLightPoint, 32, 24, -8, 0},
        {"point with negative range", kLightPoint, 32, 24, -8, -5},
        {"point with a range that is not a number", kLightPoint, 32, 24, -8, nan},
        {"point placed nowhere", kLightPoint, nan, 24, -8, 100},
    };
    device->SetAmbientColor(0xFF101010);
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        qLight* light = MakeLight(c.type, 0xFFFFFFFF, c.x, c.y, c.z, c.range);
        qMaterial material;
        PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFFFFFFFF, &material);
        Frame frame = harness.Present();
        EXPECT_EQ(frame.At(32, 24), 0x101010u) << c.what;
        light->Release();
    }
}

TEST_F(Lighting, ACommittedLightLightsUntilSwitchedOff)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> steps; // "commit", "on", "off", in order
        uint32_t expect;
    };
    // Lit by the light 0xFF808080: the vertex colour 0xFF8040 under it over the ambient 0x202020.
    const Case cases[] = {
        {"committed, never switched", {"commit"}, 0xA06040},
        {"never committed, never switched", {}, 0x202020},
        {"switched off after its commit", {"commit", "off"}, 0x202020},
        {"committed again after being switched off", {"commit", "off", "commit"}, 0x202020},
        {"switched off before its commit", {"off", "commit"}, 0x202020},
        {"switched off, then on", {"commit", "off", "on"}, 0xA06040},
    };
    device->SetAmbientColor(0xFF202020);
    for (const Case& c : cases)
    {
        device->BeginScene(1);
        qLight* light = nullptr;
        device->CreateLight(&light);
        light->type = kLightDirectional;
        light->color = 0xFF808080;
        light->direction[2] = 1;
        for (const char* step : c.steps)
        {
            if (std::string(step) == "commit")
                light->Commit();
            else
                light->Enable(std::string(step) == "on");
        }
        qMaterial material;
        PixelQuad(8, 8, 56, 40, 0, kTowardsCamera, 0xFFFF8040, &material);
        Frame frame = harness.Present();
        EXPECT_TRUE(NearColor(frame.At(32, 24), c.expect)) << c.what << ": " << std::hex << frame.At(32, 24);
        light->Release();
    }
}

TEST_F(Lighting, PastMaxLightsDirectionalLightsComeFirstThenTheNearestPointLights)
{
    ASSERT_EQ(device->GetMaxLights(), 8) << "the scene below is laid out for eight";
    device->SetAmbientColor(0xFF000000);
    // Every lamp stands over the window's middle along the surface's normal, at a height,
    // and lights that pixel straight on; the identity view's eye is the world's origin, at
    // the window's corner, so the higher a lamp the farther it is from the eye.
    const auto lamp = [&](ARGB color, float height)
    {
        qLight* light = nullptr;
        device->CreateLight(&light);
        light->type = kLightPoint;
        light->color = color;
        light->position[0] = 32;
        light->position[1] = 24;
        light->position[2] = -height;
        light->range = 1000;
        light->Commit();
        return light;
    };
    // The farthest is committed first: the choice goes by distance, not by order.
    std::vector<qLight*> lights{lamp(0xFF0000FF, 60)};
    for (int i = 0; i < 8; ++i)
        lights.push_back(lamp(0xFF100000, 10.0f + static_cast<float>(i)));
    // Red of the lamps at the heights [from, to]: 16 each, faded over the height by the range.
    const auto reds = [](int from, int to)
    {
        double sum = 0;
        for (int height = from; height <= to; ++height)
            sum += 16.0 * (1.0 - height / 1000.0);
        return sum;
    };
    FacingGrid();
    const uint32_t points = harness.Present().At(32, 24);
    EXPECT_NEAR(Red(points), reds(10, 17), 3) << std::hex << points;
    EXPECT_EQ(points & 0xFF, 0u) << "the farthest lamp lit the surface";

    // A directional light goes before them: the farthest red lamp makes room.
    qLight* sun = MakeLight(kLightDirectional, 0xFF004000, 0, 0, 1);
    device->BeginScene(1);
    FacingGrid();
    const uint32_t withSun = harness.Present().At(32, 24);
    EXPECT_NEAR(Red(withSun), reds(10, 16), 3) << std::hex << withSun;
    EXPECT_NEAR(static_cast<int>((withSun >> 8) & 0xFF), 0x40, 2) << std::hex << withSun;
    EXPECT_EQ(withSun & 0xFF, 0u);
    EXPECT_EQ(device->GetMaxLights(), 8);
    sun->Release();

    // The eye moved to the blue lamp (the projection takes the move back, so the picture
    // stays where it was): the blue lamp lights, and the lowest red lamp, now the farthest,
    // does not.
    const float eye[3] = {32, 24, -60};
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eye[0], -eye[1], -eye[2], 1};
    const float project[16] = {
        2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0, 2 * eye[0] / kWidth - 1, 2 * eye[1] / kHeight - 1,
        eye[2] + 0.5f, 1};
    device->SetViewMatrix(view);
    device->SetProjectionMatrix(project);
    device->BeginScene(1);
    FacingGrid();
    const uint32_t fromBlue = harness.Present().At(32, 24);
    EXPECT_NEAR(static_cast<int>(fromBlue & 0xFF), 255 * (1 - 60 / 1000.0), 3) << std::hex << fromBlue;
    EXPECT_NEAR(Red(fromBlue), reds(11, 17), 3) << std::hex << fromBlue;
    for (qLight* light : lights)
        light->Release();
}
