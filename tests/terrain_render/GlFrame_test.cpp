// Whole frames of the demo area on the GL driver in the order a host draws them: the frame
// tree's update, the visible set (sky and patches), the objects, then detail objects,
// water and shadows.
#include "DemoArea.h"
#include "DemoDataFixture.h"
#include "DemoScene.h"

#include "qFrame/qCamera.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>

namespace
{
class GlFrameTest : public DemoDataTest
{
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        ASSERT_TRUE(scene.Load(Root())) << scene.Error();
        terrain = scene.Terrain();
        // Beside the lake, looking across it towards the horizon.
        const Vector3 lake = DemoLakeCentre();
        scene.SetView({"lake", Vector3(lake.x, lake.y + 25.0f, lake.z - 160.0f), 0.0f, 0.08f});
        scene.Camera()->SetFarClip(600.0f);
    }

    Frame Draw(float seconds = 0.02f)
    {
        qDevice* device = scene.Device();
        device->BeginScene(1);
        scene.RootFrame()->UpdateTree(seconds);
        terrain->BuildVisibleSet();
        terrain->RenderObjects();
        terrain->RenderTerrain();
        return scene.Harness().Present();
    }

    //! Pixels of the band of rows [y0, y1) that differ between the frames.
    static int Changed(const Frame& a, const Frame& b, int y0, int y1)
    {
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < a.width; ++x)
                changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
        return changed;
    }
    //! Pixels within a step of the colour (0..1 channels packed as the terrain packs them).
    static int Near(const Frame& frame, const float colour[3])
    {
        const uint32_t rgb = static_cast<uint32_t>(colour[0] * 255.0f) << 16 |
                             static_cast<uint32_t>(colour[1] * 255.0f) << 8 | static_cast<uint32_t>(colour[2] * 255.0f);
        int count = 0;
        for (uint32_t pixel : frame.pixels)
            count += NearColor(pixel, rgb, 2) ? 1 : 0;
        return count;
    }

    static constexpr int kWidth = 160, kHeight = 120;
    DemoScene scene{kWidth, kHeight};
    qTerrain* terrain = nullptr;
};

TEST_F(GlFrameTest, TheAreaShowsSkyTerrainWaterAndObjects)
{
    // No time passes between these frames, so only the part left out can change them.
    const Frame all = Draw(0.0f);
    ASSERT_EQ(Changed(all, Draw(0.0f), 0, kHeight), 0);
    ASSERT_GT(terrain->visiblePatchCount, 0);
    ASSERT_GT(terrain->drawnObjectCount, 0);
    // Each part, left out, changes the rows where it lies: the sky above the horizon, the
    // ground and the lake below it.
    struct Case
    {
        const char* name;
        uint8_t* flag;
        uint8_t off;
        int y0, y1;
        int atLeast; //!< changed pixels in those rows
    };
    for (const Case& c : {Case{"sky", &terrain->hideSky, 1, 0, kHeight / 3, kWidth * kHeight / 3 * 9 / 10},
                          Case{"terrain", &terrain->drawTerrain, 0, kHeight / 2, kHeight, kWidth * kHeight / 4},
                          Case{"water", &terrain->drawWater, 0, kHeight / 2, kHeight, kWidth * kHeight / 4},
                          Case{"objects", &terrain->hideObjects, 1, 0, kHeight, 50}})
    {
        SCOPED_TRACE(c.name);
        const uint8_t kept = *c.flag;
        *c.flag = c.off;
        const Frame without = Draw(0.0f);
        *c.flag = kept;
        EXPECT_GE(Changed(all, without, c.y0, c.y1), c.atLeast);
    }
}

TEST_F(GlFrameTest, TheHorizonTakesTheFogColourOfTheTimeOfDay)
{
    const AreaFile& area = scene.Area();
    for (int32_t section = 0; section < kAreaSectionCount; ++section)
    {
        SCOPED_TRACE(section);
        terrain->SetTimeOfDay(section);
        const Frame frame = Draw();
        // At least a whole row of the band where the far ground fades into the background.
        EXPECT_GE(Near(frame, area.fogColor[section]), kWidth);
        for (int32_t other = 0; other < kAreaSectionCount; ++other)
            if (other != section)
            {
                EXPECT_LT(Near(frame, area.fogColor[other]), kWidth / 4) << "fog of section " << other;
            }
    }
}

} // namespace
