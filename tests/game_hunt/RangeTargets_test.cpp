// The rifle range's target controls on a small area with a "TARGET" object: the fixed
// distances, the steps with their limits, what they leave alone, and an area without a
// target.
#include "HunterFixture.h"

#include "game/equipment/RangeTargets.h"
#include "props/qTerrainObject.h"

#include <memory>

namespace
{
class RangeTargetsTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        ProvideItemFiles();
        Place(-600.0f, 100.0f);
        hunterZ = hunter->position.z;
    }
    //! An object of a model with the property lines at (x, 4, z).
    qTerrainObject* AddObject(std::vector<const char*> lines, float x, float z)
    {
        const int16_t entry = terrain->AddModel(2.0f, 1.0f, std::move(lines));
        qTerrainObject* object = terrain->Place(terrain->AddInstance(entry, x, 4.0f, z));
        EXPECT_NE(object, nullptr);
        return object;
    }
    //! Makes the control, activates it and answers where the target ended, relative to the
    //! hunter's z.
    template <class Control> float Use(qTerrainObject* target, float fromOffset)
    {
        target->SetZ(hunterZ + fromOffset);
        Control control;
        control.Load(&host.device);
        hunt->SetActiveTool(&control);
        EXPECT_EQ(hunt->activeTool, nullptr);
        return target->instance->z - hunterZ;
    }
    float hunterZ = 0.0f;
};

TEST_F(RangeTargetsTest, ControlsPutTheTargetAtTheirDistanceAlongZ)
{
    AddObject({"SIGNPOST"}, -610.0f, 150.0f);
    qTerrainObject* target = AddObject({"TARGET"}, -590.0f, 150.0f);
    AddObject({"TARGET"}, -580.0f, 160.0f);
    // The newest placed object is the head of the list: the second TARGET is found first.
    target = terrain->terrain->objects;
    struct Case
    {
        float from, to;
        float (RangeTargetsTest::*use)(qTerrainObject*, float);
    };
    const Case cases[] = {
        {40.0f, 5.0f, &RangeTargetsTest::Use<Target5>},    {40.0f, 25.0f, &RangeTargetsTest::Use<Target25>},
        {40.0f, 50.0f, &RangeTargetsTest::Use<Target50>},  {40.0f, 95.0f, &RangeTargetsTest::Use<Target95>},
        {7.0f, 5.0f, &RangeTargetsTest::Use<TargetIn>},    {50.0f, 45.0f, &RangeTargetsTest::Use<TargetIn>},
        {-20.0f, 5.0f, &RangeTargetsTest::Use<TargetIn>},  {93.0f, 95.0f, &RangeTargetsTest::Use<TargetOut>},
        {50.0f, 55.0f, &RangeTargetsTest::Use<TargetOut>}, {140.0f, 95.0f, &RangeTargetsTest::Use<TargetOut>},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ((this->*c.use)(target, c.from), c.to) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(target->instance->x, -580.0f);
        EXPECT_FLOAT_EQ(target->instance->y, 4.0f);
    }
}

TEST_F(RangeTargetsTest, WithoutATargetNothingMovesAndTheControlStillEnds)
{
    qTerrainObject* other = AddObject({"SIGNPOST"}, -590.0f, 150.0f);
    Target95 control;
    control.Load(&host.device);
    hunt->SetActiveTool(&control);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_FLOAT_EQ(other->instance->z, 150.0f);
}

TEST_F(RangeTargetsTest, ClicksAndKeysEndTheControl)
{
    TargetIn control;
    for (int round = 0; round < 2; ++round)
    {
        hunt->activeTool = &control;
        const bool handled = round == 0 ? control.MouseUp(0, 10, 10) : control.KeyDown(27);
        EXPECT_FALSE(handled) << round;
        EXPECT_EQ(hunt->activeTool, nullptr) << round;
    }
    EXPECT_TRUE(control.Render(&host.device));
}
} // namespace
