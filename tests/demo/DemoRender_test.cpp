#include "DemoSceneFixture.h"

#include "props/LightProps.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"

#include <array>

namespace
{
//! Share of the pixels in rows [top, bottom) that differ between the two frames by more
//! than a little in some channel.
float ChangedShare(const Frame& a, const Frame& b, int top, int bottom)
{
    int changed = 0, total = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x, ++total)
            changed += !NearColor(a.At(x, y), b.At(x, y), 8);
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
}

//! Mean of red, green and blue over the rows [top, bottom).
std::array<float, 3> MeanColour(const Frame& frame, int top, int bottom)
{
    std::array<float, 3> sum{};
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < frame.width; ++x, ++count)
            for (int c = 0; c < 3; ++c)
                sum[static_cast<size_t>(c)] += static_cast<float>((frame.At(x, y) >> (16 - 8 * c)) & 0xFF);
    for (float& channel : sum)
        channel /= static_cast<float>(count);
    return sum;
}

//! Mean of red, green and blue over the rows [top, bottom), or over the whole frame.
float Brightness(const Frame& frame, int top = 0, int bottom = -1)
{
    const auto mean = MeanColour(frame, top, bottom < 0 ? frame.height : bottom);
    return (mean[0] + mean[1] + mean[2]) / 3.0f;
}

//! Mean of red, green and blue of one 0x00RRGGBB pixel.
float Brightness(uint32_t rgb)
{
    return static_cast<float>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3.0f;
}
} // namespace

TEST_F(DemoSceneTest, EachTimeOfDayShowsSkyAboveTheHorizonAndTerrainBelow)
{
    // From the home view looking a little up over the lake: the top tenth of the picture
    // lies well above the horizon, where the sky's picture is opaque, and the bottom sixth on
    // the shore in front. Each band is told by what changes when the sky or the terrain is
    // left out.
    DemoViewpoint home = DemoViewpoints(DemoTerrain())[0];
    home.pitch = -0.1f;
    qTerrain& terrain = *scene.Terrain();
    const int height = scene.Harness().Window().GetHeight();
    const int skyBand = height / 10;
    const int groundBand = height / 6;
    std::array<float, kAreaSectionCount> brightness{};
    for (int section = 0; section < kAreaSectionCount; ++section)
    {
        SCOPED_TRACE("section " + std::to_string(section));
        terrain.SetTimeOfDay(section);
        scene.SetView(home);
        scene.Render(0.02f);
        const Frame full = scene.Render(0.02f);
        brightness[static_cast<size_t>(section)] = Brightness(full);

        terrain.hideSky = 1;
        const Frame noSky = scene.Render(0.02f);
        terrain.hideSky = 0;
        terrain.drawTerrain = 0;
        const Frame noGround = scene.Render(0.02f);
        terrain.drawTerrain = 1;

        EXPECT_GT(ChangedShare(full, noSky, 0, skyBand), 0.75f) << "no sky above the horizon";
        EXPECT_LT(ChangedShare(full, noSky, height - groundBand, height), 0.1f) << "sky drawn over the ground";
        EXPECT_GT(ChangedShare(full, noGround, height - groundBand, height), 0.9f) << "no terrain below the horizon";
    }
    // Day is brighter than night, by far, in fair weather and foul.
    EXPECT_GT(brightness[kSectionDay], 2.0f * brightness[kSectionNight])
        << brightness[kSectionDay] << " by day, " << brightness[kSectionNight] << " by night";
    EXPECT_GT(brightness[kSectionDayWeather], 2.0f * brightness[kSectionNightWeather])
        << brightness[kSectionDayWeather] << " by day, " << brightness[kSectionNightWeather] << " by night";
}

TEST_F(DemoSceneTest, WaterCoversTheLake)
{
    // Straight down onto the middle of the lake by day: the water's blue fills the middle of
    // the picture, and goes when the water is hidden.
    const DemoViewpoint lake = DemoViewpoints(DemoTerrain())[4];
    qTerrain& terrain = *scene.Terrain();
    terrain.SetTimeOfDay(kSectionDay);
    scene.SetView(lake);
    scene.Render(0.02f);
    const Frame water = scene.Render(0.02f);
    terrain.drawWater = 0;
    const Frame dry = scene.Render(0.02f);
    terrain.drawWater = 1;

    const int height = water.height;
    const auto mean = MeanColour(water, height * 2 / 5, height * 3 / 5);
    EXPECT_GT(mean[2], mean[0]) << "the lake's middle is not blue";
    EXPECT_GT(ChangedShare(water, dry, height * 2 / 5, height * 3 / 5), 0.8f);
}

TEST_F(DemoSceneTest, FramesAddNothingToTheLog)
{
    const std::string afterLoad = scene.LogText();
    for (const DemoViewpoint& view : DemoViewpoints(DemoTerrain()))
    {
        scene.SetView(view);
        scene.Render(0.02f);
        scene.Render(0.02f);
    }
    const std::string log = scene.LogText();
    ASSERT_GE(log.size(), afterLoad.size());
    EXPECT_EQ(log.substr(afterLoad.size()), "");
}

TEST_F(DemoSceneTest, TheLanternsDynamicLightBrightensTheDockAtNight)
{
    qTerrain& terrain = *scene.Terrain();
    terrain.SetTimeOfDay(kSectionNight);
    // The water and the sky move from frame to frame; without them the frames differ by the
    // lantern's light alone.
    terrain.drawWater = 0;
    terrain.hideSky = 1;
    qTerrainObject* lantern = scene.FindObject("Lantern");
    ASSERT_NE(lantern, nullptr);
    auto* light = static_cast<DynLightProp*>(lantern->FindPropByCreator(&DynLightProp::Create));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(light->lamp.light, nullptr);
    // From behind and above the lantern, looking down at 45 degrees onto the end of the dock.
    const AreaInstance& at = *lantern->instance;
    scene.SetView({"lantern", Vector3(at.x, at.y + 15.0f, at.z - 15.0f), 0.0f, 0.785f});
    scene.Render(0.02f);
    const Frame lit = scene.Render(0.02f);
    // The same frame with the lantern's light gone.
    light->Detach(lantern);
    scene.Render(0.02f);
    const Frame dark = scene.Render(0.02f);

    // The light brightens the dock's posts and planks around the lantern, and darkens nothing.
    int brighter = 0, darker = 0;
    for (size_t i = 0; i < lit.pixels.size(); ++i)
    {
        const float added = Brightness(lit.pixels[i]) - Brightness(dark.pixels[i]);
        brighter += added > 8.0f;
        darker += added < -2.0f;
    }
    EXPECT_GT(brighter, 200);
    EXPECT_EQ(darker, 0);
}
