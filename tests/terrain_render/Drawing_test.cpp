// Drawing the visible set: objects with their hooks and light tint, the shadow pass, the
// water and the detail objects.
#include "terrain_render/RenderWorld.h"

#include "model/qVisual.h"
#include "terrain/TerrainVertex.h"
#include "terrain/qTerrainDB.h"

#include <algorithm>
#include <string>

namespace
{
// Checks how the terrain draws what it has picked as visible, by reading back the device's
// recorded call log and vertex arrays. The drawing tests put objects into the world, call
// BuildVisibleSet and then RenderObjects or RenderTerrain, which work on the lists left by that
// call. Log or draws are cleared between the steps, so what is counted comes from the call under
// test. The detail tests derive from the same fixture, add a detail table with a single record,
// and in two cases fill the buffers through AddDetailObjects directly.
class DrawingTest : public RenderWorldTest
{
protected:
    // An object put at the origin lies 60 units ahead of this camera, inside the 80 passed as the
    // last argument.
    DrawingTest() { Look(Vector3(0.0f, 10.0f, -60.0f), Vector3(0.0f, -0.2f, 1.0f), 80.0f); }

    //! Log position of the first call whose text begins with prefix (the log's size when none).
    size_t LogIndex(const std::string& prefix, size_t from = 0)
    {
        const std::vector<std::string> texts = world.device.log.Texts();
        // The index counts from the start of the log even when from is given, so results of
        // different searches can be compared with each other.
        for (size_t i = from; i < texts.size(); ++i)
            if (texts[i].rfind(prefix, 0) == 0)
                return i;
        return texts.size();
    }
    // Relies on LogIndex returning the log's size for a missing call, which needs one text per
    // recorded call.
    bool Logged(const std::string& prefix) { return LogIndex(prefix) < world.device.log.calls.size(); }
    std::vector<std::string> Calls(const std::string& name) { return world.device.log.Texts(name); }

    //! The screen-sized darkening quad, when one was drawn.
    const DrawnArrays* ShadeQuad()
    {
        // The quad is told from other draws by its vertex stride and its four vertices. The
        // pointer leads into the device's list and is valid only until that list is cleared or
        // grows.
        for (const DrawnArrays& draw : world.device.draws)
            if (draw.format.stride == sizeof(ScreenVertex) && draw.vertexCount == 4)
                return &draw;
        return nullptr;
    }
    qVisual* PartOf(const qTerrainObject* object) { return object->GetEntry()->GetPart(); }
};

// The hidden object stays in the visible set; the hidden flag takes effect in RenderObjects, where
// showHidden overrides it. Its post-render hook runs in both cases, its pre-render hook and its
// tint only when it is drawn.
TEST_F(DrawingTest, HiddenObjectsAreNeitherDrawnNorTintedButKeepTheirPostRenderHooks)
{
    world.device.ambient = 0xFF808080;
    qTerrainObject* shown = Put(0.0f, 0.0f, {"PRE", "POST"});
    qTerrainObject* hidden = Put(10.0f, 0.0f, {"PRE", "POST", "SHADE 0xFF000000"});
    hidden->hidden = 1;
    hidden->indoor = 1;
    terrain().BuildVisibleSet();
    ASSERT_TRUE(ObjectVisible(hidden));

    struct Case
    {
        uint8_t showHidden;
        int32_t drawn;
        int preRenders, ambientChanges;
    };
    // With showHidden 0 one object is drawn and the ambient colour is left alone. With 1 both are
    // drawn, and the hidden one's tint sets the ambient colour twice: once to darken it, once to
    // put it back.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 2, 1, 2}})
    {
        SCOPED_TRACE(static_cast<int>(c.showHidden));
        hookCounts.Clear();
        world.device.log.Clear();
        terrain().showHidden = c.showHidden;
        terrain().BuildVisibleSet();
        terrain().RenderObjects();
        EXPECT_EQ(terrain().drawnObjectCount, c.drawn);
        EXPECT_EQ(hookCounts.preRenders[shown], 1);
        EXPECT_EQ(hookCounts.preRenders[hidden], c.preRenders);
        EXPECT_EQ(hookCounts.postRenders[shown], 1);
        EXPECT_EQ(hookCounts.postRenders[hidden], 1);
        EXPECT_EQ(world.device.log.Count("SetAmbientColor"), c.ambientChanges);
    }
    // Each hook ran with its own object's visual as the terrain's hook visual.
    EXPECT_NE(std::find(hookCounts.hookVisuals.begin(), hookCounts.hookVisuals.end(), PartOf(hidden)),
              hookCounts.hookVisuals.end());
    EXPECT_NE(std::find(hookCounts.hookVisuals.begin(), hookCounts.hookVisuals.end(), PartOf(shown)),
              hookCounts.hookVisuals.end());
}

// Worked example for 0xFF804000: red is 128 / 255 + 0.2 = 0.702, so ambient 128 becomes 89 (0x59)
// and sun 200 becomes 140 (0x8C), fractions cut off. Blue has tint 0 and keeps a fifth: 25 (0x19)
// and 40 (0x28). A white tint would give 1.2, which the limit of 1 turns into no change.
TEST_F(DrawingTest, ATintKeepsAFifthOfTheLightAndIsUndoneAfterTheObject)
{
    world.device.ambient = 0xFF808080;
    world.device.CreateLight(&terrain().sunLight);
    terrain().sunLight->color = 0xFFC8C8C8;
    struct Case
    {
        const char* shade;
        ARGB ambient, sun;
    };
    // channel × min(tint / 255 + 0.2, 1)
    for (const Case& c :
         {Case{"SHADE 0xFF000000", 0xFF191919, 0xFF282828}, Case{"SHADE 0xFFFFFFFF", 0xFF808080, 0xFFC8C8C8},
          Case{"SHADE 0xFF804000", 0xFF593919, 0xFF8C5A28}})
    {
        SCOPED_TRACE(c.shade);
        qTerrainObject* object = Put(0.0f, 0.0f, {c.shade});
        object->indoor = 1;
        terrain().BuildVisibleSet();
        world.device.log.Clear();
        terrain().RenderObjects();
        const std::vector<std::string> ambient = Calls("SetAmbientColor");
        // Exactly two calls: the tinted colour before the object and the device's former colour
        // after it. A missing second call would leave the tint on whatever is drawn next.
        ASSERT_EQ(ambient.size(), 2u);
        EXPECT_EQ(ambient[0], "SetAmbientColor(" + ArgText(c.ambient) + ")");
        EXPECT_EQ(ambient[1], "SetAmbientColor(0xFF808080)");
        const std::vector<std::string> commits = Calls("Commit");
        // The sun's colour reaches the device through Commit, so it too is sent twice, tinted and
        // then restored.
        ASSERT_EQ(commits.size(), 2u);
        EXPECT_NE(commits[0].find(ArgText(c.sun)), std::string::npos) << commits[0];
        EXPECT_NE(commits[1].find("0xFFC8C8C8"), std::string::npos) << commits[1];
        EXPECT_EQ(terrain().sunLight->color, 0xFFC8C8C8u);
        // The object goes before the next case, so that each pass sees a single tint and the
        // counts of two hold.
        world.Remove(object);
    }
    // The light was created by this test, so it is released here and the terrain's pointer is
    // cleared rather than left dangling.
    terrain().sunLight->Release();
    terrain().sunLight = nullptr;
}

// Selection lasts for one drawing: RenderObjects draws the box as lines, then resets both the
// object's flag and the mesh's showBounds. The second RenderObjects uses the same visible set and
// must draw no lines.
TEST_F(DrawingTest, ASelectedObjectIsDrawnWithItsBoxOnce)
{
    qTerrainObject* object = Put(0.0f, 0.0f);
    object->selected = 1;
    terrain().BuildVisibleSet();
    auto lineDraws = [&]
    {
        return std::count_if(world.device.draws.begin(), world.device.draws.end(),
                             [](const DrawnArrays& draw) { return draw.type == kLineList; });
    };
    world.device.draws.clear();
    terrain().RenderObjects();
    EXPECT_GT(lineDraws(), 0);
    EXPECT_EQ(object->selected, 0);
    EXPECT_EQ(PartOf(object)->mesh->showBounds, 0);
    world.device.draws.clear();
    terrain().RenderObjects();
    EXPECT_EQ(lineDraws(), 0);
}

// The second object has no volume, so the count of 1 shows that casters alone are counted. With
// shadows on but the caster hidden, stencil is still enabled, yet neither the stencil test nor the
// quad follows.
TEST_F(DrawingTest, TheShadowPassCountsEachVolumeTwiceAndDarkensOnlyWhenOneWasDrawn)
{
    qTerrainObject* caster = Put(0.0f, 0.0f, {"VOLUME"});
    Put(8.0f, 0.0f);
    struct Case
    {
        const char* name;
        uint8_t stencilShadows, hidden;
        bool volume;
    };
    // The case that draws a volume must stay last: the checks after the loop read the log, draws
    // and hook counts it leaves behind.
    for (const Case& c : {Case{"off", 0, 0, false}, Case{"hidden caster", 1, 1, false}, Case{"caster", 1, 0, true}})
    {
        SCOPED_TRACE(c.name);
        terrain().stencilShadows = c.stencilShadows;
        caster->hidden = c.hidden;
        hookCounts.Clear();
        terrain().BuildVisibleSet();
        world.device.log.Clear();
        world.device.draws.clear();
        terrain().RenderTerrain();
        EXPECT_EQ(Logged("SetStencilEnable"), c.stencilShadows != 0);
        EXPECT_EQ(terrain().shadowVolumeCount, c.volume ? 1 : 0);
        EXPECT_EQ(ShadeQuad() != nullptr, c.volume);
        EXPECT_EQ(Logged("SetStencilFunc(4)"), c.volume);
    }

    // Increment with flags 4, decrement with flags 0, then the quad over stencil values >= 1.
    EXPECT_EQ(hookCounts.volumeFlags, (std::vector<int32_t>{4, 0}));
    // The order matters: both volume passes have to finish before the quad tests the stencil
    // values they produced.
    const size_t increment = LogIndex("SetStencilPass(4)");
    const size_t decrement = LogIndex("SetStencilPass(5)");
    const size_t test = LogIndex("SetStencilFunc(4)");
    EXPECT_LT(LogIndex("SetStencilFunc(8)"), increment);
    EXPECT_LT(increment, decrement);
    EXPECT_LT(decrement, test);
    EXPECT_LT(test, LogIndex("SetStencilPass(1)"));
    // The darkening quad leaves depth alone, so what is drawn after the pass is not hidden.
    const size_t depthOff = LogIndex("SetDepthWrite(false)", test);
    // Searching from the stencil test onwards skips the draws of the volumes themselves and finds
    // the quad's.
    const size_t shadeDraw = LogIndex("Draw", test);
    EXPECT_LT(depthOff, shadeDraw);
    EXPECT_LT(shadeDraw, LogIndex("SetDepthWrite(true)", shadeDraw));
    const DrawnArrays* quad = ShadeQuad();
    ASSERT_NE(quad, nullptr);
    // 0x99 is 153, and 153 / 255 = 0.6, the share of brightness that shaded pixels keep.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(quad->VertexAt<ScreenVertex>(k).color, 0xFF999999u);
    // The pass must hand back stencil, depth writing and lighting in their normal state, or later
    // draws would inherit its settings.
    EXPECT_EQ(world.device.stencilEnable, false);
    EXPECT_TRUE(world.device.depthWrite);
    EXPECT_TRUE(world.device.lighting);
}

TEST_F(DrawingTest, WaterIsDrawnBeforeTheShadowPassInTheEditorAndAfterItInTheGame)
{
    world.SetWater(4, 5, 5); // the camera's own patch, ground at 0
    Put(0.0f, -60.0f, {"VOLUME"});
    terrain().BuildVisibleSet();
    world.device.log.Clear();
    world.device.draws.clear();
    terrain().RenderTerrain();
    auto& draws = world.device.draws;
    // Water and volume share the 44-byte vertex format, so vertex count separates them: the volume
    // has exactly 8, the water more.
    const auto water =
        std::find_if(draws.begin(), draws.end(),
                     [](const DrawnArrays& draw) { return draw.format.stride == 44 && draw.vertexCount > 8; });
    const auto volume =
        std::find_if(draws.begin(), draws.end(),
                     [](const DrawnArrays& draw) { return draw.format.stride == 44 && draw.vertexCount == 8; });
    ASSERT_NE(water, draws.end());
    ASSERT_NE(volume, draws.end());
    ASSERT_NE(ShadeQuad(), nullptr);
#if defined(TESK_BUILD_GAME)
    // Subtracting the address of the first draw turns the quad's pointer into an index that can be
    // compared with the water's.
    EXPECT_GT(water - draws.begin(), ShadeQuad() - &draws.front());
#else
    EXPECT_LT(water, volume);
#endif
}

// Sets up one small model as the only detail record, so tile 0 is the only index with a record.
// Minimum and maximum scale are equal, and the vertex and index buffers have their full capacity
// before anything is added.
class DetailTest : public DrawingTest
{
protected:
    DetailTest()
    {
        const int16_t entry = world.AddModel(0.2f, 0.5f);
        record = terrain().library[entry];
        DetailRecord detail;
        detail.density = 1.0f;
        detail.minScale = detail.maxScale = 1.0f;
        detail.objectCount = 1;
        detail.objects[0] = record;
        terrain().detailTable.assign(1, detail);
        terrain().detailOn = 1;
        terrain().detailRadius = 20.0f;
        terrain().detailVertices.assign(qTerrain::kDetailVertexCapacity, TerrainVertex{});
        terrain().detailIndices.assign(qTerrain::kDetailIndexCapacity, 0);
        // Sums the vertices over the model's primitives, which is what one detail object adds to
        // the buffer. The first primitive's count is kept apart for the overflow test.
        for (int32_t p = 0; p < record->GetPart()->mesh->primitiveCount; ++p)
        {
            PrimitiveLock lock(record->GetPart()->mesh->GetPrimitive(p), kLockRead, false);
            modelVertices += lock.vertexCount;
            if (p == 0)
                firstPrimitiveVertices = lock.vertexCount;
        }
    }
    qTerrainDB* record = nullptr;
    int32_t modelVertices = 0;
    int32_t firstPrimitiveVertices = 0;
};

TEST_F(DetailTest, DetailObjectsLieAheadWithinTheRadiusFadingTowardsItsEdge)
{
    terrain().BuildVisibleSet();
    const int32_t count = terrain().detailVertexCount;
    ASSERT_GT(count, 0);
    // A remainder would mean that an object was added only in part.
    EXPECT_EQ(count % modelVertices, 0);
    world.device.draws.clear();
    terrain().RenderTerrain();
    ASSERT_FALSE(world.device.draws.empty());
    // The first draw of RenderTerrain is taken to be the detail objects; the vertex count, the
    // 32-byte stride and the index count then confirm it.
    const DrawnArrays& drawn = world.device.draws.front();
    EXPECT_EQ(drawn.vertexCount, count);
    EXPECT_EQ(drawn.format.stride, 32);
    EXPECT_EQ(drawn.indices.size(), static_cast<size_t>(terrain().detailIndexCount));

    const Vector3 eye(0.0f, 10.0f, -60.0f);
    // The view direction (0, -0.2, 1) has length sqrt(0.04 + 1) = sqrt(1.04), so this scales it to
    // unit length and the dot product below is a distance.
    const Vector3 forward = Vector3(0.0f, -0.2f, 1.0f) * (1.0f / std::sqrt(1.04f));
    int faded = 0, solid = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const TerrainVertex v = drawn.VertexAt<TerrainVertex>(i);
        const float dx = v.position[0] - eye.x, dz = v.position[2] - eye.z;
        const Vector3 p(v.position[0], v.position[1], v.position[2]);
        // The dot product is positive for points behind the eye. Half a unit of slack is allowed
        // here and at the radius, because single vertices are tested, not object origins.
        EXPECT_LE(Dot(eye - p, forward), 0.5f) << "behind the camera";
        // Distance is measured on the ground plane; the camera's height of 10 does not count.
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), 20.0f + 0.5f);
        const uint32_t alpha = v.color >> 24;
        (alpha < 255 ? faded : solid) += 1;
    }
    // Both kinds must occur: full alpha nearer the camera and reduced alpha towards the edge.
    EXPECT_GT(faded, 0);
    EXPECT_GT(solid, 0);
}

// An object is added only while it fits. Starting at capacity minus modelVertices, one object
// fills the buffer exactly and the next is refused. Starting one vertex later than the first
// primitive could fit, nothing is added and the count stays as it was.
TEST_F(DetailTest, ACellThatWouldOverflowTheBuffersAddsNothingMore)
{
    terrain().BuildVisibleSet(); // puts the camera's patches on the device
    int32_t column, row;
    // This point is 10 units ahead of the camera, well inside the detail radius of 20.
    terrain().WorldToGrid(0.0f, -50.0f, &column, &row);
    struct Case
    {
        int32_t startVertices;
        bool adds;
    };
    // Room for one whole object, then none for even its first primitive.
    for (const Case& c : {Case{qTerrain::kDetailVertexCapacity - modelVertices, true},
                          Case{qTerrain::kDetailVertexCapacity - firstPrimitiveVertices + 1, false}})
    {
        terrain().detailVertexCount = c.startVertices;
        // With the index buffer empty, the vertex limit is the one being tested.
        terrain().detailIndexCount = 0;
        terrain().AddDetailObjects(column, row, 0);
        EXPECT_EQ(terrain().detailVertexCount, c.startVertices + (c.adds ? modelVertices : 0));
        EXPECT_LE(terrain().detailVertexCount, qTerrain::kDetailVertexCapacity);
    }
}

// A spacing of zero, below zero or NaN must add nothing. The tiny positive one may add objects but
// has to stop at the capacity: near 50, neighbouring floats are about 4e-6 apart, so adding 1e-9
// to a coordinate would not move it.
TEST_F(DetailTest, OddSpacingsFromTheDetailFileEndTheirLoops)
{
    int32_t column, row;
    terrain().WorldToGrid(0.0f, -50.0f, &column, &row);
    for (float density : {-1.0f, 0.0f, 1e-9f, std::nanf("")})
    {
        SCOPED_TRACE(density);
        terrain().detailTable[0].density = density;
        terrain().detailVertexCount = terrain().detailIndexCount = 0;
        terrain().AddDetailObjects(column, row, 0);
        EXPECT_LE(terrain().detailVertexCount, qTerrain::kDetailVertexCapacity);
        // Written as a negated comparison so that NaN takes this branch too; density <= 0 would be
        // false for it.
        if (!(density > 0.0f))
        {
            EXPECT_EQ(terrain().detailVertexCount, 0);
        }
    }
    // The table holds one record, so 5 and -1 are outside it on either side. The calls only have
    // to return.
    terrain().AddDetailObjects(column, row, 5); // a tile without a record
    terrain().AddDetailObjects(column, row, -1);
}
} // namespace
