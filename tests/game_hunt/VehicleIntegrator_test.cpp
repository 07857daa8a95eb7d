// The vehicle integrator as pure functions over a kind's record: forces, steps, the ground and
// boat force steps, each kind's decay and the brake, against values worked from the formulas.
#include "game/equipment/VehicleIntegrator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Multiplied by the throttle this gives the engine force: 42000 x 0.0001 = 4.2. The tests keep the
// throttle that small so that the force is of the same order as the ATV's friction of 1.6.
constexpr float kEngine = 60.0f * 700.0f;

// Runs SetupMotion on a fresh record. A test that needs an acceleration or displacement has to set
// it on the returned record, because SetupMotion zeroes both.
VehicleIntegrator Mounted(const VehicleKindConstants& kind, Vector3 velocity = {})
{
    VehicleIntegrator record;
    SetupMotion(record, kind, velocity);
    return record;
}

//! Wheels 1 and 2 at the rear, 1 and 3 on one side, all at the given heights (A, B, C).
GroundContacts Contacts(float hA, float hB, float hC, float upY = 1.0f)
{
    // A to B is 1 across and A to C is 2 forward, so heights of 0, 0, 1 give a slope of atan(1 /
    // 2). upY scales the normal force that friction is worked from, with 1 for level ground.
    return {{{-0.5f, 0.0f, -1.0f}, {0.5f, 0.0f, -1.0f}, {-0.5f, 0.0f, 1.0f}}, {hA, hB, hC}, upY};
}

// EXPECT_FLOAT_EQ allows a few units in the last place, which around 0 is next to nothing, so an
// expected 0 means that the component was never touched or was cleared outright.
void ExpectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(VehicleIntegrator, SetupWritesTheKindAndResumesTheSavedVelocityButKeepsTheYawRate)
{
    VehicleIntegrator record;
    // Stale values from an earlier ride. Setup has to clear the acceleration and the displacement,
    // while the yaw rate of 7 has to come through unchanged.
    record.yawRate = 7.0f;
    record.acceleration = {1, 2, 3};
    record.displacement = {4, 5, 6};
    SetupMotion(record, kTruckConstants, Vector3{0.5f, 0.0f, 3.0f});
    EXPECT_EQ(record.mode, VehicleIntegrator::kWheeled);
    EXPECT_FLOAT_EQ(record.mass, 900.0f);
    EXPECT_FLOAT_EQ(record.inverseInertia, 0.0011029605f);
    // The circumference is pi times the wheel's diameter: pi x 0.76 = 2.3876 here and pi x 0.48 =
    // 1.50796 for the ATV below. The wheel spin is divided by it.
    EXPECT_FLOAT_EQ(record.wheelCircumference, 2.3876104f);
    EXPECT_FLOAT_EQ(record.yawRateLimit, 40.0f);
    EXPECT_FLOAT_EQ(record.yawRate, 7.0f);
    ExpectVector(record.velocity, 0.5f, 0.0f, 3.0f);
    ExpectVector(record.acceleration, 0, 0, 0);
    ExpectVector(record.displacement, 0, 0, 0);
    EXPECT_FLOAT_EQ(kAtvConstants.wheelCircumference, 1.5079645f);
    EXPECT_EQ(kBoatConstants.mode, VehicleIntegrator::kBoat);
    EXPECT_EQ(kSnowmobileConstants.mode, VehicleIntegrator::kSnowmobile);
}

TEST(VehicleIntegrator, StandingStillOnLevelGroundGetsNoForce)
{
    for (const VehicleKindConstants* kind : {&kAtvConstants, &kSnowmobileConstants, &kTruckConstants})
    {
        VehicleIntegrator record = Mounted(*kind);
        record.yawRate = 2.0f;
        // Equal heights give no slope or roll, whatever the height itself is, so 3 serves as well
        // as 0.
        ApplyGroundForces(record, Contacts(3, 3, 3), 0.05f);
        ExpectVector(record.acceleration, 0, 0, 0);
        ExpectVector(record.velocity, 0, 0, 0);
        ExpectVector(record.displacement, 0, 0, 0);
        EXPECT_FLOAT_EQ(record.yawRate, 2.0f);
        // A yaw rate left in the record still turns the vehicle at standstill. The step is rate x
        // gain x dt squared / 3; for the ATV, whose gain is 1.8, that is 2 x 1.8 x 0.0025 / 3 =
        // 0.003.
        EXPECT_FLOAT_EQ(record.yawStep, 2.0f * kind->yawGain * 0.05f * 0.05f / 3.0f);
        EXPECT_EQ(record.wheelSpin, 0.0f);
    }
}

// The ATV ignores the steering at a speed of 1 and turns at 2, while the snowmobile already turns
// at 0.5. Dividing by the signed speed makes the same steer turn the other way in reverse: the ATV
// gets about 1.417 at 2 and -1.417 at -2.
TEST(VehicleIntegrator, SteeringTurnsTheYawRateOnlyAboveEachModesSpeed)
{
    struct Case
    {
        const VehicleKindConstants* kind;
        float speed;
        float expectedYawRate;
    };
    // The part of the expected rate shared by the turning cases. The 0.5 has to match the steer
    // set in the loop.
    const float s = std::sin(0.5f) * 1.4076577f * 4.0f;
    // acceleration z after the call: 1 + 2 x 0.25 = 1.5
    const Case cases[] = {
        {&kAtvConstants, 1.0f, 0.0f},
        {&kAtvConstants, -1.0f, 0.0f},
        {&kAtvConstants, 2.0f, s * (0.7f / 2.0f) * 1.5f},
        {&kAtvConstants, -2.0f, s * (0.7f / -2.0f) * 1.5f},
        {&kSnowmobileConstants, 0.01f, 0.0f},
        {&kSnowmobileConstants, 0.5f, s * (0.45f / 0.5f) * 1.5f},
    };
    for (const Case& c : cases)
    {
        VehicleIntegrator record = Mounted(*c.kind, Vector3{0, 0, c.speed});
        record.acceleration.z = 1.0f;
        record.steer = 0.5f;
        // The forces are multiplied by 0.25, the inverse mass of both kinds used here, and added:
        // 0.4 gives 0.1 and z goes from 1 to 1.5. The turn uses that new z, so the acceleration
        // has to be updated before the yaw rate.
        VehicleIntegrator::ApplyForces(0.4f, 0.8f, 2.0f, record);
        EXPECT_FLOAT_EQ(record.yawRate, c.expectedYawRate) << c.kind->mode << " at " << c.speed;
        ExpectVector(record.acceleration, 0.1f, 0.2f, 1.5f);
    }
}

TEST(VehicleIntegrator, AYawRateOf120OrMoreIsOnlyClamped)
{
    struct Case
    {
        const VehicleKindConstants* kind;
        float yawRate;
        float expected;
    };
    // The negative rows show that steering is skipped. For the ATV it would add sin(1) x 1.4077 x
    // 4 x (0.7 / 3) x 100, about 110.6, and -130 would end near -19 instead of -50. The row at 45
    // is below 120, so it is steered first and then clamped.
    const Case cases[] = {{&kAtvConstants, 120.0f, 50.0f},
                          {&kAtvConstants, -130.0f, -50.0f},
                          {&kTruckConstants, 125.0f, 40.0f},
                          {&kSnowmobileConstants, -120.0f, -50.0f},
                          {&kAtvConstants, 45.0f, 50.0f}};
    for (const Case& c : cases)
    {
        VehicleIntegrator record = Mounted(*c.kind, Vector3{0, 0, 3.0f});
        record.yawRate = c.yawRate;
        record.acceleration.z = 100.0f;
        record.steer = 1.0f;
        VehicleIntegrator::ApplyForces(0, 0, 0, record);
        EXPECT_FLOAT_EQ(record.yawRate, c.expected) << c.yawRate;
    }
    // The snowmobile's bound is fixed, whatever the record holds.
    VehicleIntegrator record = Mounted(kSnowmobileConstants, Vector3{0, 0, 3.0f});
    // A limit of 500 would let 119 through if the snowmobile read it. 119 is just below 120, so
    // the steering branch runs, but with no steer it adds nothing and the 50 comes from the clamp
    // alone.
    record.yawRateLimit = 500.0f;
    record.yawRate = 119.0f;
    VehicleIntegrator::ApplyForces(0, 0, 0, record);
    EXPECT_FLOAT_EQ(record.yawRate, 50.0f);
}

TEST(VehicleIntegrator, LongFramesIntegrateAsAFifthOfASecond)
{
    // The three arrays are read in step. The two functions differ at exactly 0.3: on land it is
    // already cut to 0.2, while the snowmobile still keeps it and cuts only longer frames. A frame
    // of 0.29 passes whole in both, so a slightly longer frame can move a vehicle less.
    const float frames[] = {0.016f, 0.29f, 0.3f, 0.35f, 2.0f};
    const float land[] = {0.016f, 0.29f, 0.2f, 0.2f, 0.2f};
    const float snowmobile[] = {0.016f, 0.29f, 0.3f, 0.2f, 0.2f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(ForceStepSeconds(frames[i]), land[i]) << frames[i];
        EXPECT_FLOAT_EQ(SnowmobileStepSeconds(frames[i]), snowmobile[i]) << frames[i];
    }
}

TEST(VehicleIntegrator, StepsBySemiImplicitEulerOnLandAndByWholeAccelerationOnWater)
{
    VehicleIntegrator land = Mounted(kAtvConstants, Vector3{1.0f, 0.5f, 2.0f});
    land.acceleration = {0.5f, -1.0f, 1.0f};
    land.yawRate = 3.0f;
    // The velocity is updated first and the displacement uses the new one: x becomes 1 + 0.5 x 0.1
    // = 1.05 and moves 1.05 x 0.1 = 0.105. With the old velocity it would be 0.1.
    VehicleIntegrator::Step(land, 0.1f);
    ExpectVector(land.velocity, 1.05f, 0.4f, 2.1f);
    ExpectVector(land.displacement, 0.105f, 0.04f, 0.21f);
    EXPECT_FLOAT_EQ(land.yawStep, 3.0f * 1.8f * 0.01f / 3.0f);

    VehicleIntegrator boat = Mounted(kBoatConstants, Vector3{1.0f, 0.5f, 2.0f});
    boat.acceleration = {0.5f, -1.0f, 3.0f};
    boat.yawRate = 3.0f;
    VehicleIntegrator::Step(boat, 0.1f);
    // dt x (old velocity + acceleration), not acceleration x dt squared; x and y untouched.
    ExpectVector(boat.velocity, 1.0f, 0.5f, 2.3f);
    // 0.1 x (2 + 3) = 0.5, where the land formula would give 0.23.
    ExpectVector(boat.displacement, 0.0f, 0.0f, 0.5f);
    // The boat's turn is scaled by its sideways acceleration, 0.5 here, in the place where the
    // land kinds have their yaw gain. Without sideways acceleration it does not turn.
    EXPECT_FLOAT_EQ(boat.yawStep, 0.5f * 3.0f * 0.01f / 3.0f);
}

TEST(VehicleIntegrator, FrictionOpposesTheSpeedAndNeverReversesTheMotion)
{
    struct Case
    {
        float speed;
        float accelerationZ;
        float upY;
        float expectedAccelerationZ;
    };
    const Case cases[] = {
        {0.01f, 1.0f, 1.0f, 1.0f},                                           // standing: no friction
        {-0.01f, -1.0f, 1.0f, -1.0f},                                        // standing backwards
        {2.0f, 1.0f, 1.0f, 1.0f - 0.4f},                                     // 1.6 against 4 x 1
        {-2.0f, -1.0f, 1.0f, -1.0f + 0.4f}, {2.0f, 1.0f, 0.5f, 1.0f - 0.2f}, // on a tilt the normal force is smaller
        {2.0f, 1.0f, 3.0f, 1.0f - 0.4f},                                     // the up component is clamped to 1
        {2.0f, 0.2f, 1.0f, 0.2f}, // 0.8 < 1.6: replaced by F.z, which is 0 here
        {-2.0f, 0.3f, 1.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        VehicleIntegrator record = Mounted(kAtvConstants, Vector3{0, 0, c.speed});
        record.acceleration.z = c.accelerationZ;
        // Level contacts and no throttle keep slope and engine out of the sum, so friction is the
        // one force that can change z.
        ApplyGroundForces(record, Contacts(0, 0, 0, c.upY), 0.1f);
        EXPECT_FLOAT_EQ(record.acceleration.z, c.expectedAccelerationZ) << c.speed << " " << c.accelerationZ;
    }
    // An engine force of 1.26 is below the friction of 1.6: friction becomes F.z, so the
    // engine's force counts twice.
    VehicleIntegrator record = Mounted(kAtvConstants, Vector3{0, 0, 2.0f});
    record.throttle = 0.00003f;
    ApplyGroundForces(record, Contacts(0, 0, 0), 0.1f);
    // 2 x 1.26 x 0.25 = 0.63, starting from an acceleration of 0.
    EXPECT_FLOAT_EQ(record.acceleration.z, 2.0f * kEngine * 0.00003f * 0.25f);
    record.throttle = 0.0001f; // 4.2 against 1.6: plain friction
    // Acceleration accumulates from call to call, so the 0.63 of the previous call has to be
    // cleared before the plain case: (4.2 - 1.6) x 0.25 = 0.65.
    record.acceleration.z = 0.0f;
    ApplyGroundForces(record, Contacts(0, 0, 0), 0.1f);
    EXPECT_FLOAT_EQ(record.acceleration.z, (kEngine * 0.0001f - 1.6f) * 0.25f);
}

// The sine of the slope angle times the mass of 4, about 1.789. The roll force has a further
// factor of 0.3 and comes to about -0.849; its run is -1 because it is measured from B to A.
TEST(VehicleIntegrator, SlopeAndRollPullTowardsTheLowerSide)
{
    const float slope = std::sin(std::atan(0.5f)) * 4.0f;        // rise 1 over 2 forward
    const float roll = std::sin(std::atan(-1.0f)) * 4.0f * 0.3f; // rise 1 over -1 across
    struct Case
    {
        float hA, hB, hC;
        float forceX, forceZ;
    };
    // Slope compares A with C and roll compares A with B. Raising B alone therefore gives no
    // forward force, and raising C alone gives no sideways force.
    const Case cases[] = {
        {0, 0, 1, 0, -slope}, // front higher: pulled backwards
        {1, 1, 0, 0, slope},  // rear higher: pulled forwards
        {0, 1, 0, roll, 0},   // B higher
        {1, 0, 1, -roll, 0},  // A higher
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        VehicleIntegrator record = Mounted(kAtvConstants);
        ApplyGroundForces(record, Contacts(c.hA, c.hB, c.hC), 0.1f);
        EXPECT_FLOAT_EQ(record.acceleration.x, c.forceX * 0.25f) << c.hA << c.hB << c.hC;
        EXPECT_FLOAT_EQ(record.acceleration.z, c.forceZ * 0.25f) << c.hA << c.hB << c.hC;
    }
}

TEST(VehicleIntegrator, ContactsSharingACoordinateGiveNoSlopeOrRollForce)
{
    VehicleIntegrator record = Mounted(kSnowmobileConstants);
    // The heights differ on purpose. With all three contacts at one point the rises of 1 and 2
    // stand over runs of 0, and a plain division would give infinity and the full pull of a
    // vertical wall.
    GroundContacts flat = Contacts(0, 1, 2);
    for (Vector3& p : flat.local)
        p = {0.3f, 0.0f, 0.7f};
    ApplyGroundForces(record, flat, 0.1f);
    ExpectVector(record.acceleration, 0, 0, 0);
    ExpectVector(record.velocity, 0, 0, 0);
    EXPECT_FALSE(std::isnan(record.yawRate));
}

TEST(VehicleIntegrator, ThrottleDrivesAndSpinsTheWheels)
{
    VehicleIntegrator record = Mounted(kAtvConstants);
    record.throttle = 0.0001f;
    record.steer = 0.3f;
    ApplyGroundForces(record, Contacts(0, 0, 0), 0.1f);
    // E = 4.2, no steering force at standstill; friction 0 at rest.
    EXPECT_FLOAT_EQ(record.acceleration.z, 1.05f);
    EXPECT_FLOAT_EQ(record.acceleration.x, 0.0f);
    EXPECT_FLOAT_EQ(record.velocity.z, 0.105f);
    EXPECT_FLOAT_EQ(record.displacement.z, 0.0105f);
    // The wheels turn by the distance over the circumference, in whole turns and negative when
    // driving forwards: -0.0105 / 1.508 is about -0.007.
    EXPECT_FLOAT_EQ(record.wheelSpin, -0.0105f / 1.5079645f);

    // Moving: a steering force and a turn.
    VehicleIntegrator moving = Mounted(kAtvConstants, Vector3{0, 0, 2.0f});
    moving.acceleration.z = 1.0f;
    moving.throttle = 0.0001f;
    moving.steer = 0.3f;
    ApplyGroundForces(moving, Contacts(0, 0, 0), 0.1f);
    // The sideways force is the engine force times the sine of the steer: 0.2955 x 4.2 x 0.25,
    // about 0.31. It needs the vehicle to be moving, as the standstill case above shows. The yaw
    // rate is checked for its sign alone, since the steering test covers its amount.
    EXPECT_FLOAT_EQ(moving.acceleration.x, std::sin(0.3f) * 4.2f * 0.25f);
    EXPECT_GT(moving.yawRate, 0.0f);

    // The snowmobile has no wheels to spin.
    VehicleIntegrator snow = Mounted(kSnowmobileConstants);
    snow.throttle = 0.0001f;
    ApplyGroundForces(snow, Contacts(0, 0, 0), 0.1f);
    EXPECT_EQ(snow.wheelSpin, 0.0f);
}

TEST(VehicleIntegrator, BoatThrustHeldAndReleased)
{
    VehicleIntegrator record = Mounted(kBoatConstants);
    record.throttle = 0.0001f;
    record.steer = 1.0f;
    ApplyBoatThrust(record, 0.1f);
    // 42000 x 0.12 x 0.0001 = 0.504. Forward thrust is multiplied by 0.625 and sideways thrust by
    // 1.5789473, and a full steer of 1 means an angle of 0.2.
    const float thrust = kEngine * 0.12f * 0.0001f;
    EXPECT_FLOAT_EQ(record.acceleration.z, thrust * 0.625f);
    EXPECT_FLOAT_EQ(record.acceleration.x, std::sin(0.2f) * thrust * 1.5789473f);
    EXPECT_FLOAT_EQ(record.velocity.z, thrust * 0.625f * 0.1f);
    EXPECT_FLOAT_EQ(record.displacement.z, 0.1f * thrust * 0.625f);

    // Released while steering: the coasting boat turns by its remaining drive.
    DecayBoatMotion(record);
    record.steer = -1.0f;
    ApplyBoatThrust(record, 0.1f);
    EXPECT_FLOAT_EQ(record.acceleration.z, thrust * 0.625f);
    // The sideways value is replaced, not added to: the first call's x of about 0.158 survives the
    // decay because the boat was steering, yet nothing of it is left here.
    EXPECT_FLOAT_EQ(record.acceleration.x, std::sin(-0.2f) * thrust * 0.625f);
    // The yaw rate of 3 in this product is not set by the test; it comes from the code being
    // tested.
    EXPECT_FLOAT_EQ(record.yawStep, record.acceleration.x * 3.0f * 0.01f / 3.0f);
}

TEST(VehicleIntegrator, EachKindDecays)
{
    // Gives each motion field a value other than 0, so that a field the decay forgets, or clears
    // by mistake, shows up in the checks.
    auto loaded = [](const VehicleKindConstants& kind, float steer, float speed)
    {
        VehicleIntegrator r = Mounted(kind, Vector3{1.0f, 2.0f, speed});
        r.acceleration = {1.0f, 2.0f, 3.0f};
        r.displacement = {1.0f, 2.0f, 3.0f};
        r.yawRate = 10.0f;
        r.yawStep = 0.1f;
        r.throttle = 0.0002f;
        r.steer = steer;
        return r;
    };
    for (const VehicleKindConstants* kind : {&kAtvConstants, &kTruckConstants, &kSnowmobileConstants})
    {
        for (float steer : {0.0f, 0.2f})
        {
            VehicleIntegrator r = loaded(*kind, steer, 5.0f);
            if (kind == &kSnowmobileConstants)
                DecaySnowmobileMotion(r);
            else
                DecayWheeledMotion(r);
            // Without steering the sideways acceleration and the yaw rate lose a tenth; with
            // steering they are kept. The decay also clears the steer, so it has to read it first.
            const float kept = steer == 0.0f ? 0.9f : 1.0f;
            ExpectVector(r.acceleration, kept, 0.0f, 3.0f); // z accumulates
            EXPECT_FLOAT_EQ(r.yawRate, 10.0f * kept);
            ExpectVector(r.velocity, 0.9f, 0.0f, 4.5f);
            ExpectVector(r.displacement, 0, 0, 0);
            EXPECT_EQ(r.throttle, 0.0f);
            EXPECT_EQ(r.steer, 0.0f);
            EXPECT_EQ(r.yawStep, 0.0f);
        }
    }
    // The snowmobile stops dead once the damped speed is below 0.05.
    VehicleIntegrator slow = loaded(kSnowmobileConstants, 0.0f, 0.055f);
    DecaySnowmobileMotion(slow);
    ExpectVector(slow.velocity, 0, 0, 0);
    VehicleIntegrator rolling = loaded(kSnowmobileConstants, 0.0f, 0.06f);
    DecaySnowmobileMotion(rolling);
    ExpectVector(rolling.velocity, 0.9f, 0.0f, 0.054f);
    VehicleIntegrator atv = loaded(kAtvConstants, 0.0f, 0.04f);
    DecayWheeledMotion(atv);
    EXPECT_FLOAT_EQ(atv.velocity.z, 0.036f);

    for (float steer : {0.0f, 0.2f})
    {
        VehicleIntegrator boat = loaded(kBoatConstants, steer, 5.0f);
        DecayBoatMotion(boat);
        // The boat differs from the land kinds: sideways acceleration falls to 0.4 instead of 0.9,
        // the vertical components are not cleared, and the yaw rate stays at 10 with or without
        // steering.
        ExpectVector(boat.acceleration, steer == 0.0f ? 0.4f : 1.0f, 2.0f, 3.0f);
        EXPECT_FLOAT_EQ(boat.yawRate, 10.0f);
        ExpectVector(boat.velocity, 0.9f, 1.8f, 4.5f);
        ExpectVector(boat.displacement, 0, 0, 0);
        EXPECT_EQ(boat.throttle, 0.0f);
        EXPECT_EQ(boat.steer, 0.0f);
        EXPECT_EQ(boat.yawStep, 0.0f);
    }
}

TEST(VehicleIntegrator, TheBrakeClearsTheAccumulatedAcceleration)
{
    VehicleIntegrator record = Mounted(kAtvConstants, Vector3{1.0f, 0.5f, 2.0f});
    record.acceleration = {1, 1, 1};
    record.displacement = {1, 1, 1};
    record.throttle = 0.0003f;
    // Velocity falls by a tenth like in the wheeled decay, but here the vertical part is damped
    // instead of cleared, and the forward acceleration goes to 0 where the decay lets it
    // accumulate.
    BrakeMotion(record);
    ExpectVector(record.velocity, 0.9f, 0.45f, 1.8f);
    ExpectVector(record.acceleration, 0, 0, 0);
    ExpectVector(record.displacement, 0, 0, 0);
    EXPECT_EQ(record.throttle, 0.0f);

    // The damped speed is -0.099. The stop goes by its size, not its sign, and clears the sideways
    // and vertical velocity as well.
    VehicleIntegrator slow = Mounted(kAtvConstants, Vector3{1.0f, 0.5f, -0.11f});
    BrakeMotion(slow);
    ExpectVector(slow.velocity, 0, 0, 0);
}
} // namespace
