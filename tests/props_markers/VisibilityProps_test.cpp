// Visibility, level-of-detail and collision properties on placed objects.
#include "core/Random.h"
#include "model/qVisual.h"
#include "props/MotionProps.h"
#include "props/VisibilityProps.h"
#include "props_markers/PropWorld.h"

#include <cmath>
#include <string>

namespace
{
class VisibilityProps : public PropWorld
{
protected:
    std::string NameOf(int16_t entry) const { return world.terrain->library[entry]->entry->name; }
    //! A line of the keyword naming the entry, then the rest.
    std::string LineNaming(const char* keyword, int16_t entry, const char* rest = "") const
    {
        // The rest must bring its own leading space: " 10 50" after LOD gives "LOD name 10 50".
        // Callers keep the returned string in a variable, because Entry takes plain character
        // pointers.
        return std::string(keyword) + " " + NameOf(entry) + rest;
    }
};

TEST_F(VisibilityProps, DrawDistHidesTheObjectWhileTheCameraIsBeyondItsDistance)
{
    qTerrainObject* object = PlaceWith({"DRAWDIST 100"});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->postRender, 1);
    // The hook runs after drawing, so what it decides holds for the next frame.
    struct Step
    {
        float cameraX;
        int32_t mode;
        uint8_t hidden;
    };
    // In mode 1 the object hides only beyond 100, so exactly 100 still shows. Mode 2 shows it at
    // 150 and modes 0 and 7 hide it at 10, whatever the distance. The object is shared by the
    // steps, so each one also has to undo the state the last one left.
    for (const Step& step : {Step{50, 1, 0}, Step{101, 1, 1}, Step{99, 1, 0}, Step{100, 1, 0}, Step{150, 1, 1},
                             Step{150, 2, 0}, Step{10, 0, 1}, Step{10, 7, 1}, Step{10, 1, 0}})
    {
        DrawDistProp::Mode = step.mode;
        CameraAt(step.cameraX, 0.0f, 0.0f);
        Draw(object, 0.016f);
        EXPECT_EQ(object->hidden, step.hidden) << "camera at " << step.cameraX << ", mode " << step.mode;
    }
}

TEST_F(VisibilityProps, DrawDistWithoutADistance)
{
    qTerrainObject* object = PlaceWith({"DRAWDIST"});
#if defined(TESK_BUILD_GAME)
    // The game keeps a property whose answer is no single code, with no effect.
    ASSERT_NE(object, nullptr);
    ASSERT_NE(Prop<DrawDistProp>(object), nullptr);
    EXPECT_EQ(object->postRender, 0);
    CameraAt(1000.0f, 0.0f, 0.0f);
    // With postRender at 0, Draw would not reach the hook, so it is called directly to show that
    // even then nothing is hidden at distance 1000.
    Prop<DrawDistProp>(object)->Hook(object, 0.016f);
    EXPECT_EQ(object->hidden, 0);
#else
    EXPECT_EQ(object, nullptr);
#endif
}

TEST_F(VisibilityProps, LodSwitchesTheSharedMeshBetweenItsDistances)
{
    const int16_t low = Entry({}, 0.5f, 1.0f);
    const std::string line = LineNaming("LOD", low, " 10 50");
    const int16_t entry = Entry({line.c_str()});
    qTerrainObject* object = Place(entry);
    ASSERT_NE(object, nullptr);
    qVisual* visual = VisualOf(object);
    const qMesh* own = visual->mesh;
    // An object of the low entry is placed only to get at the mesh its visual holds.
    const qMesh* lodMesh = VisualOf(Place(low, 10.0f))->mesh;
    ASSERT_NE(own, lodMesh);
    EXPECT_EQ(object->preRender, 1);
#if defined(TESK_BUILD_GAME)
    EXPECT_EQ(object->postRender, 0);
#else
    EXPECT_EQ(object->postRender, 1);
#endif

    struct Step
    {
        float cameraZ;
        uint8_t forced;
        uint8_t enabled;
        bool lod;
    };
    // The object stands at the origin, so cameraZ is the distance. Both limits are exclusive: 10
    // and 50 keep the own mesh, 20 and 49 take the other. Forced ignores the distance, and Enabled
    // at 0 wins over Forced.
    for (const Step& step : {Step{5, 0, 1, false}, Step{10, 0, 1, false}, Step{20, 0, 1, true}, Step{49, 0, 1, true},
                             Step{50, 0, 1, false}, Step{80, 0, 1, false}, Step{5, 1, 1, true}, Step{80, 1, 1, true},
                             Step{20, 1, 0, false}, Step{20, 0, 0, false}})
    {
        LODProp::Forced = step.forced;
        LODProp::Enabled = step.enabled;
        CameraAt(0.0f, 0.0f, step.cameraZ);
        Draw(object, 0.016f);
        EXPECT_EQ(drawnMesh, step.lod ? lodMesh : own)
            << "camera at " << step.cameraZ << ", forced " << int(step.forced) << ", enabled " << int(step.enabled);
#if !defined(TESK_BUILD_GAME)
        EXPECT_EQ(visual->mesh, own) << "the editor puts the own mesh back after drawing";
#endif
    }

    // An object of the same entry shares the visual and its saved mesh.
    qTerrainObject* second = Place(entry, 4.0f);
    LODProp::Forced = 1;
    Draw(second, 0.016f);
    // Both properties write to one visual, so the second must also hold the visual's own mesh as
    // its base. Otherwise removing it could put the wrong mesh back.
    EXPECT_EQ(Prop<LODProp>(second)->baseMesh, own);
    EXPECT_EQ(LODProp::SavedMesh(visual), own);

    // Leaving, the property gives the visual its own mesh back and forgets the saved one.
    world.Remove(object);
    world.Remove(second);
    EXPECT_EQ(visual->mesh, own);
    EXPECT_EQ(LODProp::SavedMesh(visual), nullptr);
}

TEST_F(VisibilityProps, LodWithoutUsableWordsLeavesTheObjectItsOwnMesh)
{
    const int16_t low = Entry({});
    const std::string unknownEntry = "LOD nothing 10 50";
    const std::string missingFar = LineNaming("LOD", low, " 10");
    const std::string otherCase = "lod " + NameOf(low) + " 10 50";
    // Unlike a DRAWDIST without a distance, these lines cost the object only the property, in
    // either build, and no pre-render hook stays behind.
    for (const std::string& line : {unknownEntry, missingFar, std::string("LOD")})
    {
        qTerrainObject* object = PlaceWith({line.c_str()});
        ASSERT_NE(object, nullptr) << line;
        EXPECT_EQ(Prop<LODProp>(object), nullptr) << line;
        EXPECT_EQ(object->preRender, 0) << line;
    }
    // Keywords and entry names match without regard to case.
    std::string upperName = "LOD " + NameOf(low) + " 10 50";
    // std::toupper is undefined for negative values, hence the cast to unsigned char. The digits
    // and spaces of the line pass through unchanged.
    for (char& c : upperName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& line : {otherCase, upperName})
        EXPECT_NE(Prop<LODProp>(PlaceWith({line.c_str()})), nullptr) << line;
}

TEST_F(VisibilityProps, DetailAndDensityDecideWhetherTheObjectExists)
{
    struct Case
    {
        uint8_t level;
        const char* line;
        bool created;
    };
    // An object exists when its DETAIL number is at most the current level: at level 2 a 2 is made
    // and a 3 refused. Numbers above 255 count as 255, so 256 is refused at level 254; wrapped
    // into a byte it would be 0 and pass.
    for (const Case& c :
         {Case{255, "DETAIL 3", true}, Case{255, "DENSITY", true}, Case{2, "DETAIL 3", false},
          Case{2, "DETAIL 2", true}, Case{2, "DETAIL", true}, Case{0, "DETAIL 1", false}, Case{2, "DENSITY", true},
          // A level beyond 255 asks for the most detail, not for a level wrapped into a byte.
          Case{255, "DETAIL 300", true}, Case{254, "DETAIL 300", false}, Case{254, "DETAIL 256", false}})
    {
        ObjectDetailLevel = c.level;
        qTerrainObject* object = PlaceWith({c.line});
        EXPECT_EQ(object != nullptr, c.created) << c.line << " at level " << int(c.level);
        if (object != nullptr)
        {
            EXPECT_EQ(Prop<DetailProp>(object), nullptr) << "lives only for the duration of Init";
            EXPECT_EQ(Prop<DensityProp>(object), nullptr);
        }
    }
}

TEST_F(VisibilityProps, DensityRefusesObjectsAtRandomAtLowLevels)
{
    struct Case
    {
        uint8_t level;
        int below;
    };
    for (const Case& c : {Case{0, 50}, Case{1, 25}})
    {
        ObjectDetailLevel = c.level;
        SeedRand(77);
        // The probe starts from the same seed as the shared generator and so foretells each draw.
        // This works only while a placement takes exactly one number and making the entry takes
        // none.
        Random probe(77);
        const int16_t entry = Entry({"DENSITY"});
        int refused = 0;
        for (int i = 0; i < 40; ++i)
        {
            // A remainder of 37 refuses the object at level 0, where the limit is 50, and keeps it
            // at level 1, where it is 25.
            const bool expectRefused = probe.Next() % 100 < c.below;
            // Forty objects 3 apart run from x -60 to 57, inside the map's -64 to 64, so none is
            // placed beyond the edge.
            const bool wasRefused = Place(entry, -60.0f + 3.0f * i) == nullptr;
            EXPECT_EQ(wasRefused, expectRefused) << "object " << i << " at level " << int(c.level);
            refused += wasRefused ? 1 : 0;
        }
        // At least one object must be refused and one kept, or the comparison above would have
        // shown only one of the two outcomes.
        EXPECT_GT(refused, 0);
        EXPECT_LT(refused, 40);
    }
}

TEST_F(VisibilityProps, CollisionShapes)
{
    struct Case
    {
        const char* line;
        uint8_t cylinder;
        float radius; //!< negative: the model's radius
    };
    // The shape word has to match in upper case, unlike the keyword itself. BOX and the lower-case
    // cylinder are not recognised, and their number is dropped in favour of the model's radius.
    // SPHERE takes a number if there is one.
    for (const Case& c :
         {Case{"COLLISION", 0, -1}, Case{"COLLISION CYLINDER 2.5", 1, 2.5f}, Case{"COLLISION BOX 3", 0, -1},
          Case{"COLLISION SPHERE", 0, -1}, Case{"COLLISION SPHERE 4", 0, 4.0f}, Case{"COLLISION cylinder 2", 0, -1}})
    {
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr) << c.line;
        const CollisionProp* collision = Prop<CollisionProp>(object);
        ASSERT_NE(collision, nullptr) << c.line;
        EXPECT_EQ(collision->cylinder, c.cylinder) << c.line;
        EXPECT_FLOAT_EQ(collision->radius, c.radius < 0 ? VisualOf(object)->mesh->GetRadius() : c.radius) << c.line;
        EXPECT_EQ(object->nearUpdate, 1) << c.line;
    }
}

TEST_F(VisibilityProps, ColMeshTakesTheNamedEntrysMesh)
{
    const int16_t hull = Entry({}, 3.0f, 1.0f);
    const std::string line = LineNaming("COLMESH", hull);
    qTerrainObject* object = PlaceWith({line.c_str()});
    ASSERT_NE(object, nullptr);
    ASSERT_NE(Prop<ColMeshProp>(object), nullptr);
    // The pointers are compared: the property refers to the mesh of the other entry's part and
    // makes no copy of it.
    EXPECT_EQ(Prop<ColMeshProp>(object)->mesh, world.terrain->library[hull]->GetPart()->mesh);
    EXPECT_TRUE(world.device.debugLines.empty());

    struct Case
    {
        const char* line;
        const char* logged; //!< null: nothing
    };
    for (const Case& c : {Case{"COLMESH nothing", "Couldn't find collision mesh: nothing"}, Case{"COLMESH", nullptr}})
    {
        // The device's log keeps growing, so the message of the previous case has to go before
        // this one is judged.
        world.device.debugLines.clear();
        qTerrainObject* refused = PlaceWith({"NOCOLLISION", c.line});
#if defined(TESK_BUILD_GAME)
        // The game keeps the property without a mesh.
        ASSERT_NE(refused, nullptr) << c.line;
        EXPECT_EQ(Prop<ColMeshProp>(refused)->mesh, nullptr);
#else
        EXPECT_EQ(refused, nullptr) << c.line;
#endif
        if (c.logged != nullptr)
            EXPECT_EQ(world.device.debugLines, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(world.device.debugLines.empty()) << c.line;
    }
}

TEST_F(VisibilityProps, MarkersAreKeptToBeFound)
{
#if defined(TESK_BUILD_GAME)
    qTerrainObject* object = PlaceWith({"NOCOLLISION", "NOCOLLISIONALPHA", "COLLISIONALPHA"});
    EXPECT_NE(Prop<CollisionAlphaProp>(object), nullptr);
#else
    qTerrainObject* object = PlaceWith({"NOCOLLISION", "NOCOLLISIONALPHA"});
#endif
    ASSERT_NE(object, nullptr);
    EXPECT_NE(Prop<NoCollisionProp>(object), nullptr);
    EXPECT_NE(Prop<NoCollisionAlphaProp>(object), nullptr);
    // Or-ing the flags gives 0 only if all three are 0, so these properties ask for no hook at
    // all.
    EXPECT_EQ(object->preRender | object->postRender | object->nearUpdate, 0);
}

TEST_F(VisibilityProps, InvisibleHidesTheObjectAndGoes)
{
    qTerrainObject* object = PlaceWith({"INVISIBLE", "NOCOLLISION"});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->hidden, 1);
    EXPECT_EQ(Prop<InvisibleProp>(object), nullptr);
    // INVISIBLE came first in the list, so finding NOCOLLISION in slot 0 shows that the property
    // that left leaves no gap.
    EXPECT_EQ(object->props[0], Prop<NoCollisionProp>(object));
}

TEST_F(VisibilityProps, StructureColours)
{
    struct Case
    {
        const char* line;
        uint8_t red, green, blue;
    };
    // Without any number the colour is full red; once one is given, those missing count as 0.
    // Values are clamped to a byte, 300 to 255 and -5 to 0, and a word that is no number reads as
    // 0, so "red" gives black.
    for (const Case& c :
         {Case{"STRUCTURE", 255, 0, 0}, Case{"STRUCTURE 0 128", 0, 128, 0}, Case{"structure 10 20 30", 10, 20, 30},
          Case{"STRUCTURE 300 -5 7", 255, 0, 7}, Case{"STRUCTURE red", 0, 0, 0}})
    {
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr) << c.line;
        const StructureProp* structure = Prop<StructureProp>(object);
        ASSERT_NE(structure, nullptr) << c.line;
        EXPECT_EQ(structure->red, c.red) << c.line;
        EXPECT_EQ(structure->green, c.green) << c.line;
        EXPECT_EQ(structure->blue, c.blue) << c.line;
    }
}

#if !defined(TESK_BUILD_GAME)
TEST_F(VisibilityProps, DistScaleShrinksTheDrawnObjectWithDistance)
{
    qTerrainObject* object = PlaceWith({"DISTSCALE 0.5"});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->preRender, 1);
    struct Step
    {
        float cameraZ;
        float scale;
    };
    // At the camera full size, at the far distance half, from twice the far distance on the least.
    for (const Step& step : {Step{0, 1.0f}, Step{50, 0.75f}, Step{100, 0.5f}, Step{200, 0.01f}, Step{300, 0.01f}})
    {
        CameraAt(0.0f, 0.0f, step.cameraZ, 100.0f);
        Draw(object, 0.016f);
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(drawnWorld.at(row, row), step.scale, 1e-5f) << "camera at " << step.cameraZ;
        // Only the upper 3 × 3 may shrink. Scaling this element as well would cancel the effect
        // when the position is divided by w.
        EXPECT_FLOAT_EQ(drawnWorld.at(3, 3), 1.0f);
    }
}

TEST_F(VisibilityProps, DistScaleSlowsAMoveWithTheDrawnSizeOutsideTheEditor)
{
    qTerrainObject* object = PlaceWith({"DISTSCALE 0.5", "MOVE 4"});
    ASSERT_NE(object, nullptr);
    MoveProp* move = Prop<MoveProp>(object);
    ASSERT_NE(move, nullptr);
    struct Step
    {
        uint8_t editor;
        float cameraZ;
        float speed;
    };
    // Outside the editor, distance 50 slows the move to 4 × 0.75 = 3; at the camera and from the
    // far distance on it runs at its full 4. The steps share one object, so the 4 after the 3
    // shows that the speed comes from the original value and not from the last result.
    for (const Step& step :
         {Step{1, 50, 4.0f}, Step{0, 50, 3.0f}, Step{0, 100, 4.0f}, Step{0, 0, 4.0f}, Step{0, 300, 4.0f}})
    {
        qTerrain::EditorMode = step.editor;
        CameraAt(0.0f, 0.0f, step.cameraZ, 100.0f);
        // Drawing alone sets the speed. The update list is not run here, so the object stays at
        // the origin and cameraZ remains its distance.
        Draw(object, 0.016f);
        EXPECT_FLOAT_EQ(move->speed, step.speed) << "camera at " << step.cameraZ << ", editor " << int(step.editor);
    }
}
#endif
} // namespace
