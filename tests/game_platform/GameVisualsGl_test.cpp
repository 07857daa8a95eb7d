// The game's visuals on the test display: the demo area drawn by the game's GL driver,
// seen from above the hunter's start, with the time-of-day blend, a blob shadow and a morph.
#include "DemoDataFixture.h"
#include "GameDemoArea.h"

#include "core/Matrix4.h"
#include "game/platform/BlobShadow.h"
#include "game/platform/qMorph.h"
#include "renderer/DriverHarness.h"
#include "tools/morph/MorphShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
//! Mean of red, green and blue over the whole frame.
float Brightness(const Frame& frame)
{
    double sum = 0;
    for (uint32_t pixel : frame.pixels)
        sum += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return static_cast<float>(sum / (3.0 * static_cast<double>(frame.pixels.size())));
}

uint32_t Luma(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
}

class GameVisualsGl : public DemoDataTest
{
public:
    static void TearDownTestSuite()
    {
        area.reset();
        harness.reset();
        DemoDataTest::TearDownTestSuite();
    }

protected:
    static constexpr float kEyeHeight = 30.0f;

    //! The driver and the area start once for the test program; each test sets its view.
    void SetUp() override
    {
        DemoDataTest::SetUp();
        if (harness == nullptr)
        {
            harness = std::make_unique<DriverHarness>(160, 120);
            ASSERT_TRUE(harness->Start()) << harness->Error();
            area = std::make_unique<GameDemoArea>();
            ASSERT_TRUE(area->Load(Root(), harness->Device())) << area->Error();
        }
        ASSERT_NE(area, nullptr);
        device = harness->Device();
        // Straight down onto the hunter's start, by day.
        const float* start = area->Area().start;
        ground = Vector3(start[0], 0, start[2]);
        ground.y = area->Terrain().GetHeightAt(ground);
        qCamera& camera = area->Camera();
        const float rows[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                camera.orientation.at(r, c) = rows[r][c];
        camera.position = ground + Vector3(0, kEyeHeight, 0);
        area->Terrain().SetTimeOfDay(kSectionDay);
    }

    //! A frame as the hunt draws one: the visible set with the sky and the ground, the
    //! objects and the rest of the terrain, then what the test adds.
    Frame Draw(const std::function<void()>& more = {})
    {
        qTerrain& terrain = area->Terrain();
        area->Camera().Update(0.0f);
        device->BeginScene(1);
        terrain.BuildVisibleSet();
        terrain.RenderObjects();
        terrain.RenderTerrain();
        if (more)
            more();
        device->FlushScene();
        return harness->Present();
    }

    //! Where the world point lands in the window.
    std::pair<float, float> OnScreen(const Vector3& point)
    {
        const Matrix4 identity;
        device->SetWorldMatrix(identity.m);
        const float at[3] = {point.x, point.y, point.z};
        float out[4];
        device->ProjectPoint(out, at);
        return {out[0], out[1]};
    }

    static std::unique_ptr<DriverHarness> harness;
    static std::unique_ptr<GameDemoArea> area;
    qDevice* device = nullptr;
    Vector3 ground;
};

std::unique_ptr<DriverHarness> GameVisualsGl::harness;
std::unique_ptr<GameDemoArea> GameVisualsGl::area;
} // namespace

TEST_F(GameVisualsGl, HalfwayFromDayToNightTheGroundLiesBetweenTheTwo)
{
    Draw();
    const float day = Brightness(Draw());
    area->Terrain().SetTimeOfDay(kSectionNight);
    const float night = Brightness(Draw());
    area->Terrain().BlendTimeOfDay(0.5f, kSectionDay, kSectionNight);
    const float halfway = Brightness(Draw());
    EXPECT_GT(day, night + 20.0f);
    EXPECT_GT(halfway, night + 5.0f) << day << " by day, " << halfway << " halfway, " << night << " by night";
    EXPECT_LT(halfway, day - 5.0f) << day << " by day, " << halfway << " halfway, " << night << " by night";
}

TEST_F(GameVisualsGl, ABlobShadowDarkensTheGroundUnderItsSquareAndNothingElse)
{
    ASSERT_TRUE(std::filesystem::is_regular_file(Root() / BlobShadow::kPicture));
    BlobShadow shadow(device);
    ASSERT_NE(shadow.mesh, nullptr) << "the data set's shadow picture did not load";
    // Flat on the ground, above every bump of it within its square.
    constexpr float kSide = 8.0f;
    float top = ground.y;
    for (float dx = -kSide / 2; dx <= kSide / 2; dx += 1.0f)
        for (float dz = -kSide / 2; dz <= kSide / 2; dz += 1.0f)
            top = std::max(top, area->Terrain().GetHeightAt(ground + Vector3(dx, 0, dz)));
    shadow.position = Vector3(ground.x, top + 0.06f, ground.z);
    shadow.scale = Vector3(kSide, 1, kSide);
    shadow.Update(0.0f);

    Draw();
    const Frame bare = Draw();
    bool drawn = false;
    const Frame shaded = Draw(
        [&]
        {
            // As a creature frames its shadow's draw.
            device->SetDepthWrite(false);
            device->SetLighting(false);
            device->SetAlphaBlend(false);
            drawn = shadow.Render(device);
            device->SetAlphaBlend(true);
            device->SetLighting(true);
            device->SetDepthWrite(true);
        });
    ASSERT_TRUE(drawn);

    const auto [left, top2d] = OnScreen(shadow.position + Vector3(-kSide / 2, 0, kSide / 2));
    const auto [right, bottom] = OnScreen(shadow.position + Vector3(kSide / 2, 0, -kSide / 2));
    ASSERT_LT(left, right);
    ASSERT_LT(top2d, bottom);
    int changedOutside = 0, darkerInside = 0, inside = 0;
    for (int y = 0; y < bare.height; ++y)
        for (int x = 0; x < bare.width; ++x)
        {
            const bool in = x >= left - 1 && x <= right + 1 && y >= top2d - 1 && y <= bottom + 1;
            if (!in)
            {
                changedOutside += bare.At(x, y) != shaded.At(x, y);
                continue;
            }
            // The middle of the square, where the disc is darkest.
            if (x > left + (right - left) / 3 && x < right - (right - left) / 3 && y > top2d + (bottom - top2d) / 3 &&
                y < bottom - (bottom - top2d) / 3)
            {
                ++inside;
                darkerInside += Luma(shaded.At(x, y)) < Luma(bare.At(x, y));
            }
        }
    EXPECT_EQ(changedOutside, 0);
    ASSERT_GT(inside, 20);
    EXPECT_EQ(darkerInside, inside);
    const auto [centreX, centreY] = OnScreen(shadow.position);
    const int cx = static_cast<int>(centreX), cy = static_cast<int>(centreY);
    EXPECT_LT(Luma(shaded.At(cx, cy)) * 2, Luma(bare.At(cx, cy))) << "the centre is less than half as bright";
}

TEST_F(GameVisualsGl, AMorphShowsAnotherPoseLater)
{
    ASSERT_TRUE(WavingFlag(8).File().Save((Root() / "flagtest.qmf").string()));
    qMorph flag;
    flag.Load(device, "flagtest.qmf", 1.0f);
    // Lying flat above the ground, its up axis turned along the world's z.
    const float rows[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            flag.orientation.at(r, c) = rows[r][c];
    flag.position = ground + Vector3(-5, 5, -3);
    flag.scale = Vector3(10, 10, 10);
    flag.Update(0.0f);
    flag.PlayAnimation(0, false, 0);

    const auto drawFlag = [&]
    {
        device->SetLighting(false);
        EXPECT_TRUE(flag.Render(device));
        device->SetLighting(true);
    };
    flag.Animate(0.0f);
    Draw(drawFlag);
    const Frame first = Draw(drawFlag);
    // Half a wave later.
    for (int k = 0; k < 8; ++k)
        flag.Animate(0.125f);
    flag.Animate(0.0f);
    const Frame later = Draw(drawFlag);
    int changed = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i)
        changed += !NearColor(first.pixels[i], later.pixels[i], 8);
    EXPECT_GT(changed, 100);
    EXPECT_EQ(flag.keyIndex, 4);
}
