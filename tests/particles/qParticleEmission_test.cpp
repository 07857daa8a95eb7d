/*
 * Checks how a system emits, moves and retires particles as time passes, without drawing anything.
 * Most tests set a few fields, call Update with fixed steps and compare liveCount, expiredCount
 * and the slots with values worked out by hand; the floor and attractor tests update a single
 * particle directly. An update ages and expires the particles already there before it emits, so a
 * new one still has age 0 when the update ends. Steps such as 0.125 are exact in binary, which
 * keeps sums of ages and emission fractions free of rounding.
 */
#include "ParticleFixture.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159f;

//! A system of the defaults with the settings the emission tests turn off for clarity:
//! no gravity, no floor, no variance.
void Plain(qParticleSystem& system)
{
    system.gravityStart = system.gravityEnd = 0.0f;
    system.floor = 0;
    system.speedVariance = 0.0f;
}

TEST_F(ParticleTest, EmissionCarriesFractionsAndAddsOneAtTheVeryStart)
{
    qParticleSystem system;
    Plain(system);
    system.emissionRate = 8.0f;
    // A life far longer than the test keeps particles from expiring, so the change in liveCount is
    // the number emitted.
    system.life = 100.0f;
    // Each update is worth 8 × 0.0625 = 0.5 particles. The first has no whole one yet but emits
    // one anyway and keeps its 0.5; the second brings the sum to 1 and emits it, the third has 0.5
    // again and emits none.
    const int expectedNew[] = {1, 1, 0, 1, 0, 1, 0};
    int before = 0;
    for (int expected : expectedNew)
    {
        system.Update(0.0625f);
        EXPECT_EQ(system.liveCount - before, expected) << "after " << system.elapsed << " s";
        before = system.liveCount;
    }
}

TEST_F(ParticleTest, SlotsGrowToTheMaximumOrInStepsOfTen)
{
    struct Case
    {
        int32_t maximum;
        float rate;
        int32_t capacity;
        int32_t live;
    };
    // A step of 0.1 s at rate 1000 wants 100 particles. The extra one of the first update appears
    // only where the count would be zero, which is why 100 and not 101 are live in the second
    // case.
    const Case cases[] = {
        {60, 1.0f, 60, 1},      // grows to the maximum at once
        {0, 1000.0f, 120, 100}, // 100 wanted: (100 / 10) × 10 + 20
        {0, 5.0f, 25, 1},       // fits
        {30, 1000.0f, 30, 30},  // a maximum above the slots wins over the count wanted
    };
    for (const Case& c : cases)
    {
        qParticleSystem system;
        system.maxParticles = c.maximum;
        system.emissionRate = c.rate;
        system.Update(0.1f);
        EXPECT_EQ(system.capacity, c.capacity) << c.maximum << " / " << c.rate;
        EXPECT_EQ(static_cast<int32_t>(system.particles.size()), c.capacity);
        EXPECT_EQ(system.liveCount, c.live) << c.maximum << " / " << c.rate;
    }
}

TEST_F(ParticleTest, HugeEmissionStaysWithinTheSlotLimit)
{
    qParticleSystem system;
    // A count of 1e30 does not fit an integer, so the limit has to take hold before the value is
    // converted.
    system.emissionRate = 1e30f;
    system.Update(1.0f);
    EXPECT_EQ(system.capacity, qParticleSystem::kSlotLimit);
    EXPECT_EQ(system.liveCount, qParticleSystem::kSlotLimit);
    // The maximum asked for fits an int32_t but is still held to the slot limit.
    system.maxParticles = 2000000000;
    system.Update(1.0f);
    EXPECT_EQ(system.capacity, qParticleSystem::kSlotLimit);
}

TEST_F(ParticleTest, ParticlesExpireWhenTheirAgeReachesTheirLife)
{
    qParticleSystem system;
    Plain(system);
    system.emissionRate = 0.0f; // only the one particle of the very first update
    system.life = 0.5f;
    const float ages[] = {0.0f, 0.125f, 0.25f, 0.375f};
    for (float age : ages)
    {
        system.Update(0.125f);
        ASSERT_EQ(Live(system).size(), 1u);
        EXPECT_FLOAT_EQ(Live(system)[0]->age, age);
    }
    // The age would now be 0.5, equal to the life: reaching it is enough to expire. The slot keeps
    // the expired mark and, with a rate of 0, is not filled again.
    system.Update(0.125f);
    EXPECT_EQ(system.liveCount, 0);
    EXPECT_EQ(system.expiredCount, 1);
    EXPECT_EQ(system.particles[0].age, qParticle::kExpired);
}

TEST_F(ParticleTest, ExpiredSlotsAreReusedOnlyWithRepeat)
{
    for (uint8_t repeat : {1, 0})
    {
        qParticleSystem system;
        Plain(system);
        system.repeat = repeat;
        system.emissionRate = 8.0f; // one a 0.125 s update
        system.life = 0.25f;
        // Slot 0 is filled in the first update, has age 0.125 after the second and reaches 0.25 in
        // the third. As expiry comes before emission, the third particle can take slot 0 at once
        // with repeat, and goes to slot 2 without it.
        RunUpdates(system, 3, 0.125f); // slot 0's particle expires in the third update
        if (repeat)
            EXPECT_EQ(system.particles[0].age, 0.0f) << "the expired slot is the first reused";
        else
        {
            EXPECT_EQ(system.particles[0].age, qParticle::kExpired);
            EXPECT_EQ(system.particles[2].age, 0.0f);
        }
        RunUpdates(system, 40, 0.125f);
        if (!repeat)
        {
            // Every one of the 25 slots has been used once; nothing more is emitted.
            EXPECT_EQ(system.liveCount, 0);
            EXPECT_EQ(system.expiredCount, 25);
        }
        else
            EXPECT_EQ(system.liveCount, 2);
    }
}

TEST_F(ParticleTest, NewParticleDrawsItsRandomValuesInOrder)
{
    qParticleSystem system;
    system.life = 2.0f;
    system.lifeVariance = 1.0f;
    for (int c = 0; c < 3; ++c)
    {
        system.colorStart[c] = 0.5f;
        system.colorVariance[c] = 0.5f + 0.1f * static_cast<float>(c);
    }
    system.alphaStart = 0.6f;
    system.alphaVariance = 0.4f;
    system.sizeStart = 3.0f;
    system.sizeVariance = 2.0f;
    system.streakTime = 0.5f;
    system.streakTimeVariance = 0.2f;
    system.streakStart = 1.0f;
    system.streakEnd = 2.0f;
    system.gravityStart = 1.0f;
    system.gravityVariance = 0.5f;
    system.spread = 60.0f;
    system.speed = 50.0f;
    system.speedVariance = 20.0f;
    system.position = {3, 4, 5};
    system.emissionRate = 0.0f;

    // Seeding right before the update, and again with the same number below, lets the test replay
    // the draws the new particle made. Any draw added, dropped or moved in the emission code
    // shifts the values after it and fails this test.
    SeedRand(99);
    system.Update(0.1f);
    ASSERT_EQ(system.liveCount, 1);
    const qParticle& p = system.particles[0];

    SeedRand(99);
    float r[12];
    // Scales to 0 up to 31999 / 32000, so 1 is not reached. r[8] enters no expected value below,
    // yet it has to be drawn, because the direction starts at r[9].
    for (float& value : r)
        value = static_cast<float>(Rand() % 32000) * 0.00003125f;
    // A variance is the full width of the range, centred on the setting: a life of 2 with variance
    // 1 lies between 1.5 and 2.5.
    const float life = 2.0f + 1.0f * (r[0] - 0.5f);
    EXPECT_FLOAT_EQ(p.life, life);
    for (int c = 0; c < 3; ++c)
    {
        const float color = std::clamp(0.5f + system.colorVariance[c] * (r[1 + c] - 0.5f), 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(p.color[c], color);
        // The rate is taken from the colour after clamping, so that the end colour is met just as
        // the life runs out.
        EXPECT_FLOAT_EQ(p.colorRate[c], (system.colorEnd[c] - color) / life);
    }
    EXPECT_FLOAT_EQ(p.alpha, std::clamp(0.6f + 0.4f * (r[4] - 0.5f), 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(p.size, 3.0f + 2.0f * (r[5] - 0.5f));
    EXPECT_FLOAT_EQ(p.streakTime, 0.5f + 0.2f * (r[6] - 0.5f));
    // The streak goes from 1 to 2 in the time left after it starts, not over the whole life.
    EXPECT_FLOAT_EQ(p.streakRate, 1.0f / (life - p.streakTime));
    EXPECT_FLOAT_EQ(p.gravity, (0.5f * (r[7] - 0.5f) + 1.0f) * 9.8f);
    EXPECT_EQ(p.position, Vector3(3, 4, 5)); // the first emission leaves from the emitter itself
    // phi turns about the y axis and theta tilts away from it, so a spread of 60 allows up to 60
    // degrees to each side of y.
    const float phi = r[9] * kPi * 2.0f;
    const float theta = r[10] * 60.0f * kPi / 180.0f;
    const float speed = 50.0f + 20.0f * (r[11] - 0.5f);
    EXPECT_NEAR(p.velocity.x, std::cos(phi) * std::sin(theta) * speed, 1e-3f);
    EXPECT_NEAR(p.velocity.y, std::cos(theta) * speed, 1e-3f);
    EXPECT_NEAR(p.velocity.z, std::sin(phi) * std::sin(theta) * speed, 1e-3f);
}

TEST_F(ParticleTest, ParticlesRiseAndFallUnderTheirGravity)
{
    qParticleSystem system;
    Plain(system);
    system.spread = 0.0f;
    system.speed = 10.0f;
    system.gravityStart = system.gravityEnd = 0.5f;
    system.emissionRate = 0.0f;
    system.life = 50.0f;
    // Emits the one particle, which does not move until the next update.
    system.Update(0.125f);
    const float dt = 0.125f;
    const float fall = 9.8f * (0.5f * 9.8f); // the gravity value and its own unit
    for (int n = 1; n <= 6; ++n)
    {
        system.Update(dt);
        const qParticle& p = system.particles[0];
        // Each step moves by the old velocity and then lowers it, hence n(n - 1) / 2. With fall
        // 48.02 the first step rises 1.25 and leaves a velocity of 3.9975, the second adds 0.4997,
        // so y is 1.7497 after two.
        const float expected = 10.0f * dt * n - fall * dt * dt * static_cast<float>(n * (n - 1)) / 2.0f;
        EXPECT_NEAR(p.position.y, expected, 1e-4f) << "after " << n << " steps";
        EXPECT_NEAR(p.velocity.y, 10.0f - fall * dt * n, 1e-4f);
        EXPECT_EQ(p.position.x, 0.0f);
    }
}

TEST_F(ParticleTest, SpreadZeroEmitsAlongTheSystemsYAxisInTheWorld)
{
    qParticleSystem system;
    Plain(system);
    system.spread = 0.0f;
    system.speed = 20.0f;
    system.emissionRate = 50.0f;
    // The system's y axis turned onto the world's -x.
    system.orientation = Matrix3{0, 1, 0, -1, 0, 0, 0, 0, 1};
    RunUpdates(system, 3, 0.1f);
    ASSERT_GT(system.liveCount, 5);
    for (const qParticle* p : Live(system))
    {
        EXPECT_NEAR(p->velocity.x, -20.0f, 1e-4f);
        EXPECT_NEAR(p->velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p->velocity.z, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, NewParticlesLieAlongTheEmittersPathSinceTheLastUpdate)
{
    qParticleSystem system;
    Plain(system);
    system.speed = 0.0f;
    system.emissionRate = 100.0f;
    system.position = {10, 0, 0};
    system.Update(0.1f);
    for (const qParticle* p : Live(system))
        EXPECT_EQ(p->position, Vector3(10, 0, 0));
    const size_t first = Live(system).size();

    system.position = {20, 0, 0};
    system.Update(0.1f);
    size_t between = 0;
    for (const qParticle* p : Live(system))
    {
        EXPECT_GE(p->position.x, 10.0f);
        EXPECT_LE(p->position.x, 20.0f);
        // A new particle has the emitter's present place as its previous position, even when it
        // starts further back on the path. The older ones, with no speed, were at 10 and stay
        // there.
        EXPECT_EQ(p->previousPosition.x, p->age == 0.0f ? 20.0f : 10.0f);
        between += p->position.x > 10.5f && p->position.x < 19.5f;
    }
    // More than half of the new particles must lie clear of both ends, which rules out placing
    // them all at the old or the new position.
    EXPECT_GT(between, (Live(system).size() - first) / 2);
}

TEST_F(ParticleTest, StartDelayHoldsEverythingBack)
{
    qParticleSystem system;
    system.startDelay = 2.0f;
    system.emissionRate = 100.0f;
    for (int k = 0; k < 4; ++k)
    {
        system.Update(0.5f);
        EXPECT_EQ(system.liveCount, 0) << "after " << system.elapsed << " s";
    }
    // Gives 100 × 0.5 = 50, the share of this update alone: time spent in the delay is not made up
    // for, unlike the time of a stopped system.
    system.Update(0.5f);
    EXPECT_EQ(system.liveCount, 50);
    EXPECT_FLOAT_EQ(system.elapsed, 2.5f);
}

TEST_F(ParticleTest, StoppedSystemEmitsNothingAndItsParticlesFade)
{
    qParticleSystem system;
    Plain(system);
    system.emissionRate = 8.0f;
    system.life = 1.0f;
    RunUpdates(system, 4, 0.125f);
    ASSERT_EQ(system.liveCount, 4);
    const int emitted = system.liveCount + system.expiredCount;

    system.stopped = 1;
    // Higher than an alpha can be, so the first comparison passes.
    float lastAlpha = 2.0f;
    for (int k = 0; k < 8; ++k)
    {
        system.Update(0.125f);
        EXPECT_EQ(system.liveCount + system.expiredCount, emitted);
        if (!Live(system).empty())
        {
            // Slots were filled in order, so the last live one is the newest particle, which lasts
            // longest.
            EXPECT_LT(Live(system).back()->alpha, lastAlpha);
            lastAlpha = Live(system).back()->alpha;
        }
    }
    EXPECT_EQ(system.liveCount, 0);
    // While stopped, the count owed still grows by 1 per update, 8 in all. The next update adds
    // its own, which makes the 9 below.
    EXPECT_FLOAT_EQ(system.emissionRemainder, 8.0f);

    // What was held back comes out at once.
    system.stopped = 0;
    system.Update(0.125f);
    EXPECT_EQ(system.liveCount, 9);
}

TEST_F(ParticleTest, ResetEmptiesEverySlotAndStartsOver)
{
    qParticleSystem system;
    system.emissionRate = 30.0f;
    RunUpdates(system, 3, 0.1f);
    system.enabled = 0;
    system.Reset();
    EXPECT_TRUE(Live(system).empty());
    EXPECT_EQ(system.elapsed, 0.0f);
    EXPECT_EQ(system.emissionRemainder, 0.0f);
    EXPECT_EQ(system.enabled, 1);
    // With no rate, a particle can come only from the rule for the first update, which shows that
    // Reset made the system count as new.
    system.emissionRate = 0.0f;
    system.Update(0.1f);
    EXPECT_EQ(system.liveCount, 1); // the very first update's particle again
}

TEST_F(ParticleTest, StreakStartsAfterItsTimeAndGrowsTowardItsEnd)
{
    qParticleSystem system;
    Plain(system);
    system.emissionRate = 0.0f;
    system.life = 2.0f;
    system.streakTime = 0.5f;
    system.streakStart = 1.0f;
    system.streakEnd = 3.0f;
    const float dt = 0.125f;
    const float rate = 2.0f / (2.0f - 0.5f);
    system.Update(dt);
    int past = 0;
    // The update runs before the test of liveCount, so the body sees the particle only while it is
    // alive.
    while (system.Update(dt), system.liveCount == 1)
    {
        const qParticle& p = system.particles[0];
        if (p.age <= 0.5f)
            EXPECT_EQ(p.streak, 0.0f) << "age " << p.age;
        else
        {
            ++past;
            EXPECT_NEAR(p.streak, 1.0f + rate * dt * static_cast<float>(past), 1e-4f) << "age " << p.age;
        }
    }
    // Ages 0.625 to 1.875 in steps of 0.125. The streak ends at about 2.83, short of 3, as the
    // particle expires on reaching 2.
    EXPECT_EQ(past, 11);
}

TEST_F(ParticleTest, DefaultStreakTimeGivesNoStreakAndNoInfiniteRate)
{
    qParticleSystem system; // streak time 0: the rate would divide by zero
    // With an end different from the start, a zero rate cannot come from the two being equal.
    system.streakEnd = 2.0f;
    RunUpdates(system, 3, 0.1f);
    for (const qParticle* p : Live(system))
    {
        EXPECT_EQ(p->streakRate, 0.0f);
        EXPECT_EQ(p->streak, 0.0f);
    }
}

// One step of a single particle: its height and vertical velocity before, and what both must be
// after.
struct FloorCase
{
    const char* name;
    float velocityY;
    float y;
    float bounceLimit;
    float expectedY;
    float expectedVelocityY;
};

TEST_F(ParticleTest, FloorBouncesSlowParticlesAndStopsFastRisingOnes)
{
    // The floor lies at the system's own y (1) plus the offset (-2): y = -1.
    const FloorCase cases[] = {
        {"falling through", -4.0f, -0.75f, -5.0f, -0.75f, 4.0f * 0.5f},
        {"rising faster than the limit below the floor", 6.0f, -3.0f, -5.0f, -1.0f, 0.0f},
        {"rising slower than the limit below the floor", 2.0f, -3.0f, -5.0f, -3.0f, -2.0f * 0.5f},
        {"above the floor", -4.0f, 2.0f, -5.0f, 1.5f, -4.0f},
    };
    qParticleSystem system;
    system.position = {0, 1, 0};
    system.floorOffset = -2.0f;
    system.bounceFactor = 0.5f;
    for (const FloorCase& c : cases)
    {
        system.bounceLimit = c.bounceLimit;
        qParticle p;
        p.system = &system;
        p.age = 0.0f;
        p.life = 10.0f;
        p.position = {0, c.y, 0};
        p.velocity = {0, c.velocityY, 0};
        ASSERT_TRUE(p.Update(0.125f));
        EXPECT_FLOAT_EQ(p.position.y, c.expectedY) << c.name;
        EXPECT_FLOAT_EQ(p.velocity.y, c.expectedVelocityY) << c.name; // gravity 0
    }
}

TEST_F(ParticleTest, AttractorPullsTowardTheSystemsOwnPosition)
{
    qParticleSystem system;
    system.floor = 0;
    system.attractor = 1;
    system.attractorStrength = 8.0f;
    system.position = {0, 0, 10};
    qParticle p;
    p.system = &system;
    p.age = 0.0f;
    p.life = 10.0f;
    ASSERT_TRUE(p.Update(0.5f));
    // The distance of 10 does not enter: a pull growing with it would give 40.
    EXPECT_EQ(p.velocity, Vector3(0, 0, 4)); // 0.5 s × 8 along the unit direction

    // Dividing a zero vector by its length would give NaN, which compares unequal to zero and
    // would fail the check.
    p.position = system.position; // no direction: d itself, which is zero
    p.velocity = {};
    ASSERT_TRUE(p.Update(0.5f));
    EXPECT_EQ(p.velocity, Vector3(0, 0, 0));
}
} // namespace
