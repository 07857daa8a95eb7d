// Lights on objects, halos, indoor shade, ambient-only lighting and the one-time material
// changes, on the recording device, in both builds.
#include "props_lights/LightWorld.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "mesh/MeshBuilder.h"
#include "model/qVisual.h"
#include "props/LightProps.h"
#include "props/ShadowProps.h"
#include "render/qSprite3D.h"
#include "terrain/qTerrainLight.h"

#include <cstring>
#include <string>

namespace
{
class LightProps : public LightWorld
{
protected:
    //! The lamp of the object's LIGHT or DYNLIGHT, or null.
    static FlickerLight* LampOf(const qTerrainObject* object)
    {
        if (auto* light = Prop<LightProp>(object))
            return &light->lamp;
        if (auto* light = Prop<DynLightProp>(object))
            return &light->lamp;
        return nullptr;
    }

    //! The frame step that runs a LIGHT's hook (the terrain's near update).
    static void NearFrame(qTerrainObject* object) { object->NearUpdateProps(0.016f); }

    //! The frame step that runs a DYNLIGHT's hook in this build: the drawing hooks in the
    //! editor (where another property asks for them), the update pass in the game.
    void DynLightFrame(qTerrainObject* object)
    {
#if defined(TESK_BUILD_GAME)
        UpdateListed(0.016f);
#else
        Draw(object, 0.016f);
#endif
    }

    //! A halo picture and an object at the point with GLOW and the line's rest.
    qTerrainObject* PlaceGlow(float x, float z, const char* line = "GLOW halo.tga")
    {
        AddPicture("halo.tga");
        return PlaceWith({line}, x, z);
    }

    //! Screen quads drawn since the last call (a halo is one).
    int ScreenDraws()
    {
        int count = 0;
        for (size_t i = checkedDraws; i < device.draws.size(); ++i)
            count += device.draws[i].format.offsets[VertexFormat::kTransformedPosition] >= 0 ? 1 : 0;
        checkedDraws = device.draws.size();
        return count;
    }
    size_t checkedDraws = 0;
};

std::string Hex(ARGB colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}
} // namespace

// ---- LIGHT and DYNLIGHT ----

TEST_F(LightProps, LinesMakeTheLightsTheyName)
{
    struct Case
    {
        const char* line;
        bool light;
        ARGB colour;
        float range;
    };
    const Case cases[] = {
        {"LIGHT 10 1 0.5 0", true, 0xFFFF7F00, 10.0f},
        // Factors are held to 0..1 and truncated after × 255.
        {"LIGHT 10 2 -1 0.5", true, 0xFFFF007F, 10.0f},
        {"light 7.5 0 0 1", true, 0xFF0000FF, 7.5f},
        {"LIGHT 0 1 1 1", false, 0, 0.0f},
        {"LIGHT 10 1 1", false, 0, 0.0f},
        {"LIGHT", false, 0, 0.0f},
        {"DYNLIGHT 10 255 128 0", true, 0xFFFF8000, 10.0f},
        // Bytes are held to 0..255, so that no channel spills into another.
        {"DYNLIGHT 4 300 -5 128", true, 0xFFFF0080, 4.0f},
        {"DYNLIGHT 0 255 255 255", false, 0, 0.0f},
        {"DYNLIGHT 10 255 255", false, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const size_t lightsBefore = device.lights.size();
        qTerrainObject* object = PlaceWith({c.line}, 4.0f, 6.0f);
        ASSERT_NE(object, nullptr);
        // A line with a missing value keeps its property, without a light.
        FlickerLight* lamp = LampOf(object);
        ASSERT_NE(lamp, nullptr);
        ASSERT_EQ(lamp->light != nullptr, c.light);
        if (!c.light)
        {
            EXPECT_EQ(device.lights.size(), lightsBefore);
            continue;
        }
        const RecordingLight* light = Recorded(lamp->light);
        EXPECT_EQ(light->type, kLightPoint);
        EXPECT_EQ(Hex(light->color), Hex(c.colour));
        EXPECT_FLOAT_EQ(light->range, c.range);
        EXPECT_FLOAT_EQ(light->position[0], 4.0f);
        EXPECT_FLOAT_EQ(light->position[2], 6.0f);
        EXPECT_EQ(CallsOf(device, light->label, "Commit"), 1);
    }
}

TEST_F(LightProps, OnlyLightLightsJoinTheTerrainsLightsSwitchedOff)
{
    qTerrainObject* lit = PlaceWith({"LIGHT 10 1 1 1"});
    qTerrainObject* dynamic = PlaceWith({"DYNLIGHT 10 255 255 255"});
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(dynamic, nullptr);

    ASSERT_EQ(world.terrain->lights.count, 1);
    const qTerrainLight* registered = world.terrain->lights.head->item;
    EXPECT_EQ(registered, LightProp::TerrainLightOf(lit));
    EXPECT_EQ(registered->light, LampOf(lit)->light);
    EXPECT_EQ(registered->value, lit->instance->entry);
    EXPECT_FALSE(Recorded(registered->light)->enabled);
    EXPECT_EQ(LightProp::TerrainLightOf(dynamic), nullptr);
    EXPECT_EQ(CallsOf(device, Recorded(LampOf(dynamic)->light)->label, "Enable"), 0);
}

TEST_F(LightProps, AKeywordOtherThanTheClassesOwnIsDiscarded)
{
    qTerrainObject* object = PlaceWith({});
    ASSERT_NE(object, nullptr);
    struct Case
    {
        PropCreator create;
        const char* line;
    };
    const Case cases[] = {{&LightProp::Create, "DYNLIGHT 10 1 1 1"}, {&DynLightProp::Create, "LIGHT 10 255 255 255"}};
    for (const Case& c : cases)
    {
        qTerrainProp* property = c.create();
        char line[256];
        std::snprintf(line, sizeof line, "%s", c.line);
        EXPECT_EQ(property->Init(object, line), kPropDiscard) << c.line;
        delete property;
    }
    EXPECT_EQ(world.terrain->lights.count, 0);
}

TEST_F(LightProps, EachClassAsksForItsOwnHooks)
{
    AddPicture("halo.tga");
    struct Case
    {
        const char* line;
        bool kept;
        uint8_t nearUpdate, postRender, preRender;
        bool listed;
    };
    const Case cases[] = {
        {"LIGHT 10 1 1 1", true, 1, 0, 0, false},
        // Listed for updates in both builds; the editor runs its hook only while drawing.
        {"DYNLIGHT 10 255 255 255", true, 0, 0, 0, true},
        {"GLOW halo.tga", true, 0, 1, 0, false},
        {"INDOORSHADE", true, 0, 1, 0, false},
        {"IGNORESHADOW", true, 0, 0, 0, false},
        {"AMBONLY", true, 0, 0, 1, false},
        {"FULLBRIGHT", false, 0, 0, 0, false},
        {"ZALPHA", false, 0, 0, 0, false},
        {"DYNSHADOW", true, 0, 1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->props[0] != nullptr, c.kept);
        EXPECT_EQ(object->nearUpdate, c.nearUpdate);
        EXPECT_EQ(object->postRender, c.postRender);
        EXPECT_EQ(object->preRender, c.preRender);
        EXPECT_EQ(Listed(object), c.listed ? 1 : 0);
    }
}

TEST_F(LightProps, ALightFollowsItsObjectAndCommitsOnlyWhenMoved)
{
    qTerrainObject* object = PlaceWith({"LIGHT 10 1 1 1"}, 2.0f, 2.0f);
    ASSERT_NE(object, nullptr);
    const RecordingLight* light = Recorded(LampOf(object)->light);
    NearFrame(object);
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 1);

    object->SetPosition(3.0f, 1.0f, -5.0f);
    NearFrame(object);
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 2);
    EXPECT_FLOAT_EQ(light->position[0], 3.0f);
    EXPECT_FLOAT_EQ(light->position[1], 1.0f);
    EXPECT_FLOAT_EQ(light->position[2], -5.0f);
    NearFrame(object);
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 2);
}

TEST_F(LightProps, FlickerRunsFromFullDownToLowAndBackOverRandomPeriods)
{
    SeedRand(7);
    Random draws(7);
    const int32_t firstLeg = draws.Next() % 200;
    const int32_t secondLeg = 100 + draws.Next() % 200;
    device.time = 5000;
    qTerrainObject* object = PlaceWith({"LIGHT 10 1 1 1 FLICKER 100 300 20 100"});
    ASSERT_NE(object, nullptr);
    FlickerLight& lamp = *LampOf(object);
    ASSERT_TRUE(lamp.flicker);
    EXPECT_EQ(lamp.periodLength, firstLeg);
    const RecordingLight* light = Recorded(lamp.light);

    // The first leg falls from the full colour.
    NearFrame(object);
    EXPECT_EQ(Hex(light->color), "FFFFFFFF");
    uint32_t previous = 255;
    for (int32_t t = 1; t < firstLeg; t += 20)
    {
        device.time = 5000 + static_cast<uint32_t>(t);
        NearFrame(object);
        const uint32_t red = (light->color >> 16) & 0xFF;
        EXPECT_LE(red, previous) << "at " << t;
        EXPECT_GE(red, 51u);
        EXPECT_EQ(light->color & 0xFF, red) << "every channel alike";
        previous = red;
    }
    // The call at the end of a leg starts the next one and leaves the colour.
    const ARGB before = light->color;
    device.time = 5000 + static_cast<uint32_t>(firstLeg);
    NearFrame(object);
    EXPECT_EQ(light->color, before);
    EXPECT_TRUE(lamp.rising);
    EXPECT_EQ(lamp.periodLength, secondLeg);
    // The rising leg starts at 20 % of the base colour.
    NearFrame(object);
    EXPECT_EQ(Hex(light->color), "FF333333");
    // Colour changes are the terrain's to take over when it switches the light on.
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 1);
}

TEST_F(LightProps, FlickerPeriodsAtTheirEdges)
{
    struct Case
    {
        const char* line;
        int32_t first, later;
        ARGB colour; //!< after a frame in the second period
    };
    const Case cases[] = {
        // Equal periods: the first lasts rand() mod 1, every later one exactly as long; the
        // second, rising, starts at the low factor (0 % when not given).
        {"LIGHT 10 1 1 1 FLICKER 200 200", 0, 200, 0xFF000000},
        // No numbers: every period lasts 0 ms and the colour stays the base colour.
        {"LIGHT 10 1 0.5 0 FLICKER", 0, 0, 0xFFFF7F00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr);
        FlickerLight& lamp = *LampOf(object);
        EXPECT_EQ(lamp.periodLength, c.first);
        NearFrame(object);
        EXPECT_EQ(lamp.periodLength, c.later);
        NearFrame(object);
        EXPECT_EQ(Hex(lamp.light->color), Hex(c.colour));
    }
}

TEST_F(LightProps, FactorsAbove100PercentBrightenNoOtherChannel)
{
    device.time = 0;
    qTerrainObject* object = PlaceWith({"DYNLIGHT 10 200 0 100 FLICKER 1000 1000 300 300", "INDOORSHADE"});
    ASSERT_NE(object, nullptr);
    FlickerLight& lamp = *LampOf(object);
    // The first period lasts rand() mod 1 = 0 ms; the second 1000.
    DynLightFrame(object);
    device.time = 500;
    DynLightFrame(object);
    EXPECT_EQ(Hex(lamp.light->color), "FFFF00FF");
}

TEST_F(LightProps, ADynamicLightCommitsEachColourChangeInItsHook)
{
    device.time = 0;
    // INDOORSHADE gives the object the drawing hooks that the editor's DYNLIGHT runs in.
    qTerrainObject* object = PlaceWith({"DYNLIGHT 10 255 255 255 FLICKER 1000 1000 0 100", "INDOORSHADE"});
    ASSERT_NE(object, nullptr);
    FlickerLight& lamp = *LampOf(object);
    const RecordingLight* light = Recorded(lamp.light);
    object->SetPosition(5.0f, 0.0f, 5.0f);

    // The frame that starts a period commits nothing, yet the light has followed.
    DynLightFrame(object);
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 1);
    EXPECT_FLOAT_EQ(light->position[0], 5.0f);
    device.time = 250;
    DynLightFrame(object);
    EXPECT_EQ(CallsOf(device, light->label, "Commit"), 2);
    EXPECT_EQ(Hex(light->color), "FF3F3F3F");
}

#if !defined(TESK_BUILD_GAME)
TEST_F(LightProps, TheEditorRunsADynamicLightOnlyWhereAnotherPropertyAsksForDrawingHooks)
{
    qTerrainObject* object = PlaceWith({"DYNLIGHT 10 255 255 255"});
    ASSERT_NE(object, nullptr);
    object->SetPosition(5.0f, 0.0f, 5.0f);
    UpdateListed(0.016f);
    Draw(object, 0.016f);
    EXPECT_FLOAT_EQ(LampOf(object)->light->position[0], 0.0f);
}
#endif

TEST_F(LightProps, RemovingObjectsTakesTheirLightsAndUpdateEntriesAway)
{
    qTerrainObject* lit = PlaceWith({"LIGHT 10 1 1 1"});
    qTerrainObject* dynamic = PlaceWith({"DYNLIGHT 10 255 255 255"});
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(dynamic, nullptr);
    const RecordingLight* litLight = Recorded(LampOf(lit)->light);
    const RecordingLight* dynamicLight = Recorded(LampOf(dynamic)->light);
    world.terrain->nearestLights.assign(4, nullptr);
    world.terrain->nearestLights[0] = LightProp::TerrainLightOf(lit);
    world.terrain->nearestLightCount = 1;

    world.Remove(lit);
    EXPECT_EQ(world.terrain->lights.count, 0);
    EXPECT_EQ(world.terrain->nearestLights[0], nullptr);
    EXPECT_TRUE(litLight->released);
    EXPECT_FALSE(litLight->enabled);
    // DYNLIGHT listed the object for updates while its hook is another: the entry goes
    // with the object all the same, so no update reaches a record back in the pool.
    world.Remove(dynamic);
    EXPECT_TRUE(dynamicLight->released);
    EXPECT_EQ(world.terrain->updateList.count, 0);
}

TEST_F(LightProps, TheTerrainSwitchesOnOnlyTheLightsNearestTheCameraThatTheDeviceAllows)
{
    world.terrain->maxNearestLights = 2;
    std::vector<const RecordingLight*> lights;
    for (float x : {40.0f, 5.0f, 30.0f, 10.0f, 20.0f})
    {
        qTerrainObject* object = PlaceWith({"LIGHT 10 1 1 1"}, x, 0.0f);
        ASSERT_NE(object, nullptr);
        lights.push_back(Recorded(LampOf(object)->light));
    }
    struct Case
    {
        float cameraX;
        bool on[5]; //!< the lights at 40, 5, 30, 10 and 20
    };
    const Case cases[] = {{0.0f, {false, true, false, true, false}},
                          {45.0f, {true, false, true, false, false}},
                          {20.0f, {false, false, false, false, true}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "camera at " << c.cameraX);
        CameraAt(c.cameraX, 0.0f, 0.0f);
        world.terrain->Update(0.016f);
        // From 20 the lights at 10 and 30 are equally near: only the nearest is sure.
        for (size_t i = 0; i < lights.size(); ++i)
        {
            if (c.cameraX != 20.0f || i == 4)
            {
                EXPECT_EQ(lights[i]->enabled, c.on[i]) << "light " << i;
            }
        }
    }
}

// ---- GLOW ----

TEST_F(LightProps, AHaloLoadsAdditiveInScreenModeAtItsPlace)
{
    qTerrainObject* object = PlaceGlow(0.0f, 0.0f, "GLOW halo.tga 1 2.5 -3");
    ASSERT_NE(object, nullptr);
    const GlowProp* glow = Prop<GlowProp>(object);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->halo, nullptr);
    EXPECT_EQ(glow->halo->material->srcBlend, 5);
    EXPECT_EQ(glow->halo->material->dstBlend, 2);
    EXPECT_EQ(glow->halo->billboard, 0);
    EXPECT_FLOAT_EQ(glow->halo->position.x, 1.0f);
    EXPECT_FLOAT_EQ(glow->halo->position.y, 2.5f);
    EXPECT_FLOAT_EQ(glow->halo->position.z, -3.0f);

    // A line without a picture has nothing to show: discarded, the object kept.
    qTerrainObject* bare = PlaceWith({"GLOW"});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->props[0], nullptr);
}

TEST_F(LightProps, AHaloShowsOnlyInFrontOfTheCameraBetween9UnitsAndMostOfTheFarDistance)
{
    struct Case
    {
        float z;       //!< halo ahead of the camera at the origin (negative: behind)
        float farClip; //!< reach is 0.6 of it
        bool drawn;
    };
    const Case cases[] = {
        {50.0f, 100.0f, true}, {8.0f, 100.0f, false},   {9.0f, 100.0f, true},
        {60.0f, 100.0f, true}, {100.0f, 150.0f, false}, {-50.0f, 100.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "halo at " << c.z << ", far " << c.farClip);
        qTerrainObject* object = PlaceGlow(0.0f, c.z);
        ASSERT_NE(object, nullptr);
        CameraAt(0.0f, 0.0f, 0.0f, c.farClip);
        ScreenDraws();
        Draw(object, 0.016f);
        EXPECT_EQ(ScreenDraws(), c.drawn ? 1 : 0);
        world.Remove(object);
    }
}

TEST_F(LightProps, AHaloThatLeavesTheViewFadesOutOver300MillisecondsAndShowsAtOnceAgain)
{
    qTerrainObject* object = PlaceGlow(0.0f, 50.0f);
    ASSERT_NE(object, nullptr);
    const GlowProp* glow = Prop<GlowProp>(object);
    CameraAt(0.0f, 0.0f, 0.0f);
    Draw(object, 0.016f);
    EXPECT_FLOAT_EQ(glow->halo->opacity, 1.0f);

    // Too near now: the frame times count the fade down.
    CameraAt(0.0f, 0.0f, 45.0f);
    device.frameTime = 100;
    ScreenDraws();
    const float expected[] = {200.0f / 300.0f, 100.0f / 300.0f};
    for (float opacity : expected)
    {
        Draw(object, 0.1f);
        EXPECT_EQ(ScreenDraws(), 1);
        EXPECT_FLOAT_EQ(glow->halo->opacity, opacity);
    }
    Draw(object, 0.1f);
    EXPECT_EQ(ScreenDraws(), 0);

    CameraAt(0.0f, 0.0f, 0.0f);
    Draw(object, 0.1f);
    EXPECT_EQ(ScreenDraws(), 1);
    EXPECT_FLOAT_EQ(glow->halo->opacity, 1.0f);
}

TEST_F(LightProps, AHiddenObjectsHaloIsNotDrawnAndShowsWithoutFadeAfterwards)
{
    qTerrainObject* object = PlaceGlow(0.0f, 50.0f);
    ASSERT_NE(object, nullptr);
    GlowProp* glow = Prop<GlowProp>(object);
    CameraAt(0.0f, 0.0f, 0.0f);
    glow->fadeTime = 120;
    object->hidden = 1;
    ScreenDraws();
    Draw(object, 0.016f);
    EXPECT_EQ(ScreenDraws(), 0);
    EXPECT_FALSE(glow->wasVisible);
    object->hidden = 0;
    // Out of view right after: the fade starts from nothing, so nothing shows.
    CameraAt(0.0f, 0.0f, 45.0f);
    Draw(object, 0.016f);
    EXPECT_EQ(ScreenDraws(), 0);
}

TEST_F(LightProps, AHaloIsDrawnUnlitOverTheSceneWithoutFogAndTheStatesComeBack)
{
    qTerrainObject* object = PlaceGlow(0.0f, 50.0f);
    ASSERT_NE(object, nullptr);
    CameraAt(0.0f, 0.0f, 0.0f);
    device.SetFogEnable(true);
    device.log.Clear();
    Draw(object, 0.016f);
    const std::vector<std::string> calls = device.log.Texts();
    const auto at = [&](const std::string& text)
    { return std::find(calls.begin(), calls.end(), text) - calls.begin(); };
    const auto draw = at("SetFogEnable(false)");
    EXPECT_LT(at("SetLighting(false)"), draw);
    EXPECT_LT(at("SetDepthTest(false)"), draw);
    EXPECT_EQ(ScreenDraws(), 1);
    EXPECT_TRUE(device.fogEnable);
    EXPECT_TRUE(device.lighting);
    EXPECT_TRUE(device.depthTest);
}

TEST_F(LightProps, APictureThatFailsAfterEarlierPropertiesLeavesNothingOfThem)
{
    AddPicture("halo.tga");
    struct Case
    {
        const char* failing;
        const char* message;
    };
    const Case cases[] = {{"GLOW missing.tga", "missing.tga"},
                          {"SHADOWTEX missing.tga", "Can't load shadow texture missing.tga"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failing);
        const int16_t entry = Entry({"LIGHT 10 1 1 1", "GLOW halo.tga", c.failing});
        try
        {
            Place(entry);
            ADD_FAILURE() << "no error";
        }
        catch (const TeskError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(world.terrain->lights.count, 0);
        EXPECT_TRUE(device.lights.back()->released);
        for (const auto& bitmap : device.bitmaps)
            EXPECT_TRUE(bitmap->Freed()) << bitmap->Label();
    }
}

TEST_F(LightProps, AHaloBehindSomethingOpaqueFadesOutAndGlassHidesNothing)
{
    // The halo 30 units ahead of the camera, at its height.
    qTerrainObject* object = PlaceGlow(0.0f, 30.0f, "GLOW halo.tga 0 1 0");
    ASSERT_NE(object, nullptr);
    const GlowProp* glow = Prop<GlowProp>(object);
    qTerrainObject* wall = PlaceBox({}, 5.0f, 0.0f, 15.0f);
    qMaterial* glass = NamedMaterial("Glass");
    glass->SetBlendPreset(13);
    std::vector<MeshPart> parts;
    parts.push_back(Box({-5, 0, -1}, {5, 10, 1}, glass));
    qTerrainObject* pane = Place(MeshEntry(MakeMesh(device, std::move(parts)), {}), 0.0f, 0.0f, 20.0f);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(pane, nullptr);
    CameraAt(0.0f, 1.0f, 0.0f);
    device.frameTime = 100;

    // Only what the last visible set holds can be in the way.
    world.terrain->visibleObjects[0] = pane;
    world.terrain->visibleObjectCount = 1;
    Draw(object, 0.1f);
    EXPECT_FLOAT_EQ(glow->halo->opacity, 1.0f);
    world.terrain->visibleObjects[1] = wall;
    world.terrain->visibleObjectCount = 2;
    ScreenDraws();
    for (float opacity : {200.0f / 300.0f, 100.0f / 300.0f})
    {
        Draw(object, 0.1f);
        EXPECT_EQ(ScreenDraws(), 1);
        EXPECT_FLOAT_EQ(glow->halo->opacity, opacity);
    }
    Draw(object, 0.1f);
    EXPECT_EQ(ScreenDraws(), 0);
    world.terrain->visibleObjectCount = 0;
}

// ---- INDOORSHADE, IGNORESHADOW ----

TEST_F(LightProps, IndoorShadeMakesItsIndoorTestOnceAndStaysWhiteOutdoors)
{
    qTerrainObject* object = PlaceWith({"INDOORSHADE"});
    ASSERT_NE(object, nullptr);
    ARGB shade = 0;
    ASSERT_TRUE(IndoorShadeProp::ShadeOf(object, &shade));
    EXPECT_EQ(Hex(shade), "FFFFFFFF");
    Draw(object, 0.016f);
    EXPECT_TRUE(Prop<IndoorShadeProp>(object)->started);
    EXPECT_EQ(object->indoor, 0);
    // A roof put over it later is not looked for again.
    Place(Entry({}, 4.0f, 1.5f));
    Draw(object, 0.016f);
    EXPECT_EQ(object->indoor, 0);
    IndoorShadeProp::ShadeOf(object, &shade);
    EXPECT_EQ(Hex(shade), "FFFFFFFF");
    EXPECT_FALSE(IndoorShadeProp::ShadeOf(PlaceWith({}), &shade));
}

TEST_F(LightProps, IndoorShadeSamplesUnderTheRoofWithTheObjectHidden)
{
    Place(Entry({}, 4.0f, 1.5f));
    qTerrainObject* object = PlaceWith({"INDOORSHADE"});
    ASSERT_NE(object, nullptr);
    IndoorShadeProp* indoor = Prop<IndoorShadeProp>(object);
    Draw(object, 0.016f);
    EXPECT_EQ(object->indoor, 1);
    EXPECT_EQ(object->hidden, 0);
    EXPECT_FLOAT_EQ(indoor->samplePosition.x, object->instance->x);
    object->SetPosition(1.0f, 0.0f, 1.0f);
    Draw(object, 0.016f);
    EXPECT_FLOAT_EQ(indoor->samplePosition.x, 1.0f);
}

TEST_F(LightProps, IndoorShadeTakesTheShadeOfTheIndoorObjectAboveItWhenItMoves)
{
    // A roof that is itself indoors with a shade of its own.
    qTerrainObject* roof = Place(Entry({"INDOORSHADE"}, 4.0f, 1.5f));
    ASSERT_NE(roof, nullptr);
    roof->indoor = 1;
    Prop<IndoorShadeProp>(roof)->shade = 0xFF336699;
    // At the origin, where the sample position starts: the first sample is taken all the same.
    qTerrainObject* object = PlaceWith({"INDOORSHADE"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    ARGB shade = 0;
    IndoorShadeProp::ShadeOf(object, &shade);
    EXPECT_EQ(Hex(shade), "FF336699");

    // Sampled again only once the object has moved.
    Prop<IndoorShadeProp>(roof)->shade = 0xFF112233;
    Draw(object, 0.016f);
    IndoorShadeProp::ShadeOf(object, &shade);
    EXPECT_EQ(Hex(shade), "FF336699");
    object->SetPosition(0.5f, 0.0f, 0.5f);
    Draw(object, 0.016f);
    IndoorShadeProp::ShadeOf(object, &shade);
    EXPECT_EQ(Hex(shade), "FF112233");
}

TEST_F(LightProps, IgnoreShadowIsKeptToBeFound)
{
    qTerrainObject* marked = PlaceWith({"IGNORESHADOW"});
    qTerrainObject* plain = PlaceWith({"INDOORSHADE"});
    EXPECT_TRUE(IgnoreShadowProp::Carries(marked));
    EXPECT_FALSE(IgnoreShadowProp::Carries(plain));
}

// ---- AMBONLY, FULLBRIGHT, ZALPHA ----

namespace
{
//! The diffuse colours of every vertex of the mesh, primitive by primitive.
std::vector<ARGB> Colours(const qMesh& mesh)
{
    std::vector<ARGB> out;
    for (int32_t k = 0; k < mesh.primitiveCount; ++k)
    {
        PrimitiveLock lock(mesh.GetPrimitive(k), kLockRead, false);
        for (int32_t i = 0; i < lock.vertexCount; ++i)
            out.push_back(lock.vertices[i].diffuse);
    }
    return out;
}

//! A model of a glass box and a wood box, 24 vertices each.
std::unique_ptr<qMesh> GlassAndWood(qDevice& device)
{
    std::vector<MeshPart> parts;
    parts.push_back(Box({-1, 0, -1}, {0, 1, 0}, NamedMaterial("Glass Pane")));
    parts.push_back(Box({0, 0, 0}, {1, 1, 1}, NamedMaterial("Wood")));
    return MakeMesh(device, std::move(parts));
}
} // namespace

TEST_F(LightProps, AmbientOnlyUnlightsTheModelAndGivesItTheAmbientWhenItChanges)
{
    qTerrainObject* object = Place(MeshEntry(GlassAndWood(device), {"AMBONLY"}));
    ASSERT_NE(object, nullptr);
    qMesh& mesh = *VisualOf(object)->mesh;
    device.ambient = 0xFF405060;
    Draw(object, 0.016f);
    for (qMaterial* material : MaterialsOf(mesh))
        EXPECT_EQ(material->lighting, 0);
    EXPECT_EQ(Colours(mesh), std::vector<ARGB>(48, 0xFF405060));

    // An unchanged ambient is not written again.
    mesh.SetDiffuse(0xFF000000);
    Draw(object, 0.016f);
    EXPECT_EQ(Colours(mesh)[0], 0xFF000000u);
    device.ambient = 0xFF102030;
    Draw(object, 0.016f);
    EXPECT_EQ(Colours(mesh), std::vector<ARGB>(48, 0xFF102030));
}

TEST_F(LightProps, FullbrightLightsTheModelOrTheNamedMaterialOnce)
{
    const ARGB white = 0xFFFFFFFF, grey = 0xFF808080;
    struct Case
    {
        const char* line;
        int glassLighting, woodLighting;
        ARGB glassColour, woodColour;
    };
    const Case cases[] = {
        {"FULLBRIGHT", 0, 0, white, white},
#if defined(TESK_BUILD_GAME)
        // One word names the material; the whole model turns white.
        {"FULLBRIGHT wood", 2, 0, white, white},
        {"FULLBRIGHT Glass Pane", 2, 2, grey, grey},
#else
        // The name is the rest of the line, blanks and all, in any case.
        {"FULLBRIGHT glass pane", 0, 2, white, grey},
        {"FULLBRIGHT  Glass Pane", 2, 2, grey, grey},
        {"FULLBRIGHT Wood\n", 2, 0, grey, white},
#endif
        {"FULLBRIGHT Stone", 2, 2, grey, grey},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        qTerrainObject* object = Place(MeshEntry(GlassAndWood(device), {c.line}));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->props[0], nullptr) << "discarded once done";
        const qMesh& mesh = *VisualOf(object)->mesh;
        const std::vector<qMaterial*> materials = MaterialsOf(mesh);
        EXPECT_EQ(materials[0]->lighting, c.glassLighting);
        EXPECT_EQ(materials[1]->lighting, c.woodLighting);
        const std::vector<ARGB> colours = Colours(mesh);
        EXPECT_EQ(Hex(colours[0]), Hex(c.glassColour));
        EXPECT_EQ(Hex(colours[47]), Hex(c.woodColour));
    }
}

TEST_F(LightProps, ZAlphaAlphaTestsTheModelOrTheNamedMaterial)
{
    struct Case
    {
        const char* line;
        int glassFlags, woodFlags;
    };
    const Case cases[] = {{"ZALPHA", 2, 2}, {"ZALPHA WOOD", 0, 2}, {"ZALPHA Stone", 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        qTerrainObject* object = Place(MeshEntry(GlassAndWood(device), {c.line}));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->props[0], nullptr);
        const std::vector<qMaterial*> materials = MaterialsOf(*VisualOf(object)->mesh);
        EXPECT_EQ(materials[0]->flags, c.glassFlags);
        EXPECT_EQ(materials[1]->flags, c.woodFlags);
    }
}

TEST_F(LightProps, MaterialChangesOnAModelWithoutMaterialsAreDiscarded)
{
    for (const char* line : {"FULLBRIGHT", "ZALPHA"})
    {
        std::vector<MeshPart> parts;
        parts.push_back(Box({-1, 0, -1}, {1, 1, 1}, nullptr));
        qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {line}));
        ASSERT_NE(object, nullptr) << line;
        EXPECT_EQ(Colours(*VisualOf(object)->mesh)[0], 0xFF808080u) << line;
    }
}
