// Whole frames of the demo area on the GL driver in the order a host draws them: the frame
// tree's update, the visible set (sky and patches), the objects, then detail objects,
// water and shadows.
#include "DemoArea.h"
#include "DemoDataFixture.h"
#include "DemoScene.h"

#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
        // Without the properties' own hooks (particles, flicker) frames that no time
        // separates are alike, so a difference shows what the test changed.
        runProps = qTerrain::objectHooks.runProps;
        qTerrain::objectHooks.runProps = nullptr;
    }
    void TearDown() override
    {
        qTerrain::objectHooks.runProps = runProps;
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
    void (*runProps)(qTerrainObject*, int, float) = nullptr;
};

TEST_F(GlFrameTest, TheAreaShowsSkyTerrainWaterAndObjects)
{
    // No time passes between these frames (after a first one), so only the part left out
    // can change them.
    Draw(0.0f);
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

// The shadow volume of the stencil test: a box around one object's origin, in its own
// space, wound with its faces turned inwards as the shadow properties build theirs.
const qTerrainObject* shadowCaster = nullptr;
constexpr float kVolumeHalf = 4.0f;

bool CastsShadow(const qTerrainObject* object)
{
    return object == shadowCaster;
}

void DrawBoxVolume(qTerrainObject* object, qMaterial* material)
{
    static MeshVertex vertices[8];
    for (int i = 0; i < 8; ++i)
    {
        vertices[i].position[0] = (i & 1) ? kVolumeHalf : -kVolumeHalf;
        vertices[i].position[1] = (i & 2) ? kVolumeHalf : -kVolumeHalf;
        vertices[i].position[2] = (i & 4) ? kVolumeHalf : -kVolumeHalf;
    }
    // Each face's triangles are ordered to face into the box.
    static const uint16_t indices[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                         2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    static constexpr VertexFormat kFormat = MeshVertexFormat();
    qTerrain::device->DrawIndexed(kTriangleList, vertices, 8, &kFormat, indices, 36, material);
}

TEST_F(GlFrameTest, TheShadowPassDarkensOnlyWhatLiesInsideAVolume)
{
    ASSERT_TRUE(terrain->stencilShadows) << "the test display offers 8 stencil bits";
    Draw(0.0f);
    // The visible object nearest the camera whose box lies wholly on the screen.
    qDevice* device = scene.Device();
    device->SetWorldMatrix(IdentityMatrix4.m);
    struct Box
    {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    Box box;
    float nearest = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < terrain->visibleObjectCount; ++i)
    {
        qTerrainObject* object = terrain->visibleObjects[i];
        Matrix4 transform;
        object->UpdateTransform(&transform);
        Box b;
        bool onScreen = true;
        for (int k = 0; k < 8; ++k)
        {
            const Vector3 corner =
                TransformPoint(Vector3((k & 1) ? kVolumeHalf : -kVolumeHalf, (k & 2) ? kVolumeHalf : -kVolumeHalf,
                                       (k & 4) ? kVolumeHalf : -kVolumeHalf),
                               transform);
            float out[4];
            const float p[3] = {corner.x, corner.y, corner.z};
            device->ProjectPoint(out, p);
            onScreen =
                onScreen && out[3] > 0.0f && out[0] >= 0.0f && out[0] < kWidth && out[1] >= 0.0f && out[1] < kHeight;
            b.x0 = std::min(b.x0, out[0]), b.x1 = std::max(b.x1, out[0]);
            b.y0 = std::min(b.y0, out[1]), b.y1 = std::max(b.y1, out[1]);
        }
        const float depth =
            Length(Vector3(transform.m[12], transform.m[13], transform.m[14]) - scene.Camera()->position);
        if (onScreen && depth < nearest)
        {
            nearest = depth;
            shadowCaster = object;
            box = b;
        }
    }
    ASSERT_NE(shadowCaster, nullptr);

    qTerrain::objectHooks.hasShadowVolume = CastsShadow;
    qTerrain::objectHooks.drawShadowVolume = DrawBoxVolume;
    terrain->stencilShadows = 0;
    const Frame lit = Draw(0.0f);
    terrain->stencilShadows = 1;
    const Frame shaded = Draw(0.0f);
    qTerrain::objectHooks.hasShadowVolume = nullptr;
    qTerrain::objectHooks.drawShadowVolume = nullptr;
    shadowCaster = nullptr;
    EXPECT_EQ(terrain->shadowVolumeCount, 1);

    int darkened = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint32_t before = lit.At(x, y), after = shaded.At(x, y);
            if (before == after)
                continue;
            ++darkened;
            // Only pixels within the volume's outline, each multiplied by 0.6.
            EXPECT_TRUE(x >= box.x0 - 1 && x <= box.x1 + 1 && y >= box.y0 - 1 && y <= box.y1 + 1) << x << ", " << y;
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>(after >> shift & 0xFF), 0.6 * (before >> shift & 0xFF), 2.0)
                    << x << ", " << y;
        }
    EXPECT_GT(darkened, 0);
}
} // namespace
