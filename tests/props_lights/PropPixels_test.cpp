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
