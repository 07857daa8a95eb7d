// Motion properties: what ROTATE, YBOB, SWAY and SWAYPROX do to an object over given time
// steps, MOVE and the physics registry.
#include "core/Quaternion.h"
#include "model/qVisual.h"
#include "props/MotionProps.h"
#include "props_markers/PropWorld.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

class MotionProps : public PropWorld
{
protected:
    // Reads the turn kept for the object itself. DrawnTurn reads the matrix of the last draw
    // instead, and the two differ whenever a hook changes only what is drawn, as SWAY does.
    static Matrix3 RotationOf(const qTerrainObject* object)
    {
        Matrix3 rotation;
        object->GetRotation(&rotation);
        return rotation;
    }
    //! The upper 3 × 3 of the matrix the object was last drawn with.
    Matrix3 DrawnTurn() const
    {
        Matrix3 turn;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                turn.at(r, c) = drawnWorld.at(r, c);
        return turn;
    }
};

void ExpectNear(const Matrix3& actual, const Matrix3& expected, const char* what)
{
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], 1e-4f) << what << ", element " << k;
}

// With row vectors the left factor acts first, so Multiply(AxisRotation(1, angle), base) spins the
// object about its own y axis and then applies the turn it was placed with. Swapping the factors
// would spin it about the world's y axis.
Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c);
    return out;
}

// Row r of the matrix is the place to which axis r is taken, so a single element near 1 pins down
// both the axis pair and the direction of the turn.
TEST(AxisRotation, TurnsRowVectorsAboutEachAxis)
{
    // A quarter turn takes each axis to the next one round.
    const Matrix3 aboutY = AxisRotation(1, kPi / 2);
    EXPECT_NEAR(aboutY.at(2, 0), 1.0f, 1e-6f) << "z goes to x";
    const Matrix3 aboutZ = AxisRotation(2, kPi / 2);
    EXPECT_NEAR(aboutZ.at(0, 1), 1.0f, 1e-6f) << "x goes to y";
    const Matrix3 aboutX = AxisRotation(0, kPi / 2);
    EXPECT_NEAR(aboutX.at(1, 2), 1.0f, 1e-6f) << "y goes to z";
    ExpectNear(AxisRotation(3, 1.0f), IdentityMatrix3, "any other axis");
}

TEST_F(MotionProps, RotateTurnsTheInstanceAboutItsOwnAxis)
{
    // A quarter turn about x first, so that the object's own y axis is not the world's.
    const int16_t entry = Entry({"ROTATE Y 1.5708"});
    AreaInstance* instance = world.AddInstance(entry, 0.0f, 0.0f, 0.0f);
    const float h = std::sqrt(0.5f);
    // The quaternion is stored as x, y, z, w. A quarter turn about x has the sine and cosine of 45
    // degrees in x and w, both the square root of 0.5.
    instance->rotation[0] = h;
    instance->rotation[3] = h;
    qTerrainObject* object = world.Place(instance);
    ASSERT_NE(object, nullptr);
    const Matrix3 base = RotationOf(object);
    EXPECT_EQ(object->preRender, 1);

    for (int frame = 1; frame <= 4; ++frame)
    {
        Draw(object, 0.25f);
        // The angle adds up over the frames: 1.5708 radians a second for four steps of 0.25 s
        // gives 0.3927, 0.7854, 1.1781 and 1.5708.
        const float angle = 1.5708f * 0.25f * frame;
        EXPECT_NEAR(Prop<RotateProp>(object)->angle, angle, 1e-5f);
        ExpectNear(RotationOf(object), Multiply(AxisRotation(1, angle), base), "the instance's rotation");
    }
    // The drawing follows the instance one frame later.
    ExpectNear(DrawnTurn(), Multiply(AxisRotation(1, 1.5708f * 0.75f), base), "the drawn rotation");
}

TEST_F(MotionProps, RotateAngleStaysWithinOneTurn)
{
    struct Case
    {
        const char* line;
        float step;
        float angle;
    };
    // Both directions have to wrap, also over several turns in one step. Speed -1 for 0.5 s gives
    // -0.5, kept as 5.783; speed 10 for 5 s gives 50, which is seven full turns and 6.018, and its
    // negative ends at 0.265.
    for (const Case& c : {Case{"ROTATE Y -1", 0.5f, 2 * kPi - 0.5f}, Case{"ROTATE Z 1", 7.0f, 7.0f - 2 * kPi},
                          Case{"ROTATE X 10", 5.0f, std::fmod(50.0f, 2 * kPi)},
                          Case{"ROTATE X -10", 5.0f, 2 * kPi - std::fmod(50.0f, 2 * kPi)}})
    {
        qTerrainObject* object = PlaceWith({c.line});
        ASSERT_NE(object, nullptr) << c.line;
        Draw(object, c.step);
        const float angle = Prop<RotateProp>(object)->angle;
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.line;
        EXPECT_GE(angle, 0.0f) << c.line;
        EXPECT_LT(angle, 2 * kPi) << c.line;
    }
}

TEST_F(MotionProps, RotateWithoutASpeedOrWithAnUnknownAxis)
{
    for (const char* line : {"ROTATE Y 0", "ROTATE Y", "ROTATE"})
    {
        // The YBOB line gives the object a pre-render hook whatever becomes of ROTATE, so in the
        // build that keeps the object Draw does run its hooks and the unchanged rotation means
        // something.
        qTerrainObject* object = PlaceWith({line, "YBOB 1 1"});
#if defined(TESK_BUILD_GAME)
        // The game keeps the property, and the object stands still even when drawn with a hook.
        ASSERT_NE(object, nullptr) << line;
        ASSERT_NE(Prop<RotateProp>(object), nullptr) << line;
        const Quaternion before(object->instance->rotation[0], object->instance->rotation[1],
                                object->instance->rotation[2], object->instance->rotation[3]);
        Draw(object, 0.5f);
        // A turn about y alone shows in the y and w components, so these two are enough to notice
        // one.
        EXPECT_EQ(object->instance->rotation[1], before.y) << line;
        EXPECT_EQ(object->instance->rotation[3], before.w) << line;
#else
        EXPECT_EQ(object, nullptr) << line;
#endif
    }
    // An axis other than exactly X, Y or Z spins nothing.
    qTerrainObject* object = PlaceWith({"ROTATE y 1"});
    ASSERT_NE(object, nullptr);
    Draw(object, 0.5f);
    ExpectNear(RotationOf(object), IdentityMatrix3, "lower-case axis");
}

TEST_F(MotionProps, YBobMovesTheDrawnObjectOnASineWaveAroundItsFirstHeight)
{
    const int16_t entry = Entry({"YBOB 0.5 2"});
    qTerrainObject* object = Place(entry, 0.0f, 3.0f, 0.0f);
    ASSERT_NE(object, nullptr);
    float time = 0.0f;
    float lowest = 3.0f, highest = 3.0f;
    // Sixteen steps of pi / 16 make exactly one period of sin(2t). Frame 4 lands on the trough at
    // 2.5 and frame 12 on the crest at 3.5, which is why the extremes can be checked so tightly.
    for (int frame = 1; frame <= 16; ++frame)
    {
        Draw(object, kPi / 16);
        time += kPi / 16;
        EXPECT_NEAR(drawnWorld.at(3, 1), 3.0f - 0.5f * std::sin(2.0f * time), 1e-4f) << "after " << time << " s";
        if (frame == 1)
        {
            EXPECT_LT(drawnWorld.at(3, 1), 3.0f) << "it sinks first";
        }
        lowest = std::min(lowest, drawnWorld.at(3, 1));
        highest = std::max(highest, drawnWorld.at(3, 1));
    }
    EXPECT_NEAR(lowest, 2.5f, 1e-4f);
    EXPECT_NEAR(highest, 3.5f, 1e-4f);
    EXPECT_NEAR(drawnWorld.at(3, 1), 3.0f, 1e-4f) << "one period is pi seconds";
    EXPECT_EQ(object->instance->y, 3.0f) << "the instance stays where it is";

    // Moved up, it goes on bobbing around the height it had when the property was made.
    object->SetPosition(0.0f, 8.0f, 0.0f);
    // A quarter of pi later the sine is at 1 again, so the expected height is 2.5. Bobbing around
    // the new position would give 7.5.
    Draw(object, kPi / 4);
    EXPECT_NEAR(drawnWorld.at(3, 1), 3.0f - 0.5f * std::sin(2.0f * (time + kPi / 4)), 1e-4f);

    // A missing or zero height or speed costs the object just this property, whereas a ROTATE
    // without a speed makes the editor build refuse the whole object.
    for (const char* line : {"YBOB 0.5", "YBOB 0 2", "YBOB 0.5 0"})
        EXPECT_EQ(Prop<YBobProp>(PlaceWith({line})), nullptr) << line;
}

TEST_F(MotionProps, SwayRocksTheDrawnObjectBetweenItsAngles)
{
    qTerrainObject* object = PlaceWith({"SWAY Z 1 -10 10"});
    ASSERT_NE(object, nullptr);
    const float half = 10.0f * kPi / 180.0f;
    float time = 0.0f;
    // Zero stands for "no extreme seen yet". Only the first angle within 0.1 % of the limit is
    // stored, so its sign tells which side is reached first.
    float firstExtreme = 0.0f;
    // Forty steps of 0.1 s cover 4 s. The sine peaks near 1.57 s, so frame 16 at 1.6 s is the
    // first to pass the 0.999 mark, and after 3.14 s the object leans to the other side.
    for (int frame = 1; frame <= 40; ++frame)
    {
        Draw(object, 0.1f);
        time += 0.1f;
        const float a = std::sin(time) * half;
        ExpectNear(DrawnTurn(), AxisRotation(2, a), "the drawn rotation");
        if (firstExtreme == 0.0f && std::fabs(a) > half * 0.999f)
            firstExtreme = a;
    }
    EXPECT_GT(firstExtreme, 0.0f) << "it reaches +10 degrees first";
    ExpectNear(RotationOf(object), IdentityMatrix3, "the instance is not turned");

    for (const char* line : {"SWAY Z 1 -10", "SWAY Z 0 -10 10", "SWAY"})
        EXPECT_EQ(Prop<SwayProp>(PlaceWith({line})), nullptr) << line;
    qTerrainObject* unknownAxis = PlaceWith({"SWAY W 1 -10 10"});
    Draw(unknownAxis, 0.5f);
    ExpectNear(DrawnTurn(), IdentityMatrix3, "another axis word");
}

TEST_F(MotionProps, SwayProxAnglesFollowTheModelsHeight)
{
    struct Case
    {
        float height;
        float scale;
        float toAngle;
    };
    // What counts is height times scale, in steps of pi / 64: 0 gives two steps, 15 gives one and
    // 30 gives none, so a model 15 tall at scale 2 stands as stiff as one of 30. Beyond that, 45
    // still gets a tenth of a step.
    for (const Case& c : {Case{30, 1, 0.0f}, Case{15, 1, kPi / 64}, Case{15, 2, 0.0f}, Case{0, 1, 2 * kPi / 64},
                          Case{45, 1, 0.1f * kPi / 64}})
    {
        const int16_t entry = Entry({"SWAYPROX"});
        qMesh* mesh = world.terrain->library[entry]->GetPart()->mesh;
        // The bounds start below zero so that the height has to be taken as max minus min; max
        // alone would be 5 too small. They are set before Place because the property works out its
        // angles when it is made.
        mesh->bounds.min.y = -5.0f;
        mesh->bounds.max.y = -5.0f + c.height;
        qTerrainObject* object = Place(entry, 0.0f, 0.0f, 0.0f, c.scale);
        ASSERT_NE(object, nullptr);
        const SwayProxProp* sway = Prop<SwayProxProp>(object);
        EXPECT_NEAR(sway->toAngle, c.toAngle, 1e-6f) << c.height << " tall at scale " << c.scale;
        EXPECT_EQ(sway->fromAngle, -sway->toAngle);
        EXPECT_FLOAT_EQ(sway->radius, mesh->GetRadius());
    }
    EXPECT_FLOAT_EQ(Prop<SwayProxProp>(PlaceWith({"SWAYPROX 7"}))->radius, 7.0f);
}

TEST_F(MotionProps, SwayProxSwaysOnlyWhileTheViewerMovesNearby)
{
    float viewer[3] = {0.0f, 0.0f, 20.0f};
    // The class keeps the pointer, not a copy, so writing to the local array moves the viewer for
    // every object.
    SwayProxProp::ViewerPosition = viewer;
    const int16_t entry = Entry({"SWAYPROX 5"});
    qTerrainObject* near = Place(entry, 0.0f);
    qTerrainObject* other = Place(entry, 3.0f);
    qTerrainObject* large = Place(entry, 20.0f, 0.0f, 0.0f, 2.0f);
    ASSERT_TRUE(near != nullptr && other != nullptr && large != nullptr);
    // Asking draws the object, which also advances its sway by 0.3 s, so each call counts as one
    // drawn frame. Element (0, 1) is 0 while the object is upright and changes once it turns about
    // z.
    const auto swaying = [&](qTerrainObject* object)
    {
        Draw(object, 0.3f);
        return std::fabs(drawnWorld.at(0, 1)) > 1e-6f;
    };
    const auto frame = [&](float x, float z)
    {
        viewer[0] = x;
        viewer[2] = z;
        // The 300 ms match the 0.3 s given to Draw, and the new device frame is what lets the
        // viewer's movement be tested again.
        world.device.NextFrame(300);
    };

    // Moving, but out of reach of the first two; the third reaches 5 × its scale 2.
    frame(0.0f, 9.0f);
    // The viewer is 9 away from the first object and about 9.5 from the second, both beyond the
    // radius of 5.
    EXPECT_FALSE(swaying(near));
    EXPECT_FALSE(swaying(other));
    frame(20.0f, 9.0f);
    // Again 9 away, but here the reach is 10.
    EXPECT_TRUE(swaying(large));

    // Within reach of both: the viewer test runs once this frame and both see the move.
    frame(1.0f, 1.0f);
    EXPECT_TRUE(swaying(near));
    EXPECT_TRUE(swaying(other));

    // Standing still, the sway dies away within two seconds: strength 1 falls by 0.15 a frame
    // of 0.3 s, and the step that takes it below 0 still swings a little.
    int stillFrames = 0;
    // Seven falls of 0.15 take the strength from 1 to -0.05. The frame that moved the viewer
    // accounts for the first, which leaves six still frames that sway. The limit of 12 ends the
    // loop if the sway never dies away.
    for (; stillFrames < 12; ++stillFrames)
    {
        frame(1.0f, 1.0f);
        if (!swaying(near))
            break;
    }
    EXPECT_EQ(stillFrames, 6);
    frame(1.0f, 1.0f);
    EXPECT_FALSE(swaying(near));

    // Without a viewer nothing sways.
    SwayProxProp::ViewerPosition = nullptr;
    frame(4.0f, 4.0f);
    EXPECT_FALSE(swaying(near));
}

TEST_F(MotionProps, SwayProxStaysStillUnderAViewerStandingInReach)
{
    float viewer[3] = {0.5f, 0.0f, 0.5f};
    // The remembered position starts at zero, so without this the first frame would take the
    // viewer's place at 0.5 for a move and start the sway.
    for (int k = 0; k < 3; ++k)
        SwayProxProp::lastViewerPosition[k] = viewer[k];
    SwayProxProp::ViewerPosition = viewer;
    qTerrainObject* object = PlaceWith({"SWAYPROX 5"});
    ASSERT_NE(object, nullptr);
    for (int frame = 0; frame < 5; ++frame)
    {
        world.device.NextFrame(16);
        Draw(object, 0.016f);
        ExpectNear(DrawnTurn(), IdentityMatrix3, "a still viewer");
    }
    EXPECT_EQ(Prop<SwayProxProp>(object)->strength, 0.0f);
}

#if !defined(TESK_BUILD_GAME)
TEST_F(MotionProps, MoveDrivesTheObjectForwardAndBackToItsStartAtTheEdge)
{
    const int16_t entry = Entry({"MOVE 5"});
    qTerrainObject* object = Place(entry, 0.0f, 0.0f, 50.0f);
    qTerrainObject* large = Place(entry, 10.0f, 0.0f, 0.0f, 2.0f);
    ASSERT_TRUE(object != nullptr && large != nullptr);
    EXPECT_EQ(world.terrain->updateList.count, 2);

    qTerrain::EditorMode = 1;
    UpdateListed(1.0f);
    EXPECT_EQ(object->instance->z, 50.0f) << "still in the editor";

    // From here the object covers 5 units a second from z 50, reaching 55, 60 and then 65, past
    // the edge. The object at scale 2 covers 10.
    qTerrain::EditorMode = 0;
    UpdateListed(1.0f);
    EXPECT_FLOAT_EQ(object->instance->z, 55.0f);
    EXPECT_FLOAT_EQ(large->instance->z, 10.0f) << "the forward axis carries the scale";
    UpdateListed(1.0f);
    EXPECT_FLOAT_EQ(object->instance->z, 60.0f);
    UpdateListed(1.0f);
    EXPECT_FLOAT_EQ(object->instance->z, 50.0f) << "z 65 lies beyond the map's 64: back to the start";
    // The jump back has to leave the object registered with the patches it now stands on, not
    // merely change its coordinates.
    EXPECT_GT(world.PatchesHolding(object), 0);

    EXPECT_EQ(Prop<MoveProp>(PlaceWith({"MOVE"})), nullptr);
}

TEST_F(MotionProps, PhysicsValuesAndRegistry)
{
    struct Case
    {
        const char* line;
        float scale;
        float mass, second, third, x, y, z;
    };
    // The mass grows with the cube of the scale: 5 at scale 2 becomes 5 × 8 = 40. Values left out
    // fall back to mass 10, then 0.4, 1 and the vector (0, -32, 0).
    for (const Case& c : {Case{"PHYSICS", 1, 10, 0.4f, 1, 0, -32, 0}, Case{"PHYSICS 5", 2, 40, 0.4f, 1, 0, -32, 0},
                          Case{"PHYSICS 1 2 3 4 5 6", 1, 1, 2, 3, 4, 5, 6},
                          // A vector cut short keeps the rest of the default one.
                          Case{"PHYSICS 1 2 3 4", 1, 1, 2, 3, 4, -32, 0}})
    {
        qTerrainObject* object = Place(Entry({c.line}), 0.0f, 0.0f, 0.0f, c.scale);
        ASSERT_NE(object, nullptr);
        const PhysicsProp* physics = Prop<PhysicsProp>(object);
        ASSERT_NE(physics, nullptr);
        EXPECT_FLOAT_EQ(physics->mass, c.mass) << c.line;
        EXPECT_FLOAT_EQ(physics->secondValue, c.second) << c.line;
        EXPECT_FLOAT_EQ(physics->thirdValue, c.third) << c.line;
        EXPECT_FLOAT_EQ(physics->vector[0], c.x) << c.line;
        EXPECT_FLOAT_EQ(physics->vector[1], c.y) << c.line;
        EXPECT_FLOAT_EQ(physics->vector[2], c.z) << c.line;
        EXPECT_EQ(PhysicsProp::registry.head->item, physics) << "newest first";
        EXPECT_EQ(physics->object, object);
    }
    // The registry is shared by the whole class, so 4 means one entry for each case above and none
    // left behind by an earlier test.
    EXPECT_EQ(PhysicsProp::registry.count, 4);
    while (world.terrain->objects != nullptr)
        world.Remove(world.terrain->objects);
    EXPECT_EQ(PhysicsProp::registry.count, 0);
}
#endif
} // namespace
