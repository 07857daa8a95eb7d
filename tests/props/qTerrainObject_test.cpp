// Placed objects and the property framework: lines to properties, Init results, hooks,
// clean-up on refusal and on errors, look-ups, moves and matrices.
#include "core/TeskError.h"
#include "patch/TerrainWorld.h"
#include "props/LightProps.h"
#include "props/TestProps.h"
#include "props/VisibilityProps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

namespace
{
// Counts on after the first match, so an object listed twice shows as 2 and not merely as present.
int Listed(const qTerrain& terrain, const qTerrainObject* object)
{
    int count = 0;
    for (const qListNode<qTerrainObject>* node = terrain.updateList.head; node != nullptr; node = node->next)
        count += node->item == object ? 1 : 0;
    return count;
}

// Free slots in props hold null, so only the others count.
int StoredProps(const qTerrainObject& object)
{
    int count = 0;
    for (const qTerrainProp* property : object.props)
        count += property != nullptr ? 1 : 0;
    return count;
}

// Runs the framework on the PROBE and BOOM table. The table in use is global state, so TearDown
// must reset it: RegisteredProps places objects by the regular keywords without choosing a table.
class PropFramework : public ::testing::Test
{
protected:
    TerrainWorld world{64, 64};

    void SetUp() override
    {
        world.Build();
        journal.Clear();
        UsePropKeywords(kTestKeywords);
    }
    void TearDown() override { UsePropKeywords(nullptr); }

    // Adds a library entry of its own for each call, so the lines apply to this object alone.
    // Gives null when a property refuses the object.
    qTerrainObject* PlaceWith(std::vector<const char*> lines, float x = 0.0f, float z = 0.0f)
    {
        const int16_t entry = world.AddModel(1.0f, 2.0f, std::move(lines));
        return world.Place(world.AddInstance(entry, x, 0.0f, z));
    }
};

// One set of property lines and what must come of it. For a refused object created is false and
// the fields after it are not compared.
struct InitCase
{
    std::vector<const char*> lines;
    bool created;
    // Number of properties that remain in the object's slots.
    int stored;
    uint8_t preRender, postRender, nearUpdate;
    // Number of the object's entries in the terrain's update list, which stays 1 even when two
    // properties ask for updates.
    int listed;
};

// GoogleTest finds this by argument-dependent look-up and prints the lines for a failing case
// instead of the struct's raw bytes.
void PrintTo(const InitCase& c, std::ostream* os)
{
    for (const char* line : c.lines)
        *os << '"' << line << "\" ";
}

class InitResults : public PropFramework, public ::testing::WithParamInterface<InitCase>
{
};

TEST_P(InitResults, DecideWhatTheObjectKeepsAndWhichHooksItGets)
{
    const InitCase& c = GetParam();
    qTerrainObject* object = PlaceWith(c.lines);
    ASSERT_EQ(object != nullptr, c.created);
    if (object == nullptr)
    {
        // An earlier line may already have made a property that registered itself in Init, as
        // PROBE 2 does before the refusing line; only a Detach takes it out again.
        EXPECT_TRUE(journal.registry.empty()) << "a refused object leaves nothing registered";
        EXPECT_EQ(world.terrain->updateList.count, 0);
        return;
    }
    EXPECT_EQ(StoredProps(*object), c.stored);
    EXPECT_EQ(object->preRender, c.preRender);
    EXPECT_EQ(object->postRender, c.postRender);
    EXPECT_EQ(object->nearUpdate, c.nearUpdate);
    EXPECT_EQ(Listed(*world.terrain, object), c.listed);

    // Whatever Init put into the registry or the update list has to be gone once the object is
    // removed.
    world.Remove(object);
    EXPECT_TRUE(journal.registry.empty());
    EXPECT_EQ(world.terrain->updateList.count, 0) << "no list entry outlives its object";
}

#if defined(TESK_BUILD_GAME)
// The game acts on exact values.
INSTANTIATE_TEST_SUITE_P(
    Game, InitResults,
    ::testing::Values(InitCase{{"PROBE 2"}, true, 1, 0, 0, 0, 0}, InitCase{{"PROBE 64"}, true, 1, 1, 0, 0, 0},
                      InitCase{{"PROBE 4"}, true, 1, 0, 1, 0, 0}, InitCase{{"PROBE 8"}, true, 1, 0, 0, 1, 0},
                      InitCase{{"PROBE 16"}, true, 1, 0, 0, 0, 1},
                      InitCase{{"PROBE 16", "PROBE 16"}, true, 2, 0, 0, 0, 1},
                      InitCase{{"PROBE 1"}, true, 0, 0, 0, 0, 0},
                      // Values that are no single code keep the property with no effect.
                      InitCase{{"PROBE 17"}, true, 1, 0, 0, 0, 0}, InitCase{{"PROBE 68"}, true, 1, 0, 0, 0, 0},
                      InitCase{{"PROBE 2", "PROBE 32"}, false, 0, 0, 0, 0, 0}));
#else
// The editor reads the answer as a set of bits. 0x5C is 0x40 + 0x10 + 8 + 4 and sets all three
// render and near marks as well as the list entry; 0x45 is 0x40 + 4 + 1, so the property goes but
// both render marks stay. In the last case the object is already listed when the third line
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    Editor, InitResults,
    ::testing::Values(InitCase{{"PROBE 2"}, true, 1, 0, 0, 0, 0}, InitCase{{"PROBE 0x40"}, true, 1, 1, 0, 0, 0},
                      InitCase{{"PROBE 4"}, true, 1, 0, 1, 0, 0}, InitCase{{"PROBE 8"}, true, 1, 0, 0, 1, 0},
                      InitCase{{"PROBE 0x10"}, true, 1, 0, 0, 0, 1},
                      InitCase{{"PROBE 0x10", "PROBE 0x10"}, true, 2, 0, 0, 0, 1},
                      InitCase{{"PROBE 1"}, true, 0, 0, 0, 0, 0},
                      // Discarded, yet its other bits still count.
                      InitCase{{"PROBE 0x11"}, true, 0, 0, 0, 0, 1}, InitCase{{"PROBE 0x45"}, true, 0, 1, 1, 0, 0},
                      InitCase{{"PROBE 0x5C"}, true, 1, 1, 1, 1, 1},
                      InitCase{{"PROBE 2", "PROBE 0x10", "PROBE 0x20"}, false, 0, 0, 0, 0, 0}));
#endif

TEST_F(PropFramework, KeywordsMatchWithoutCaseAndOtherLinesCreateNothing)
{
    // Both 0x20 lines would refuse the object if they took effect: the first has no known keyword,
    // the last stands behind the empty line that ends the reading. The blank line is merely
    // skipped, so the bare probe after it still gives Init 2.
    qTerrainObject* object = PlaceWith({"NOTAKEYWORD 0x20", "   ", "probe", "", "PROBE 0x20"});
    ASSERT_NE(object, nullptr) << "the line after the empty one is not read";
    EXPECT_EQ(StoredProps(*object), 1);
    EXPECT_EQ((std::vector<std::string>{"Init 2"}), journal.calls);
}

TEST_F(PropFramework, LinesFillingTheirWholeFieldAreReadWithinIt)
{
    const int16_t entry = world.AddModel(1.0f, 2.0f);
    // The fields are written directly, because the test needs lines that have no terminator.
    AreaEntry* lines = world.terrain->library[entry]->entry;
    // No terminator in the first two fields: each is read to its width and no further.
    std::memset(lines->props[0], 'X', kPropertyLineSize);
    std::memset(lines->props[1], ' ', kPropertyLineSize);
    // Exactly eight characters are copied, without the literal's terminator, so the blanks behind
    // them run to the end of the field.
    std::memcpy(lines->props[1], "PROBE 4 ", 8);
    std::snprintf(lines->props[2], kPropertyLineSize, "PROBE 8");

    qTerrainObject* object = world.Place(world.AddInstance(entry, 0, 0, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(StoredProps(*object), 2);
    EXPECT_EQ(object->postRender, 1);
    EXPECT_EQ(object->nearUpdate, 1);
    // The line of X names no keyword and never reaches an Init, so the first length belongs to
    // PROBE 4.
    ASSERT_EQ(journal.lineLengths.size(), 2u);
    // A length equal to the full field means that Init got a terminated copy, since the field
    // itself has no room left for the terminator.
    EXPECT_EQ(journal.lineLengths[0], static_cast<size_t>(kPropertyLineSize));
}

TEST_F(PropFramework, AnInstanceWithoutLibraryEntryIsRefused)
{
    world.AddModel(1.0f, 2.0f, {"PROBE 2"});
    // Only one model was added, so index 7 names no entry; the negative index below must be caught
    // before it is used to look one up.
    AreaInstance* instance = world.AddInstance(7, 0, 0, 0);
    EXPECT_EQ(world.Place(instance), nullptr);
    instance->entry = -1;
    EXPECT_EQ(world.Place(instance), nullptr);
}

TEST_F(PropFramework, AnInitThatThrowsTakesTheEarlierPropertiesWithIt)
{
    // The second PROBE is on the update list when BOOM throws. Both earlier properties must be
    // detached, the error must still reach the caller, and the fourth line must never get to its
    // Init.
    const int16_t entry = world.AddModel(1.0f, 2.0f, {"PROBE 2", "PROBE 0x10 0x10", "BOOM", "PROBE 2"});
    EXPECT_THROW(world.Place(world.AddInstance(entry, 0, 0, 0)), TeskError);
    EXPECT_TRUE(journal.registry.empty());
    EXPECT_EQ(world.terrain->updateList.count, 0);
    EXPECT_EQ((std::vector<std::string>{"Init 2", "Init 16", "Detach", "Detach"}), journal.calls);
}

TEST_F(PropFramework, UpdateListEntriesGoWhateverTheFlagsSay)
{
    // Listed by Init's answer while Flags names another hook, and listed for two
    // properties (one of them discarded in the editor): both leave the list with their
    // objects.
#if defined(TESK_BUILD_GAME)
    qTerrainObject* mismatched = PlaceWith({"PROBE 16 4"});
    qTerrainObject* twice = PlaceWith({"PROBE 16 16", "PROBE 16 16"});
#else
    // The first number is Init's answer, the second what Flags reports. Here Init asks for updates
    // while Flags says 4, so a removal that went by Flags would leave the entry behind.
    qTerrainObject* mismatched = PlaceWith({"PROBE 0x10 4"});
    qTerrainObject* twice = PlaceWith({"PROBE 0x11", "PROBE 0x10 0x10"});
#endif
    // One entry for each object: the second request of the other object adds none.
    ASSERT_EQ(world.terrain->updateList.count, 2);
    world.Remove(mismatched);
    world.Remove(twice);
    EXPECT_EQ(world.terrain->updateList.count, 0);
}

TEST_F(PropFramework, DispatchersCallTheHooksFlagsName)
{
#if defined(TESK_BUILD_GAME)
    // The game compares Flags with one exact value per dispatcher. 0x44 equals neither 64 nor 4,
    // so that property gets no call and PostRenderProps adds nothing to the journal.
    qTerrainObject* object = PlaceWith({"PROBE 2 16", "PROBE 2 64", "PROBE 2 0x44", "PROBE 2 8"});
    ASSERT_NE(object, nullptr);
    journal.calls.clear();
    object->UpdateProps(0.5f);
    object->PreRenderProps(0.5f);
    object->PostRenderProps(0.5f);
    object->NearUpdateProps(0.5f);
    // A combined value calls nothing.
    EXPECT_EQ((std::vector<std::string>{"Hook 16", "Hook 64", "Hook 8"}), journal.calls);
#else
    // Init answers 2 for each, so only Flags can lead to a hook. 0x10 and 0x18 both hold the
    // update bit and give two Update calls, 0x44 gives one PreRender and one PostRender, 0x18 also
    // NearUpdate, and 1 nothing.
    qTerrainObject* object = PlaceWith({"PROBE 2 0x44", "PROBE 2 0x10", "PROBE 2 1", "PROBE 2 0x18"});
    ASSERT_NE(object, nullptr);
    // Drops the Init entries, so that the comparison sees the hooks alone.
    journal.calls.clear();
    object->UpdateProps(0.5f);
    object->PreRenderProps(0.5f);
    object->PostRenderProps(0.5f);
    object->NearUpdateProps(0.5f);
    EXPECT_EQ((std::vector<std::string>{"Update", "Update", "PreRender", "PostRender", "NearUpdate"}), journal.calls);
#endif
}

TEST_F(PropFramework, ASixthPropertyIsNotStoredAndLeavesItsRegistry)
{
    qTerrainObject* object = PlaceWith({});
    ASSERT_NE(object, nullptr);
    // The sixth call still returns true, because a full object is no refusal. That property had
    // joined the registry in its Init and must be detached again, hence five in both counts.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(object->CreateProp("PROBE 2"));
    EXPECT_EQ(StoredProps(*object), 5);
    EXPECT_EQ(journal.registry.size(), 5u);
}

TEST_F(PropFramework, PropertiesAreFoundByCreator)
{
    qTerrainObject* object = PlaceWith({"PROBE 2 7"});
    ASSERT_NE(object, nullptr);
    // The cast holds because this creator makes nothing but ProbeProp objects.
    auto* probe = static_cast<ProbeProp*>(object->FindPropByCreator(&ProbeProp::Create));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->flags, 7);
    EXPECT_EQ(object->FindPropByCreator(&BoomProp::Create), nullptr);
}

// Works on the regular keywords, so lines here make the real properties and nothing is written to
// the journal.
class RegisteredProps : public ::testing::Test
{
protected:
    TerrainWorld world{64, 64};
    void SetUp() override { world.Build(); }
    qTerrainObject* PlaceWith(std::vector<const char*> lines)
    {
        return world.Place(world.AddInstance(world.AddModel(1.0f, 2.0f, std::move(lines)), 0, 0, 0));
    }
};

TEST_F(RegisteredProps, PropertyLinesAreFoundByTheirExactFirstWord)
{
    // EDITLOCK is in neither build's keyword list and makes no property; its line is found all the
    // same, because the look-up reads the text of the lines.
    qTerrainObject* object = PlaceWith({"EDITLOCK", "LIGHT 1 2 3"});
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->FindPropertyLine("EDITLOCK"), "EDITLOCK");
    EXPECT_STREQ(object->FindPropertyLine("LIGHT"), "LIGHT 1 2 3");
    // Unlike the keyword registry, this look-up minds the case.
    EXPECT_EQ(object->FindPropertyLine("editlock"), nullptr);
    EXPECT_EQ(object->FindPropertyLine("LIG"), nullptr);
}

#if defined(TESK_BUILD_GAME)
TEST_F(RegisteredProps, CollisionAlphaIsAMarkerFoundByItsCreator)
{
    qTerrainObject* object = PlaceWith({"COLLISIONALPHA"});
    ASSERT_NE(object, nullptr);
    qTerrainProp* marker = object->FindPropByCreator(&CollisionAlphaProp::Create);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Flags(), kPropMarker);
}
#else
TEST_F(RegisteredProps, FindPropByKeywordLooksThroughTheFirstLineHoldingTheKeyword)
{
    qTerrainObject* dynamicOnly = PlaceWith({"DYNLIGHT 1 2 3"});
    ASSERT_NE(dynamicOnly, nullptr);
    // DYNLIGHT contains the letters LIGHT, so the line passes the text search, but the creator
    // that belongs to LIGHT matches no property of this object.
    EXPECT_EQ(dynamicOnly->FindPropByKeyword("LIGHT"), nullptr) << "the line holds LIGHT, the object no LightProp";
    EXPECT_EQ(dynamicOnly->FindPropByKeyword("DYNLIGHT"), dynamicOnly->FindPropByCreator(&DynLightProp::Create));

    qTerrainObject* both = PlaceWith({"DYNLIGHT 1 2 3", "LIGHT 4 5 6"});
    ASSERT_NE(both, nullptr);
    // The DYNLIGHT line is the first to hold the word, yet the answer has to be the property made
    // from the second line.
    qTerrainProp* light = both->FindPropByKeyword("LIGHT");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->creator, &LightProp::Create);

    // Made from a line in lower case, found as it was made.
    qTerrainObject* structure = PlaceWith({"structure"});
    ASSERT_NE(structure, nullptr);
    EXPECT_NE(structure->FindPropByKeyword("STRUCTURE"), nullptr);
    EXPECT_EQ(structure->FindPropByKeyword("NOCOLLISION"), nullptr);
}
#endif

TEST_F(RegisteredProps, EveryKeywordAloneIsKeptOrRefusedCleanly)
{
    // A bare keyword line lacks the words many properties need: each property either keeps
    // itself, is dropped, or refuses its object (some by throwing). Whatever it decides, the
    // object must go without leaving anything listed behind.
    int kept = 0;
    // All keywords share one world, so the list is checked after each and a leftover is reported
    // under the keyword that caused it.
    for (const PropKeyword* record = kPropKeywords; record->create != nullptr; ++record)
    {
        qTerrainObject* object = nullptr;
        try
        {
            object = PlaceWith({record->keyword});
        }
        catch (const TeskError&)
        {
            // A refusal by exception counts like a null result. An exception of another type is
            // not caught here and fails the test.
            object = nullptr;
        }
        if (object != nullptr)
        {
            if (object->FindPropByCreator(record->create) != nullptr)
                ++kept;
            world.Remove(object);
        }
        EXPECT_EQ(world.terrain->updateList.count, 0) << record->keyword;
    }
    // Without this the test would also pass if each keyword were refused.
    EXPECT_GT(kept, 0);
}

// ---- moves, matrices and indoor ----

class ObjectPlacement : public ::testing::Test
{
protected:
    // 4 × 4 patches of 32 units; the map spans -64..64 in x and z.
    TerrainWorld world{64, 64};
    int16_t small = 0;
    void SetUp() override
    {
        world.Build();
        small = world.AddModel(1.0f, 2.0f);
    }
};

TEST_F(ObjectPlacement, MovingByPatchesLeavesNothingBehind)
{
    // The first patch index grows with x and the second as z falls: (-50 + 64) / 32 and (64 - 50)
    // / 32 both give 0, while 50 and -50 give 114 / 32, which is 3.
    qTerrainObject* object = world.Place(world.AddInstance(small, -50.0f, 0.0f, 50.0f));
    ASSERT_NE(object, nullptr);
    const qTerrainPatch& oldPatch = world.terrain->patches[0][0];
    const qTerrainPatch& newPatch = world.terrain->patches[3][3];
    ASSERT_EQ(SlotsHolding(oldPatch, object), 1);

    object->SetPosition(50.0f, 3.0f, -50.0f);
    EXPECT_EQ(SlotsHolding(oldPatch, object), 0);
    EXPECT_EQ(SlotsHolding(newPatch, object), 1);
    EXPECT_EQ(world.PatchesHolding(object), 1);
    EXPECT_EQ(object->instance->y, 3.0f);

    // The two setters move the object one axis at a time, by way of the patch at x -50 and z -50.
    // The count over all patches shows that nothing stays behind there.
    object->SetX(-50.0f);
    object->SetZ(50.0f);
    EXPECT_EQ(SlotsHolding(oldPatch, object), 1);
    EXPECT_EQ(world.PatchesHolding(object), 1);
}

TEST_F(ObjectPlacement, ChangingOnlyHeightKeepsTheBinsAndRecomputesIndoor)
{
    // A floor whose surface is 5 above the ground, and an object beside it.
    const int16_t floor = world.AddModel(4.0f, 5.0f);
    ASSERT_NE(world.Place(world.AddInstance(floor, 10.0f, 0.0f, 10.0f)), nullptr);
    qTerrainObject* object = world.Place(world.AddInstance(small, 10.0f, 0.0f, 10.0f));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->indoor, 0) << "the floor lies above the trace start";

    qTerrainPatch& patch = world.terrain->patches[2][1];
    // Taken out by hand, so that binning again would show: the object would be back in the patch
    // after the move.
    patch.RemoveObj(object);
    object->SetPosition(10.0f, 5.0f, 10.0f);
    EXPECT_EQ(SlotsHolding(patch, object), 0) << "a change of y alone does not bin again";
    EXPECT_EQ(object->indoor, 1) << "standing on the floor, above the ground";
    EXPECT_EQ(object->hidden, 0);

    // Set by hand to show that working out indoor anew leaves hidden as it is.
    object->hidden = 1;
    object->SetPosition(10.0f, 2.0f, 10.0f);
    EXPECT_EQ(object->indoor, 0) << "the floor lies above the trace start again";
    EXPECT_EQ(object->hidden, 1);
}

TEST_F(ObjectPlacement, AnObjectDoesNotFindItselfAbove)
{
    // Its own surface lies 1 above it, below the point the trace starts from.
    const int16_t low = world.AddModel(1.0f, 1.0f);
    qTerrainObject* object = world.Place(world.AddInstance(low, -30.0f, 0.0f, -30.0f));
    ASSERT_NE(object, nullptr);
    // A move to the same place still works out indoor. If the object's own surface counted, it
    // would lie above the ground and make the object indoor.
    object->SetPosition(-30.0f, 0.0f, -30.0f);
    EXPECT_EQ(object->indoor, 0);
}

TEST_F(ObjectPlacement, AnObjectUnderTheGroundIsIndoorWhenSomethingLiesAbove)
{
    // Raises the four corners of the grid cell around the object. With cells of 2 units, (11 + 64)
    // / 2 is 37.5 and (64 - 9) / 2 is 27.5, so the corners are 37 and 38 by 27 and 28.
    world.SetHeight(37, 27, 10);
    world.SetHeight(38, 27, 10);
    world.SetHeight(37, 28, 10);
    world.SetHeight(38, 28, 10);
    const int16_t floor = world.AddModel(4.0f, 1.0f);
    ASSERT_NE(world.Place(world.AddInstance(floor, 11.0f, 0.0f, 9.0f)), nullptr);
    qTerrainObject* object = world.Place(world.AddInstance(small, 11.0f, 1.0f, 9.0f));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->indoor, 1);
}

TEST_F(ObjectPlacement, OnlyAScaleOtherThanExactlyOneScalesTheMatrix)
{
    AreaInstance* instance = world.AddInstance(small, 4.0f, 5.0f, 6.0f);
    // A quarter turn about y.
    instance->rotation[1] = std::sqrt(0.5f);
    instance->rotation[3] = std::sqrt(0.5f);
    qTerrainObject* object = world.Place(instance);
    ASSERT_NE(object, nullptr);

    // 1.0001 rules out a comparison with tolerance, which would take it for 1 and leave the matrix
    // unscaled.
    for (float scale : {1.0f, 1.0001f, 2.0f})
    {
        instance->scale = scale;
        Matrix4 matrix;
        object->UpdateTransform(&matrix);
        Matrix4 rotation;
        QuaternionToMatrix4(rotation, Quaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
        // Elements 0 to 11 carry rotation and scale; the position and the last element must stay
        // unscaled. Exact comparison works because the reference comes from the same quaternion
        // conversion.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(matrix.m[k], rotation.m[k] * scale) << "scale " << scale << " element " << k;
        EXPECT_EQ(matrix.m[12], 4.0f);
        EXPECT_EQ(matrix.m[13], 5.0f);
        EXPECT_EQ(matrix.m[14], 6.0f);
        EXPECT_EQ(matrix.m[15], 1.0f);
    }
}

TEST_F(ObjectPlacement, RotationsGoThroughTheInstancesQuaternion)
{
    qTerrainObject* object = world.Place(world.AddInstance(small, 0, 0, 0));
    ASSERT_NE(object, nullptr);
    Matrix3 turn;
    QuaternionToMatrix3(turn, Quaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
    object->SetRotation(turn);
    Quaternion stored;
    object->GetQuaternion(&stored);
    // A quaternion and its negative describe the same rotation, so only the size of z is fixed.
    EXPECT_NEAR(std::fabs(stored.z), std::sqrt(0.5f), 1e-5f);
    Matrix3 back;
    object->GetRotation(&back);
    // The sign cancels out in the matrix, so its elements can be compared directly; the tolerance
    // covers rounding on the way through the quaternion.
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(back.m[k], turn.m[k], 1e-5f);
}
} // namespace
