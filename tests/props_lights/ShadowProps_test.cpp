// Shadow volumes and shadow decals on the recording device, in both builds.
#include "props_lights/LightWorld.h"

#include "core/Quaternion.h"
#include "core/Random.h"
#include "core/TeskError.h"
#include "mesh/MeshBuilder.h"
#include "model/qVisual.h"
#include "props/ShadowProps.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
// Fixture that puts the slanted sun in place before a test places anything. A volume takes the
// sun's direction when it is built, at the object's first Draw, so a test that wants another sun
// calls SunAlong before that.
class ShadowProps : public LightWorld
{
protected:
    void SetUp() override
    {
        LightWorld::SetUp();
        // A sun that shines along no face of an upright box.
        SunAlong(kSlantedSun);
    }

    // No component is zero, so each face of an upright box is clearly lit or unlit: -x, +y and -z
    // are lit, the other three are not. Of the 12 edges, 6 then separate a lit face from an unlit
    // one.
    static constexpr Vector3 kSlantedSun{1.0f, -2.0f, 0.5f};

    static DynShadowProp* ShadowOf(const qTerrainObject* object) { return Prop<DynShadowProp>(object); }

    //! The volume's vertex positions in use.
    static std::vector<Vector3> VolumePositions(const DynShadowProp& shadow)
    {
        std::vector<Vector3> out;
        // Bounded by the count and not by the vector's size, because the buffer may be larger than
        // what is used: the editor's cube has room for 48 vertices and uses 24.
        for (int32_t i = 0; i < shadow.volumeVertexCount; ++i)
            out.push_back(PositionOf(shadow.volumeVertices[static_cast<size_t>(i)]));
        return out;
    }

    //! Turns the object by the angle about the vertical axis.
    static void TurnAboutY(qTerrainObject* object, float angle)
    {
        // Only the four entries of a turn about y are written, so this relies on a default Matrix3
        // being the identity. The angle is in radians and replaces the object's earlier rotation;
        // it does not add to it.
        Matrix3 rotation;
        rotation.m[0] = std::cos(angle);
        rotation.m[2] = -std::sin(angle);
        rotation.m[6] = std::sin(angle);
        rotation.m[8] = std::cos(angle);
        object->SetRotation(rotation);
    }

    //! The draws the device was asked for since the mark.
    std::vector<DrawnArrays> DrawsSince(size_t mark) const
    {
        // A copy, so later draws do not disturb it. The mark is the value of device.draws.size()
        // taken before the calls of interest.
        return {device.draws.begin() + static_cast<std::ptrdiff_t>(mark), device.draws.end()};
    }
};
} // namespace

// ---- DYNSHADOW, both builds ----

TEST_F(ShadowProps, NothingIsBuiltWhileTheTerrainHasNoStencilShadows)
{
    // Cleared before the first Draw, since that is when the volume would be built. The property
    // itself is still attached, which is why ShadowOf can be read below.
    world.terrain->stencilShadows = 0;
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    EXPECT_TRUE(ShadowOf(object)->volumeVertices.empty());
    EXPECT_FALSE(DynShadowProp::HasShadowVolume(object));
}

TEST_F(ShadowProps, TheRangeDecidesFromTheCameraWhetherTheShadowIsDrawn)
{
    struct Case
    {
        const char* line;
        float cameraX;
        bool drawn;
    };
    // The box stands at the origin, so the camera's x is its distance. The limit is inclusive: 30
    // is still drawn at a range of 30 and 30.5 is not. Without a number there is no limit at 1000
    // units.
    const Case cases[] = {
        {"DYNSHADOW 30", 30.0f, true},
        {"DYNSHADOW 30", 30.5f, false},
        {"DYNSHADOW", 1000.0f, true},
        {"DYNSHADOW 30", 3.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.line << " seen from " << c.cameraX);
        qTerrainObject* object = PlaceBox({c.line});
        ASSERT_NE(object, nullptr);
        // The camera has to be moved before Draw, because active is decided there.
        CameraAt(c.cameraX, 0.0f, 0.0f);
        Draw(object, 0.016f);
        EXPECT_EQ(ShadowOf(object)->active, c.drawn);
        EXPECT_EQ(DynShadowProp::HasShadowVolume(object), c.drawn);
        world.Remove(object);
    }
    // An object without the property is a valid argument and simply has no volume.
    EXPECT_FALSE(DynShadowProp::HasShadowVolume(PlaceBox({})));
}

TEST_F(ShadowProps, TurningOrScalingRebuildsTheVolumeMovingOrANewSunDoesNot)
{
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    // Kept as a copy, because shadow refers to the live property, whose buffer the later draws
    // rewrite.
    const std::vector<Vector3> built = VolumePositions(shadow);
    ASSERT_FALSE(built.empty());

    // The position and the sun change together, and the vertical sun would give a different volume
    // if one were built now. Equal positions therefore show that neither change caused a rebuild.
    object->SetPosition(10.0f, 3.0f, -7.0f);
    SunAlong({0.0f, -1.0f, 0.0f});
    Draw(object, 0.016f);
    EXPECT_EQ(VolumePositions(shadow), built);

    // The first sun is put back before turning, so that a difference can come only from the
    // rotation.
    SunAlong(kSlantedSun);
    TurnAboutY(object, 0.5f);
    Draw(object, 0.016f);
    const std::vector<Vector3> turned = VolumePositions(shadow);
    EXPECT_NE(turned, built);
    // Written straight into the instance, with no setter to announce it, so Draw has to notice the
    // new scale by itself. The result is compared with the turned volume to single out the effect
    // of the scale.
    object->instance->scale = 2.0f;
    Draw(object, 0.016f);
    EXPECT_NE(VolumePositions(shadow), turned);
}

TEST_F(ShadowProps, DetachLeavesNothingBuilt)
{
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    DynShadowProp& shadow = *ShadowOf(object);
    // Called directly while the object lives on, so that the property can still be read
    // afterwards. The count is checked besides the vector because the two are kept separately.
    shadow.Detach(object);
    EXPECT_TRUE(shadow.volumeVertices.empty());
    EXPECT_EQ(shadow.volumeVertexCount, 0);
    EXPECT_EQ(shadow.cachedScale, 0.0f);
#if !defined(TESK_BUILD_GAME)
    EXPECT_EQ(shadow.edges.count, 0);
#endif
}

TEST_F(ShadowProps, TheTerrainsPassCountsEachVisibleVolumeTwiceAndDarkensTheScreenOnce)
{
    qTerrainObject* shadowed = PlaceBox({"DYNSHADOW"});
    qTerrainObject* hidden = PlaceBox({"DYNSHADOW"}, 1.0f, 10.0f, 0.0f);
    qTerrainObject* plain = PlaceBox({});
    ASSERT_NE(shadowed, nullptr);
    ASSERT_NE(hidden, nullptr);
    Draw(shadowed, 0.016f);
    Draw(hidden, 0.016f);
    // Hidden only after its Draw, so this object does have a volume and the flag alone keeps it
    // out of the pass.
    hidden->hidden = 1;
    qTerrain& terrain = *world.terrain;
    // The list is filled by hand, as this test runs the terrain's pass without searching for
    // visible objects first. It holds one object that counts, one hidden and one without a shadow.
    terrain.visibleObjects[0] = shadowed;
    terrain.visibleObjects[1] = hidden;
    terrain.visibleObjects[2] = plain;
    terrain.visibleObjectCount = 3;

    const size_t mark = device.draws.size();
    terrain.RenderTerrain();
    EXPECT_EQ(terrain.shadowVolumeCount, 1);
    const std::vector<DrawnArrays> draws = DrawsSince(mark);
#if defined(TESK_BUILD_GAME)
    const size_t callsPerCount = 2; // the sides and the far cap
#else
    const size_t callsPerCount = 1;
#endif
    // Two counting passes over one volume and a single darkening quad: 3 draws in the editor, and
    // 5 in the game, where each pass also draws the cap.
    ASSERT_EQ(draws.size(), 2 * callsPerCount + 1);
    // The step skips the game's cap draws: k is 0 and 1 in the editor, 0 and 2 in the game, so the
    // sides are compared each time.
    for (size_t k = 0; k < 2 * callsPerCount; k += callsPerCount)
    {
        EXPECT_EQ(draws[k].vertexCount, ShadowOf(shadowed)->volumeVertexCount);
        EXPECT_EQ(draws[k].indices.size(), static_cast<size_t>(ShadowOf(shadowed)->volumeIndexCount));
    }
    // An offset of 0 or more means the format has already transformed positions, which tells the
    // screen quad from the volume's draws.
    EXPECT_GE(draws.back().format.offsets[VertexFormat::kTransformedPosition], 0) << "the darkening quad";

    // Out of range, nothing is counted and nothing darkened.
    terrain.visibleObjectCount = 1;
    // The new range takes effect only with the next Draw, so that has to come before
    // RenderTerrain. The mark is taken after it, leaving out whatever Draw itself asked for.
    ShadowOf(shadowed)->range = 1.0f;
    CameraAt(20.0f, 0.0f, 0.0f);
    Draw(shadowed, 0.016f);
    const size_t after = device.draws.size();
    terrain.RenderTerrain();
    EXPECT_EQ(device.draws.size(), after);
    terrain.visibleObjectCount = 0;
}

// ---- the editor's volume: silhouette edges drawn out from the sun ----

#if !defined(TESK_BUILD_GAME)

TEST_F(ShadowProps, ACubeKeepsTwelveEdgesAndSixOfThemMakeTheVolume)
{
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    // The box's 12 triangles have 18 distinct edges; the 6 diagonals lie flat within a face and
    // are dropped.
    EXPECT_EQ(shadow.edges.count, 12);
    EXPECT_EQ(shadow.openEdges.count, 0);
    EXPECT_FALSE(shadow.notClosed);
    // The buffers have room for all 12 edges as silhouettes, at 4 vertices and 6 indices each: 48
    // and 72. The 6 actual silhouette edges use 24 and 36 of that.
    EXPECT_EQ(shadow.volumeVertices.size(), 48u);
    EXPECT_EQ(shadow.volumeIndices.size(), 72u);
    ASSERT_EQ(shadow.volumeVertexCount, 24);
    ASSERT_EQ(shadow.volumeIndexCount, 36);
    EXPECT_TRUE(device.debugLines.empty());

    // Each quad: the two ends of a silhouette edge just inside the cube, then both drawn
    // 50 units away from the sun.
    const Vector3 away = kSlantedSun * 50.0f;
    const std::vector<Vector3> p = VolumePositions(shadow);
    for (size_t q = 0; q < 6; ++q)
    {
        ExpectNear(p[q * 4 + 2], p[q * 4] + away, 1e-3f);
        ExpectNear(p[q * 4 + 3], p[q * 4 + 1] + away, 1e-3f);
        for (size_t end : {q * 4, q * 4 + 1})
        {
            // The tolerance leaves room for an inset of 0.01 and rounding. The box spans y from 0
            // to 2, so 1 is subtracted to measure y from its centre like x and z.
            EXPECT_NEAR(std::fabs(p[end].x), 1.0f, 0.011f);
            EXPECT_NEAR(std::fabs(p[end].y - 1.0f), 1.0f, 0.011f);
            EXPECT_NEAR(std::fabs(p[end].z), 1.0f, 0.011f);
        }
        // Two triangles that share the diagonal between the quad's second and third vertex; for q
        // = 1 they are 4, 5, 6 and 5, 7, 6.
        const std::vector<uint16_t> expected = {uint16_t(q * 4),     uint16_t(q * 4 + 1), uint16_t(q * 4 + 2),
                                                uint16_t(q * 4 + 1), uint16_t(q * 4 + 3), uint16_t(q * 4 + 2)};
        EXPECT_EQ(std::vector<uint16_t>(shadow.volumeIndices.begin() + static_cast<std::ptrdiff_t>(q * 6),
                                        shadow.volumeIndices.begin() + static_cast<std::ptrdiff_t>(q * 6 + 6)),
                  expected);
        EXPECT_EQ(shadow.volumeVertices[q * 4].diffuse, 0x5F000000u);
    }
}

TEST_F(ShadowProps, ASunStraightAboveACubeCastsAnEmptyVolume)
{
    // The four sides now lie exactly along the light, the case kSlantedSun avoids. The edge list
    // is still complete with 12; it is the counts in use that come out as 0.
    SunAlong({0.0f, -1.0f, 0.0f});
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    EXPECT_EQ(shadow.edges.count, 12);
    EXPECT_EQ(shadow.volumeVertexCount, 0);
    EXPECT_EQ(shadow.volumeIndexCount, 0);
}

TEST_F(ShadowProps, AnOpenPlaneIsReportedAndItsRimCastsTheShadow)
{
    SunAlong({0.0f, -1.0f, 0.0f});
    std::vector<MeshPart> parts;
    parts.push_back(Square(2.0f, 1.0f, NamedMaterial("Pane")));
    qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}, "Sheet"));
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    EXPECT_TRUE(shadow.notClosed);
    EXPECT_EQ(shadow.openEdges.count, 4);
    EXPECT_EQ(shadow.edges.count, 4) << "the diagonal lies flat";
    // One message for each of the four rim edges, with the name of the library entry, hence four
    // equal lines.
    EXPECT_EQ(device.debugLines, std::vector<std::string>(4, "Can't create shadow for Sheet, mesh is not closed"));
    // Each of the 4 rim edges gives a quad of 4 vertices, although it has a face on one side only.
    EXPECT_EQ(shadow.volumeVertexCount, 16);

    // Not looked for again once a mesh is known to be open.
    Draw(object, 0.016f);
    // Turning makes the next Draw build the volume again, so the unchanged number of messages
    // covers a rebuild as well as a plain redraw.
    TurnAboutY(object, 0.3f);
    Draw(object, 0.016f);
    EXPECT_EQ(device.debugLines.size(), 4u);
}

TEST_F(ShadowProps, TheEditorDrawsTheOpenEdgesThroughTheObject)
{
    std::vector<MeshPart> parts;
    parts.push_back(Square(2.0f, 1.0f, NamedMaterial("Pane")));
    const int16_t entry = MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}, "Sheet");
    qTerrainObject* object = Place(entry, 5.0f, 0.0f, 0.0f);
    ASSERT_NE(object, nullptr);
    // Builds the volume and finds the open edges ahead of the loop, so that the draws counted
    // there are the lines alone.
    Draw(object, 0.016f);

    for (uint8_t editor : {0, 1})
    {
        SCOPED_TRACE(testing::Message() << "editor mode " << int(editor));
        qTerrain::EditorMode = editor;
        const size_t mark = device.draws.size();
        // The log is emptied so that the search below finds the calls of this Draw and none from
        // an earlier one.
        device.log.Clear();
        Draw(object, 0.016f);
        const std::vector<DrawnArrays> lines = DrawsSince(mark);
        ASSERT_EQ(lines.size(), editor ? 4u : 0u);
        for (const DrawnArrays& line : lines)
        {
            EXPECT_EQ(line.type, kLineList);
            ASSERT_EQ(line.vertexCount, 2);
            for (int end = 0; end < 2; ++end)
            {
                const MeshVertex v = line.VertexAt<MeshVertex>(end);
                EXPECT_EQ(v.diffuse, 0xFF0000FFu);
                // The sheet lies at height 1 and its normal points up, so 0.01 along it gives
                // 1.01. The position is in the object's own space; its x of 5 comes from the world
                // matrix checked below.
                EXPECT_FLOAT_EQ(v.position[1], 1.01f) << "moved out along the normal";
            }
        }
        if (editor)
        {
            EXPECT_FLOAT_EQ(device.world[12], 5.0f) << "drawn in the object's transform";
            const std::vector<std::string> calls = device.log.Texts();
            // A text that was not logged gives the size of the list, so a missing
            // SetDepthTest(false) fails the comparison. The check of depthTest afterwards covers
            // the state left behind.
            const auto at = [&](const std::string& text)
            { return std::find(calls.begin(), calls.end(), text) - calls.begin(); };
            EXPECT_LT(at("SetDepthTest(false)"), at("SetDepthTest(true)"));
            EXPECT_TRUE(device.depthTest);
            EXPECT_EQ(device.material, nullptr);
        }
    }
}

TEST_F(ShadowProps, OnlyOpaqueSurfacesCastAndAModelWithoutThemCastsNothing)
{
    qMaterial* glass = NamedMaterial("Glass");
    glass->SetBlendPreset(13);
    std::vector<MeshPart> parts;
    // The same closed box that PlaceBox makes, so the material is the one reason for it to cast
    // nothing. No edges are gathered at all, and so none is reported as open.
    parts.push_back(Box({-1, 0, -1}, {1, 2, 1}, glass));
    qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}));
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    EXPECT_EQ(shadow.edges.count, 0);
    EXPECT_TRUE(shadow.volumeVertices.empty());
    EXPECT_TRUE(device.debugLines.empty());
    EXPECT_FALSE(DynShadowProp::HasShadowVolume(object));
}

TEST_F(ShadowProps, ANeighbourInAnotherPrimitiveIsFoundWhateverItsIndices)
{
    // A tetrahedron a b c d in two primitives of two faces each, numbered so that the face
    // a-b-c of one and the face a-d-b of the other, which share the edge a-b, are both
    // (0, 1, 2) in their own primitive.
    const Vector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2), d(0.5f, 2, 0.5f);
    const auto corner = [](const Vector3& p)
    {
        MeshVertex v;
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        return v;
    };
    std::vector<MeshPart> parts(2);
    parts[0].material = NamedMaterial("Near");
    parts[0].vertices = {corner(a), corner(b), corner(c), corner(d)};
    parts[0].indices = {0, 1, 2, 0, 2, 3}; // a b c, a c d
    // The pair (0, 1) is the edge a-b in the first primitive but a-d here, so neighbours have to
    // be matched by vertex position. Matching by index would join the wrong faces.
    parts[1].material = NamedMaterial("Far");
    parts[1].vertices = {corner(a), corner(d), corner(b), corner(c)};
    parts[1].indices = {0, 1, 2, 1, 3, 2}; // a d b, d c b
    qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}));
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    EXPECT_FALSE(ShadowOf(object)->notClosed);
    // Four faces of three edges, each edge shared by two faces: 4 * 3 / 2 = 6, and none of them
    // lies flat.
    EXPECT_EQ(ShadowOf(object)->edges.count, 6);
    EXPECT_TRUE(device.debugLines.empty());
}

TEST_F(ShadowProps, AVolumeTooLargeForOneCallIsDrawnInRunsThatIndicesReach)
{
    // 2800 separate cubes: 16800 silhouette quads, 67200 vertices.
    std::vector<MeshPart> parts(2);
    for (int i = 0; i < 2800; ++i)
    {
        // A grid of 20 by 20 by 7 with gaps of 2 units, so that no two cubes share an edge
        // position. Cube 421, for example, stands at (3, 3, 3).
        const Vector3 at(static_cast<float>(i % 20) * 3.0f, static_cast<float>(i / 400) * 3.0f,
                         static_cast<float>((i / 20) % 20) * 3.0f);
        MeshPart cube = Box(at, at + Vector3(1, 1, 1), nullptr);
        MeshPart& part = parts[static_cast<size_t>(i % 2)];
        // The cube's indices start at 0 and are shifted by the vertices already in the part.
        // Splitting the cubes into two parts of 1400 helps keep that base within 16 bits.
        const auto base = static_cast<uint16_t>(part.vertices.size());
        part.vertices.insert(part.vertices.end(), cube.vertices.begin(), cube.vertices.end());
        for (uint16_t index : cube.indices)
            part.indices.push_back(static_cast<uint16_t>(base + index));
    }
    parts[0].material = NamedMaterial("Even");
    parts[1].material = NamedMaterial("Odd");
    qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}));
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    ASSERT_EQ(shadow.volumeIndexCount, 6 * 16800);

    const size_t mark = device.draws.size();
    qMaterial material;
    DynShadowProp::DrawShadowVolume(object, &material);
    const std::vector<DrawnArrays> draws = DrawsSince(mark);
    // A 16-bit index reaches 65536 vertices, which is 16384 quads. The first draw takes those and
    // the second the remaining 416, with 1664 vertices.
    ASSERT_EQ(draws.size(), 2u);
    size_t quads = 0;
    for (const DrawnArrays& draw : draws)
    {
        EXPECT_LE(draw.vertexCount, 65536);
        // Six indices for every four vertices means that a run holds whole quads. The next check
        // shows that its indices count from the run's own first vertex.
        EXPECT_EQ(draw.indices.size() * 4, static_cast<size_t>(draw.vertexCount) * 6);
        EXPECT_LT(*std::max_element(draw.indices.begin(), draw.indices.end()), draw.vertexCount);
        EXPECT_EQ(draw.material, &material);
        quads += draw.indices.size() / 6;
    }
    EXPECT_EQ(quads, 16800u);
    // The second run starts where the first ended.
    ExpectNear(PositionOf(draws[1].VertexAt<MeshVertex>(0)), PositionOf(shadow.volumeVertices[4 * 16384]));
}

#else // the game's volume: the outline as seen from the sun, drawn out

TEST_F(ShadowProps, TheGamesVolumeIsTheOutlineSeenFromTheSunDrawnOut)
{
    SunAlong({0.0f, -1.0f, 0.0f});
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    // A square outline: four hull vertices and their copies.
    ASSERT_EQ(shadow.volumeVertexCount, 8);
    // Four sides of two triangles each make 24 indices. The far cap is kept apart in capIndices
    // and runs through the copies, vertices 4 to 7, in descending order.
    EXPECT_EQ(shadow.volumeIndexCount, 24);
    EXPECT_EQ(shadow.capIndices, (std::vector<uint16_t>{7, 6, 5, 4}));
    const std::vector<Vector3> p = VolumePositions(shadow);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(std::fabs(p[i].x), 0.99f, 1e-5f);
        EXPECT_NEAR(std::fabs(p[i].z), 0.99f, 1e-5f);
        // The hull lies at 0.99 instead of 1, and the same factor fits the length here: 50 * 0.99
        // = 49.5.
        ExpectNear(p[4 + i], p[i] + Vector3(0.0f, -49.5f, 0.0f), 1e-3f);
    }
    // Each side triangle joins hull vertices with copies.
    for (size_t t = 0; t < 8; ++t)
    {
        int copies = 0;
        for (size_t k = 0; k < 3; ++k)
            copies += shadow.volumeIndices[t * 3 + k] >= 4 ? 1 : 0;
        // None or three copies would mean a triangle lying in the near or far outline instead of
        // joining the two.
        EXPECT_TRUE(copies == 1 || copies == 2) << "triangle " << t;
    }
}

TEST_F(ShadowProps, TheGamesVolumeTurnsWithItsObjectAndIsDrawnAtItsPlaceOnly)
{
    SunAlong({0.0f, -1.0f, 0.0f});
    qTerrainObject* object = PlaceBox({"DYNSHADOW"}, 1.0f, 6.0f, -4.0f);
    ASSERT_NE(object, nullptr);
    TurnAboutY(object, 3.14159265f / 4.0f);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    ASSERT_EQ(shadow.volumeVertexCount, 8);
    float widest = 0.0f;
    for (const Vector3& p : VolumePositions(shadow))
        widest = std::max(widest, std::fabs(p.x));
    // A turn of 45 degrees brings the corners, sqrt(2) from the axis, onto the x axis: 1.414 *
    // 0.99 is about 1.4. An unturned box would give 0.99.
    EXPECT_NEAR(widest, std::sqrt(2.0f) * 0.99f, 1e-4f);

    qMaterial material;
    DynShadowProp::DrawShadowVolume(object, &material);
    // Translation only: the rotation is already in the volume's vertices, and the object's full
    // transform would apply it a second time.
    const float place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 6, 0, -4, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(device.world[k], place[k]) << k;
    ASSERT_GE(device.draws.size(), 2u);
    // The sides come first as a list and the far cap last as a fan, so the order of these two
    // draws matters here.
    EXPECT_EQ(device.draws[device.draws.size() - 2].type, kTriangleList);
    EXPECT_EQ(device.draws.back().type, kTriangleFan);
}

TEST_F(ShadowProps, AnIndoorObjectsShadowEndsOnTheFloorJustBelowIt)
{
    SunAlong({0.0f, -1.0f, 0.0f});
    qTerrainObject* object = PlaceBox({"DYNSHADOW"});
    ASSERT_NE(object, nullptr);
    // Set before the first Draw, because the length of the volume is settled when it is built.
    object->indoor = 1;
    Draw(object, 0.016f);
    const std::vector<Vector3> p = VolumePositions(*ShadowOf(object));
    ASSERT_EQ(p.size(), 8u);
    // Vertices 4 to 7 are the far copies. They end at -0.1 * 0.99 = -0.099, just under the box's
    // base at 0, where an outdoor volume goes on for 49.5 units.
    for (int i = 4; i < 8; ++i)
        EXPECT_NEAR(p[i].y, -0.099f, 1e-5f);
}

TEST_F(ShadowProps, AModelOfMoreVerticesThanIndicesReachStillCastsItsOutline)
{
    SunAlong({0.0f, -1.0f, 0.0f});
    std::vector<MeshPart> parts(2);
    // A fixed seed gives the same cloud on each run. The two parts together have 80000 vertices,
    // past the 65536 a 16-bit index can tell apart, though each part alone stays below that.
    Random scatter(3);
    for (MeshPart& part : parts)
    {
        part.material = NamedMaterial("Cloud");
        for (int i = 0; i < 40000; ++i)
        {
            MeshVertex v;
            v.position[0] = static_cast<float>(scatter.Next() % 1000) * 0.001f;
            v.position[1] = 1.0f;
            v.position[2] = static_cast<float>(scatter.Next() % 1000) * 0.001f;
            part.vertices.push_back(v);
        }
        part.indices = {0, 1, 2};
    }
    qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {"DYNSHADOW"}));
    ASSERT_NE(object, nullptr);
    Draw(object, 0.016f);
    const DynShadowProp& shadow = *ShadowOf(object);
    // The smallest outline is a triangle, with 3 hull vertices and 3 copies. The indices below
    // must refer to these and not to the model's own vertices, whose numbers may not fit.
    ASSERT_GE(shadow.volumeVertexCount, 6);
    for (uint16_t index : shadow.volumeIndices)
        EXPECT_LT(index, shadow.volumeVertexCount);
    for (uint16_t index : shadow.capIndices)
        EXPECT_LT(index, shadow.volumeVertexCount);
}

#endif

// ---- SHADOWTEX ----

TEST_F(ShadowProps, ADecalTakesTheModelsFootprintTimesItsFactors)
{
    // Registered before anything is placed, since the material and its texture are already
    // expected to exist before the first Draw.
    AddPicture("shadow.tga");
    struct Case
    {
        const char* line;
        float width, depth;
    };
    // The crate covers 4 by 6 units. Factors 2 and 0.5 make that 8 by 3; without factors both
    // count as 1 and the footprint stays as it is.
    const Case cases[] = {{"SHADOWTEX shadow.tga 2 0.5", 8.0f, 3.0f}, {"SHADOWTEX shadow.tga", 4.0f, 6.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::vector<MeshPart> parts;
        parts.push_back(Box({-2, 0, -3}, {2, 1, 3}, NamedMaterial("Crate")));
        qTerrainObject* object = Place(MeshEntry(MakeMesh(device, std::move(parts)), {c.line}));
        ASSERT_NE(object, nullptr);
        const ShadowTexProp* decal = Prop<ShadowTexProp>(object);
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(object->preRender, 1);
        EXPECT_FLOAT_EQ(decal->decal.size[0], c.width);
        EXPECT_FLOAT_EQ(decal->decal.size[1], 1.0f);
        EXPECT_FLOAT_EQ(decal->decal.size[2], c.depth);
        ASSERT_NE(decal->decal.material, nullptr);
        EXPECT_STREQ(decal->decal.material->name, "ShadowMat");
        // AddPicture describes the file as 32-bit, so this format shows that the picture was
        // converted on loading.
        EXPECT_EQ(decal->decal.material->texture->GetFormat(), kFormatARGB4444);

        const size_t mark = device.draws.size();
        Draw(object, 0.016f);
        ASSERT_EQ(DrawsSince(mark).size(), 1u);
        EXPECT_EQ(DrawsSince(mark)[0].operation, "DrawPrimitive");
        EXPECT_FLOAT_EQ(world.camera->GetNearClip(), 0.05f) << "the near distance comes back";
    }
}

TEST_F(ShadowProps, ADecalWithoutAPictureRefusesItsObjectInTheEditorOnly)
{
    const int16_t entry = Entry({"SHADOWTEX"});
    qTerrainObject* object = Place(entry);
#if defined(TESK_BUILD_GAME)
    // The game keeps a property whose answer is no value it acts on.
    ASSERT_NE(object, nullptr);
    // The property stays attached but has no quad and asks for no pre-render call, so there is
    // nothing for it to draw.
    EXPECT_EQ(object->preRender, 0);
    EXPECT_EQ(Prop<ShadowTexProp>(object)->decal.quad, nullptr);
#else
    EXPECT_EQ(object, nullptr);
#endif
}
