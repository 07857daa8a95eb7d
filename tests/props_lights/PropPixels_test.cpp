// What the shadow volumes, shadow decals and halos leave on the test display, drawn by the
// renderer driver of each build.
#include "props_lights/LightScene.h"

#include "props/LightProps.h"
#include "props/ShadowProps.h"

#include <string>

namespace
{
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0x808080;
//! White floor under the shadow pass's darkening to 0.6.
constexpr uint32_t kShaded = 0x999999;

class PropPixels : public LightScene
{
protected:
    //! A closed grey box of half size half standing on the floor at the point.
    qTerrainObject* PlaceBox(std::vector<const char*> lines, float half, float height, const Vector3& at = {})
    {
        std::vector<MeshPart> parts;
        parts.push_back(Box({-half, 0.0f, -half}, {half, height, half}, UnlitMaterial("Box"), 0xFF000000 | kGrey));
        return Place(MakeMesh(*device, std::move(parts)), std::move(lines), at);
    }

    //! The colour at the pixel a world point lands on.
    uint32_t ColourAt(const Frame& frame, const Vector3& point)
    {
        int x, y;
        PixelOf(point, &x, &y);
        return frame.At(x, y);
    }

    //! The terrain's stencil pass over the object's volume: faces towards the viewer count
    //! up, faces away count down, then counted pixels are darkened to 0.6. The driver culls
    //! one side only, so the first draw hands it the volume's triangles turned round in
    //! place of the reversed side the pass asks for.
    void CountAndDarken(qTerrainObject* object)
    {
        const DynShadowProp& shadow = *static_cast<DynShadowProp*>(object->FindPropByCreator(&DynShadowProp::Create));
        std::vector<uint16_t> triangles(shadow.volumeIndices.begin(),
                                        shadow.volumeIndices.begin() + shadow.volumeIndexCount);
        Matrix4 world;
#if defined(TESK_BUILD_GAME)
        // The far cap's fan, as triangles.
        for (size_t i = 1; i + 1 < shadow.capIndices.size(); ++i)
            triangles.insert(triangles.end(), {shadow.capIndices[0], shadow.capIndices[i], shadow.capIndices[i + 1]});
        world.m[12] = object->instance->x;
        world.m[13] = object->instance->y;
        world.m[14] = object->instance->z;
#else
        object->UpdateTransform(&world);
#endif
        std::vector<uint16_t> turned = triangles;
        for (size_t t = 0; t + 2 < turned.size(); t += 3)
            std::swap(turned[t + 1], turned[t + 2]);

        qMaterial counting;
        counting.lighting = 0;
        counting.srcBlend = 1;
        counting.dstBlend = 2;
        static constexpr VertexFormat kFormat = MeshVertexFormat();
        device->SetDepthWrite(false);
        device->SetLighting(false);
        device->SetStencilEnable(true);
        device->SetStencilFunc(8);
        device->SetStencilFail(1);
        device->SetStencilZFail(1);
        device->SetStencilRef(1);
        device->SetStencilMask(0xFFFFFFFFu);
        device->SetStencilWriteMask(0xFFFFFFFFu);
        device->SetWorldMatrix(world.m);
        device->SetStencilPass(4);
        device->DrawIndexed(kTriangleList, shadow.volumeVertices.data(), shadow.volumeVertexCount, &kFormat,
                            turned.data(), static_cast<int32_t>(turned.size()), &counting);
        device->SetStencilPass(5);
        device->DrawIndexed(kTriangleList, shadow.volumeVertices.data(), shadow.volumeVertexCount, &kFormat,
                            triangles.data(), static_cast<int32_t>(triangles.size()), &counting);
        device->SetStencilFunc(4);
        device->SetStencilPass(1);
        qMaterial multiply;
        multiply.srcBlend = 1;
        multiply.dstBlend = 3;
        TestDraw::ScreenQuad(device, 0, 0, kWidth, kHeight, 0.0f, 0xFF000000 | kShaded, &multiply);
        device->SetStencilEnable(false);
        device->SetDepthWrite(true);
        device->SetLighting(true);
    }
};
} // namespace

TEST_F(PropPixels, AShadowVolumeDarkensTheFloorAwayFromTheSunAndNothingElse)
{
    ASSERT_TRUE(terrain->stencilShadows) << "the test display offers no stencil buffer";
    // From the west, high, a little from the south: every face the camera sees is lit.
    const float sun[3] = {1.0f, -1.0f, 0.3f};
    std::copy(sun, sun + 3, terrain->sunLight->direction);
    qTerrainObject* object = PlaceBox({"DYNSHADOW"}, 1.0f, 2.0f);
    ASSERT_NE(object, nullptr);

    DrawFloor(20.0f);
    DrawObject(object);
    CountAndDarken(object);
    const Frame frame = harness.Present();

    // The box's shadow reaches 2 units east of it on the floor, 0.6 north.
    EXPECT_PRED3(NearColor, ColourAt(frame, {2.0f, 0.0f, 0.3f}), kShaded, 3);
    EXPECT_PRED3(NearColor, ColourAt(frame, {1.5f, 0.0f, 0.8f}), kShaded, 3);
    EXPECT_EQ(ColourAt(frame, {4.5f, 0.0f, 0.0f}), kWhite);
    EXPECT_EQ(ColourAt(frame, {-3.0f, 0.0f, 0.0f}), kWhite);
    // The faces the camera sees face the sun.
    EXPECT_EQ(ColourAt(frame, {0.0f, 2.0f, 0.0f}), kGrey);
    EXPECT_EQ(ColourAt(frame, {0.0f, 1.0f, -1.0f}), kGrey);
    // Darkened pixels lie only east of the box's middle.
    int middle, row;
    PixelOf({0.0f, 0.0f, 0.0f}, &middle, &row);
    int shaded = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (NearColor(frame.At(x, y), kShaded, 3))
            {
                ++shaded;
                EXPECT_GE(x, middle) << "darkened at " << x << ", " << y;
            }
    EXPECT_GT(shaded, 100);
}

TEST_F(PropPixels, ADecalDarkensTheFloorUnderItsObject)
{
    const std::string picture = WritePicture("decal.tga", 8, 8, 0x80000000);
    const std::string line = "SHADOWTEX " + picture + " 4 4";
    qTerrainObject* object = PlaceBox({line.c_str()}, 0.5f, 0.2f);
    ASSERT_NE(object, nullptr);

    DrawFloor(20.0f);
    DrawObject(object);
    const Frame frame = harness.Present();

    // The decal spans 4 by 4 units around the box, half covering what lies under it.
    EXPECT_PRED3(NearColor, ColourAt(frame, {1.5f, 0.0f, 0.0f}), 0x777777u, 8);
    EXPECT_PRED3(NearColor, ColourAt(frame, {-1.0f, 0.0f, 1.5f}), 0x777777u, 8);
    EXPECT_EQ(ColourAt(frame, {3.0f, 0.0f, 0.0f}), kWhite);
    EXPECT_EQ(ColourAt(frame, {0.0f, 0.0f, -3.0f}), kWhite);
}

TEST_F(PropPixels, AHaloShowsAtItsPlaceOverTheScene)
{
    const std::string picture = WritePicture("halo.tga", 8, 8, 0xFFFFFFFF);
    const std::string line = "GLOW " + picture + " 0 4 0";
    qTerrainObject* object = PlaceBox({line.c_str()}, 0.5f, 1.0f);
    ASSERT_NE(object, nullptr);

    DrawObject(object);
    const Frame frame = harness.Present();

    int x, y;
    PixelOf({0.0f, 4.0f, 0.0f}, &x, &y);
    EXPECT_EQ(frame.At(x, y), kWhite);
    const PixelBox halo = frame.Covered(0x000000);
    // The halo's 8 by 8 picture centred on its place, above the box's top.
    EXPECT_EQ(frame.Count(kWhite), 64);
    EXPECT_LE(std::abs((halo.x0 + halo.x1) / 2 - x), 1);
    int topX, topY;
    PixelOf({0.0f, 1.0f, 0.0f}, &topX, &topY);
    EXPECT_LT(y, topY);
}

namespace
{
//! A lit white wall in the plane z = 2 facing the camera, x from -12 to 12 and y from 0
//! to 10, in cells of one unit, so that lighting worked out at its vertices shows how it
//! falls off across it.
MeshPart Wall()
{
    MeshPart part;
    part.material = NamedMaterial("Wall");
    part.material->flags = kMaterialTwoSided;
    constexpr int kColumns = 24, kRows = 10;
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column <= kColumns; ++column)
        {
            MeshVertex vertex;
            vertex.position[0] = static_cast<float>(column - kColumns / 2);
            vertex.position[1] = static_cast<float>(row);
            vertex.position[2] = 2.0f;
            vertex.normal[2] = -1.0f;
            vertex.diffuse = 0xFFFFFFFF;
            part.vertices.push_back(vertex);
        }
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const auto a = static_cast<uint16_t>(row * (kColumns + 1) + column);
            const auto b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + kColumns + 2),
                       d = static_cast<uint16_t>(a + kColumns + 1);
            part.indices.insert(part.indices.end(), {a, b, c, a, c, d});
        }
    return part;
}

int Red(uint32_t rgb)
{
    return static_cast<int>((rgb >> 16) & 0xFF);
}
} // namespace

TEST_F(PropPixels, LightsThatWereCommittedLightTheWallUnlessTheTerrainSwitchedThemOff)
{
    constexpr uint32_t kAmbient = 0x202020;
    struct Case
    {
        const char* line;
        bool lights;
    };
    // Each lamp stands 2 units in front of the wall, reaching 6.
    const Case cases[] = {
        {"DYNLIGHT 6 255 255 255", true},
        {"LIGHT 6 1 1 1", false}, // switched off by the terrain as it registers it
        {nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line ? c.line : "no lamp");
        device->SetAmbientColor(0xFF000000 | kAmbient);
        std::vector<MeshPart> wallParts;
        wallParts.push_back(Wall());
        qTerrainObject* wall = Place(MakeMesh(*device, std::move(wallParts)), {}, {0.0f, 0.0f, 0.0f});
        std::vector<MeshPart> lampParts;
        lampParts.push_back(Box({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, UnlitMaterial("Lamp")));
        std::vector<const char*> lines;
        if (c.line)
            lines.push_back(c.line);
        qTerrainObject* lamp = Place(MakeMesh(*device, std::move(lampParts)), lines, {0.0f, 3.0f, 0.0f});
        ASSERT_NE(wall, nullptr);
        ASSERT_NE(lamp, nullptr);
        DrawObject(wall);
        const Frame frame = harness.Present();

        // Straight behind the lamp the wall gets 1 - 2/6 of the light on top of the ambient.
        const uint32_t behind = ColourAt(frame, {0.0f, 3.0f, 2.0f});
        EXPECT_NEAR(Red(behind), c.lights ? 0x20 + 170 : 0x20, 4) << std::hex << behind;
        // 5 units aside (5.4 from the lamp) a little of it; 8 aside (8.2) none.
        const int aside = Red(ColourAt(frame, {5.0f, 3.0f, 2.0f}));
        if (c.lights)
            EXPECT_GT(aside, 0x20 + 4);
        else
            EXPECT_EQ(aside, 0x20);
        EXPECT_EQ(ColourAt(frame, {8.0f, 3.0f, 2.0f}), kAmbient);
        EXPECT_EQ(ColourAt(frame, {-8.0f, 3.0f, 2.0f}), kAmbient);

        for (qTerrainObject* object : objects)
            delete object;
        objects.clear();
        device->BeginScene(1);
    }
}

TEST_F(PropPixels, ADynamicLightsFlickerReachesTheWallThroughItsCommits)
{
    device->SetAmbientColor(0xFF000000);
    std::vector<MeshPart> wallParts;
    wallParts.push_back(Wall());
    qTerrainObject* wall = Place(MakeMesh(*device, std::move(wallParts)), {}, {0.0f, 0.0f, 0.0f});
    std::vector<MeshPart> lampParts;
    lampParts.push_back(Box({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, UnlitMaterial("Lamp")));
    qTerrainObject* lamp = Place(MakeMesh(*device, std::move(lampParts)),
                                 {"DYNLIGHT 6 255 255 255 FLICKER 1000 1000 0 100"}, {0.0f, 3.0f, 0.0f});
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(lamp, nullptr);
    auto* prop = static_cast<DynLightProp*>(lamp->FindPropByCreator(&DynLightProp::Create));
    ASSERT_NE(prop, nullptr);
    FlickerLight& flicker = prop->lamp;

    // Rising from nothing to the full colour over a period of 1000 ms: the hook at 100 ms
    // into it gives a tenth, at 900 ms nine tenths. The wall straight behind the lamp gets
    // 1 - 2/6 of that.
    int red[2];
    const int32_t into[2] = {100, 900};
    for (int frame = 0; frame < 2; ++frame)
    {
        if (frame > 0)
            device->BeginScene(1);
        flicker.rising = true;
        flicker.periodLength = 1000;
        flicker.periodStart = static_cast<int32_t>(device->GetTime()) - into[frame];
        prop->PROP_HOOK(PostRender)(lamp, 0.016f);
        DrawObject(wall);
        red[frame] = Red(ColourAt(harness.Present(), {0.0f, 3.0f, 2.0f}));
        const float share = static_cast<float>(into[frame]) / 1000.0f;
        EXPECT_NEAR(red[frame], 255.0f * share * 2.0f / 3.0f, 4) << "at " << into[frame] << " ms";
    }
    EXPECT_GT(red[1], red[0] + 100);
}
