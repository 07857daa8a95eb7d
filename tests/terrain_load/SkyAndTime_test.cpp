// The time-of-day sections, the sky and the wind.
#include "AreaFixture.h"

#include "model/qVisual.h"
#include "render/PrimitiveLock.h"
#include "render/qSprite3D.h"
#include "terrain/WindShader.h"
#include "terrain/qTerrainSky.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace
{
// One row of the test table: the values written into the area for a section, followed by the
// colours and sky bodies expected once that section is set.
struct SectionValues
{
    float fogStart;
    float fogColor[3];
    float ambient[3];
    float sun[3];
    float cloudAlpha;
    // What the section must show.
    ARGB fog, ambientWord, sunWord;
    bool sunShown, moonShown;
};

// Arrays cannot be assigned, so the components are copied one by one. The reference parameters fix
// the length at three, and an array of another size would not compile.
void CopyColor(float (&to)[3], const float (&from)[3])
{
    for (int c = 0; c < 3; ++c)
        to[c] = from[c];
}
} // namespace

// Writes a different set of values into each section, loads once, and then steps through the
// sections. Colour components are cut, not rounded, to bytes: 0.7 × 255 = 178.5 becomes 178, or
// B2, and 0.1 × 255 = 25.5 becomes 19 in hex.
TEST_F(AreaFixture, EachSectionSetsLightFogAndSkyAsTheDocumentSays)
{
    const SectionValues sections[kAreaSectionCount] = {
        {0.5f,
         {0.2f, 0.7f, 1.0f},
         {0.8f, 0.8f, 0.8f},
         {1, 1, 1},
         1.0f,
         0xFF33B2FF,
         0xFFCCCCCC,
         0xFFFFFFFF,
         true,
         false},
        {1.0f,
         {0, 0, 0.1f},
         {0.1f, 0.1f, 0.3f},
         {0.2f, 0.2f, 0.4f},
         0.1f,
         0xFF000019,
         0xFF19194C,
         0xFF333366,
         false,
         true},
        {0.25f,
         {1, 0.5f, 0},
         {0.6f, 0.4f, 0.3f},
         {1, 0.6f, 0.2f},
         0.3f,
         0xFFFF7F00,
         0xFF99664C,
         0xFFFF9933,
         true,
         false},
        {0.75f,
         {0.5f, 0.5f, 0.5f},
         {0.5f, 0.5f, 0.5f},
         {0.6f, 0.6f, 0.6f},
         0.7f,
         0xFF7F7F7F,
         0xFF7F7F7F,
         0xFF999999,
         false,
         false},
        {2.0f, {0, 0, 0}, {0, 0, 0.2f}, {0, 0, 0.5f}, 0.65f, 0xFF000000, 0xFF000033, 0xFF00007F, false, true},
    };
    for (int s = 0; s < kAreaSectionCount; ++s)
    {
        area.fogStart[s] = sections[s].fogStart;
        CopyColor(area.fogColor[s], sections[s].fogColor);
        CopyColor(area.ambient[s], sections[s].ambient);
        CopyColor(area.sun[s], sections[s].sun);
        area.cloudAlpha[s] = sections[s].cloudAlpha;
    }
    Load();
    // Out of order on purpose of coverage: each step changes the section, so values left standing
    // from the one before would show.
    for (int s : {1, 2, 4, 3, 0})
    {
        SCOPED_TRACE(s);
        const SectionValues& v = sections[s];
        // -1 marks the fog range as untouched, which tells a section that leaves the camera's
        // range alone from one that sets it.
        camera->fogStart = camera->fogEnd = -1.0f;
        terrain->SetTimeOfDay(s);
        EXPECT_EQ(terrain->section, s);
        EXPECT_EQ(terrain->targetSection, s);
        EXPECT_EQ(device.ambient, v.ambientWord);
        EXPECT_EQ(terrain->sunLight->color, v.sunWord);
        EXPECT_EQ(device.background, v.fog);
        EXPECT_EQ(camera->fogColor, v.fog);
        // A fog start of 1 or more hands the fog to the terrain: device fog goes off and the
        // camera range stays at -1. Below 1, as with 0.25, the device fog runs from that start to
        // 1.0.
        const bool ownFog = v.fogStart >= 1.0f;
        EXPECT_EQ(terrain->terrainFog, ownFog ? 1 : 0);
        EXPECT_EQ(device.fogEnable, !ownFog);
        EXPECT_EQ(camera->fogStart, ownFog ? -1.0f : v.fogStart);
        EXPECT_EQ(camera->fogEnd, ownFog ? -1.0f : 1.0f);

        const qTerrainSky& sky = *terrain->sky;
        EXPECT_EQ(sky.cloudAlpha, v.cloudAlpha);
        EXPECT_EQ(sky.layerTextureA, s);
        // Setting the time directly shows one sky picture in full; a weight above 0 here would
        // mean a blend with a second one.
        EXPECT_EQ(sky.layerWeightB, 0.0f);
        EXPECT_EQ(sky.showSun, v.sunShown ? 1 : 0);
        EXPECT_EQ(sky.sun->opacity, v.sunShown ? 1.0f : 0.0f);
        EXPECT_EQ(sky.moon->opacity, v.moonShown ? 1.0f : 0.0f);
    }

    // The switch overrides the section: section 0 starts its fog at 0.5 and turned device fog on
    // in the loop above.
    terrain->fogDisabled = 1;
    terrain->SetTimeOfDay(0);
    EXPECT_FALSE(device.fogEnable);
    // The sections are numbered 0 to 4, so 5 must be ignored and section 0 kept.
    terrain->SetTimeOfDay(5);
    EXPECT_EQ(terrain->section, 0);
}

// The cloud alpha goes into the dome's vertex colours by height: none at the horizon, half below
// 0.3, all of it above. For 0.5 the top gets 127.5, cut to 127, and the middle 63. Values outside
// 0 to 1 are clamped, so 2 acts as 1 and -1 as 0.
TEST_F(AreaFixture, CloudsFadeTowardsTheHorizon)
{
    Load();
    qTerrainSky& sky = *terrain->sky;
    for (auto [alpha, atHorizon, atMid, atTop] :
         {std::tuple{0.5f, 0u, 63u, 127u}, {1.0f, 0u, 127u, 255u}, {2.0f, 0u, 127u, 255u}, {-1.0f, 0u, 0u, 0u}})
    {
        sky.SetCloudAlpha(alpha);
        PrimitiveLock lock(sky.domeMesh->GetPrimitive(0), kLockRead, false);
        // An empty primitive would let the loop below pass without checking anything.
        ASSERT_GT(lock.vertexCount, 0);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
        {
            const MeshVertex& v = lock.vertices[i];
            const uint32_t expected = v.position[1] == 0.0f ? atHorizon : v.position[1] < 0.3f ? atMid : atTop;
            EXPECT_EQ(v.diffuse >> 24, expected) << alpha << " at " << v.position[1];
            // Only the top byte carries the fade; the colour stays white.
            EXPECT_EQ(v.diffuse & 0xFFFFFFu, 0xFFFFFFu);
        }
    }
    EXPECT_EQ(sky.cloudMaterial, sky.domeMaterial);
    EXPECT_EQ(sky.domeMaterial->texture, nullptr);
}

// Draws the sky at night from a moved camera, then checks that it followed the camera and that
// device and camera are as they were before.
TEST_F(AreaFixture, SkyDrawsAroundTheCameraAndPutsTheStatesBack)
{
    Load();
    terrain->SetTimeOfDay(kSectionNight);
    camera->position = Vector3(10, 20, 30);
    camera->farClip = 500.0f;
    camera->Update(0.0f);
    // Switched on beforehand, so that a Render which turned fog off and did not restore it would
    // be noticed.
    device.fogEnable = true;
    // Drops the draws made so far, so the count at the end covers this Render alone.
    device.draws.clear();
    terrain->sky->Render(&device);

    const qTerrainSky& sky = *terrain->sky;
    EXPECT_EQ(sky.position, Vector3(10, 20, 30));
    // The dome is scaled to the camera's far clip distance, here 500, while the camera's own value
    // must come out unchanged.
    EXPECT_EQ(sky.cloudDome->scale, Vector3(500, 500, 500));
    EXPECT_EQ(camera->farClip, 500.0f);
    EXPECT_TRUE(device.fogEnable);
    EXPECT_TRUE(device.lighting);
    EXPECT_TRUE(device.depthTest);
    EXPECT_TRUE(device.depthWrite);
    // Night: stars, moon, the sky picture and the clouds, no sun; nothing keeps a borrowed picture.
    EXPECT_EQ(sky.skyLayerMaterial->texture, nullptr);
    EXPECT_EQ(sky.cloudMaterial->texture, nullptr);
    EXPECT_GE(device.draws.size(), 2u);
}

TEST(TerrainWind, StrengthSetsGustSpeedAndDamping)
{
    struct Case
    {
        float strength;
        float gust, speed, damping;
    };
    for (const Case& c :
         {Case{0, 0, 0.2f, 1}, Case{1, 0.2f, 0.2f, 0.977f}, Case{10, 1.2f, 0.4f, 0.77f}, Case{50, 1.2f, 10, 0.1f}})
    {
        // The wind is static and shared by all terrains, so each case resets it to keep earlier
        // values out.
        qTerrain::wind = qTerrain::Wind{};
        qTerrain::SetWind(Vector3(0, 0, 1), c.strength);
        EXPECT_FLOAT_EQ(qTerrain::wind.target.z, c.gust) << c.strength;
        EXPECT_FLOAT_EQ(qTerrain::wind.swaySpeed, c.speed) << c.strength;
        EXPECT_FLOAT_EQ(qTerrain::wind.damping, c.damping) << c.strength;
    }
}

// Follows one wind through several steps. The phase moves by speed × time between 0 and 1 and
// turns round at each end, while the current wind moves evenly towards its target.
TEST(TerrainWind, PhaseSwingsAndTheGustArrivesAfterOneSecond)
{
    qTerrain::wind = qTerrain::Wind{};
    qTerrain::SetWind(Vector3(1, 0, 0), 1.0f); // speed 0.2, gust 0.2
    qTerrain::StepWind(0.5f);
    EXPECT_FLOAT_EQ(qTerrain::wind.phase, 0.1f);
    // Half a second is half the way to the target gust of 0.2.
    EXPECT_FLOAT_EQ(qTerrain::wind.current.x, 0.1f);
    qTerrain::StepWind(0.5f);
    EXPECT_EQ(qTerrain::wind.current.x, 0.2f);
    qTerrain::StepWind(4.5f); // phase would pass 1
    // The phase stood at 0.2 and would reach 0.2 + 0.2 × 4.5 = 1.1; it stops at 1 and the
    // direction flips.
    EXPECT_EQ(qTerrain::wind.phase, 1.0f);
    EXPECT_EQ(qTerrain::wind.phaseDirection, -1.0f);
    qTerrain::StepWind(1.0f);
    EXPECT_FLOAT_EQ(qTerrain::wind.phase, 0.8f);
    qTerrain::StepWind(10.0f);
    // From 0.8 a step of 10 × 0.2 = 2 would end at -1.2, so the phase stops at 0 and rises again
    // from there.
    EXPECT_EQ(qTerrain::wind.phase, 0.0f);
    EXPECT_EQ(qTerrain::wind.phaseDirection, 1.0f);
}

TEST(TerrainWind, ShaderLeansTheUpAxisWhileAPrimitiveDraws)
{
    RecordingDevice device;
    qTerrain::wind = qTerrain::Wind{};
    qTerrain::wind.phase = 0.5f; // cos(π/2): no sway, only the wind
    qTerrain::wind.current = Vector3(1, 0, -2);
    Matrix4 world;
    // A translation gives the test something outside the up axis that Apply must not disturb; it
    // shows up as element 12 below.
    world.at(3, 0) = 5;
    device.SetWorldMatrix(world.m);

#if defined(TESK_DRIVER_1_31)
    qShader* shader = WindShader::Create("wind anything", 7, nullptr);
    EXPECT_EQ(shader->value, 7);
#else
    qShader* shader = WindShader::Create("wind anything", nullptr);
#endif
    // The read is bounded by the size of the field, so a name that fills it without a terminator
    // is still read correctly.
    EXPECT_EQ(std::string(shader->name, strnlen(shader->name, qShader::kNameSize)), "wind anything");
    shader->Apply(&device, static_cast<RenderPrimitive*>(nullptr));
    // The lean is 0.07 for each unit of wind: 1 gives 0.07 and -2 gives -0.14. The axis (sx, 1,
    // sz) is then divided by its length, so that leaning does not stretch the model.
    const float sx = 0.07f, sz = -0.14f, n = 1.0f / std::sqrt(sx * sx + 1 + sz * sz);
    EXPECT_NEAR(device.world[4], sx * n, 1e-6f);
    EXPECT_NEAR(device.world[5], n, 1e-6f);
    EXPECT_NEAR(device.world[6], sz * n, 1e-6f);
    EXPECT_EQ(device.world[0], 1.0f);
    EXPECT_EQ(device.world[12], 5.0f);
    shader->Restore(&device, static_cast<RenderPrimitive*>(nullptr));
    // Restore must bring back all 16 values exactly, or the lean would stay on whatever is drawn
    // next.
    EXPECT_EQ(std::vector<float>(device.world, device.world + 16), std::vector<float>(world.m, world.m + 16));

#if defined(TESK_DRIVER_1_31)
    EXPECT_EQ(WindShader::Create(nullptr, 0, &shader), nullptr);
#else
    EXPECT_EQ(WindShader::Create(nullptr, &shader), nullptr);
#endif
    // `shader` pointed to the shader made above, so null here proves that a failed Create also
    // clears the caller's pointer.
    EXPECT_EQ(shader, nullptr);
}
