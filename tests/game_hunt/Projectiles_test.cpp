// Bullets and arrows on the generated terrain: the damage tables, what a bullet's ray strikes
// and the mark it leaves, the arrow's flight, landing and ride on the struck bone.
#include "ShotFixture.h"

#include "game/equipment/Arrow.h"
#include "game/equipment/Bullet.h"
#include "game/equipment/ProjectileMaker.h"
#include "game/equipment/ShotDamage.h"
#include "game/equipment/Weapon.h"
#include "game/hunt/ChildList.h"
#include "game/platform/GrannyModel.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Used to feed OverpowerCount energies that are not finite, which have to give 0 instead of a
// meaningless count.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A row of an orientation is one of its axes in the world. The tests read row 2, the direction a
// mark or an arrow faces.
Vector3 Row(const Matrix3& m, int r)
{
    return {m.at(r, 0), m.at(r, 1), m.at(r, 2)};
}

// Compares each component on its own, so a failure shows which axis is off. A tolerance of 0 asks
// for exactly the same position.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

//! The bone's point in the world, in the creature's current pose.
Vector3 BoneWorld(Creature* creature, const char* bone)
{
    // The bone's position comes in the model's space and is carried into the world by the
    // animator's matrix. The result is a snapshot: once the pose or the animal moves, it has to be
    // asked for again.
    Vector3 local;
    creature->GetAnimator()->GetBonePosition(creature->GetAnimator()->GetBoneIndex(bone), &local);
    return TransformPoint(local, creature->GetAnimator()->world);
}
} // namespace

TEST(ShotTables, ImpactEnergySpeedAtRangeAndOverpowering)
{
    // Speed cubed times weight squared times 1.5e-12: 1e9 * 1e4 * 1.5e-12 is 15. With the flag off
    // it is a third of that.
    EXPECT_FLOAT_EQ(BulletImpactEnergy(1000.0f, 100.0f, true), 15.0f);
    EXPECT_FLOAT_EQ(BulletImpactEnergy(1000.0f, 100.0f, false), 5.0f);

    AmmoInfo ammo;
    ammo.muzzleSpeed = 2000.0f;
    ammo.speedAtRange = 1000.0f;
    ammo.referenceRange = 100;
    // The speed falls in a straight line from the muzzle speed at 0 to speedAtRange at the
    // reference range, so halfway it is 1500.
    EXPECT_FLOAT_EQ(BulletSpeedAt(ammo, 0.0f), 2000.0f);
    EXPECT_FLOAT_EQ(BulletSpeedAt(ammo, 50.0f), 1500.0f);
    EXPECT_FLOAT_EQ(BulletSpeedAt(ammo, 100.0f), 1000.0f);
    // No reference range to divide by: the muzzle speed at every range.
    for (int32_t range : {0, -5})
    {
        ammo.referenceRange = range;
        EXPECT_FLOAT_EQ(BulletSpeedAt(ammo, 50.0f), 2000.0f) << range;
    }

    struct Case
    {
        float energy, weight;
        int32_t count;
    };
    // f = (E - w) / E: 0.251 just above the quarter, 0.3 one twentieth more, 0.5 five more.
    const Case cases[] = {{100, 74.9f, 2}, {100, 75, 0}, {100, 70, 3}, {100, 50, 7}, {100, 150, 0},
                          {0, 10, 0},      {kInf, 10, 0}, {kNaN, 10, 0}, {-kInf, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OverpowerCount(c.energy, c.weight), c.count) << c.energy << " " << c.weight;
}

TEST_F(ShotTest, BulletDamageWoundsOrKillsAndScoresTheShot)
{
    // Energy 120 at the muzzle (no reference range): a 10 lb animal is overpowered (f = 0.917,
    // count 2 + 13), a 200 lb one is not.
    ammo.referenceRange = 0;
    struct Case
    {
        const char* name;
        float multiplier;
        int32_t healthBefore, weight;
        bool killed;
        int32_t healthAfter, notClean;
        bool clean;
        int32_t overpower;
    };
    // Health drops by the damage times the multiplier and stops at 0: 100 - 50 leaves 50, while 40
    // - 50 leaves 0 and kills. The outcome is clean for a kill of an unhurt animal, overpowered or
    // not. The record's notClean is finer: 0 for such a kill without overpowering, 1 for an
    // overpowered kill, 2 for the rest, wounds included.
    const Case cases[] = {
        {"head of an unhurt animal", 5.0f, 100, 200, true, 0, 0, true, 0},
        {"heart of a hurt animal", 4.0f, 60, 200, true, 0, 2, false, 0},
        {"heart, overpowered, unhurt", 4.0f, 100, 10, true, 0, 1, true, 15},
        {"heart, overpowered, hurt", 4.0f, 60, 10, true, 0, 1, false, 15},
        {"leg wound", 0.5f, 100, 200, false, 50, 2, false, 0},
        {"leg past the health left", 0.5f, 40, 200, true, 0, 2, false, 0},
        {"body hit to exactly nothing left", 1.0f, 100, 200, true, 0, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Creature* animal = Spawn(-400.0f, 300.0f);
        Place(-400.0f, 150.0f);
        animal->maxHealth = 100;
        animal->health = c.healthBefore;
        animal->weight = c.weight;
        // What earlier cases recorded is wiped, so the count of kills and the shot record below
        // belong to this case alone.
        counting.killed.clear();
        counting.hour = 9;
        counting.lastShot = ShotRecord{};
        const BulletOutcome outcome = ApplyBulletDamage(*animal, &ammo, 3, c.multiplier);
        EXPECT_TRUE(outcome.hit);
        EXPECT_EQ(outcome.killed, c.killed);
        EXPECT_EQ(outcome.cleanKill, c.clean);
        EXPECT_EQ(outcome.unhurtBefore, c.healthBefore == 100);
        EXPECT_EQ(outcome.overpowered, c.overpower > 0);
        EXPECT_EQ(animal->GetHealth(), c.healthAfter);
        EXPECT_EQ(animal->GetState(), c.killed ? Creature::kDead : Creature::kFleeing);
        EXPECT_EQ(counting.killed.size(), c.killed ? 1u : 0u);
        // Expected in the wound case too: the hour is stamped on a hit whether or not it kills.
        EXPECT_EQ(animal->deathHour, 9);
        EXPECT_EQ(counting.lastShot.notClean, c.notClean);
        EXPECT_EQ(counting.lastShot.overpower, c.overpower);
        EXPECT_EQ(counting.lastShot.weatherBonus, 0);
        // The hunter stands 150 units away, 3 above the ground the animal stands on.
        EXPECT_EQ(counting.lastShot.distance, 150);
    }
}

TEST_F(ShotTest, BulletSpeedFallsWithTheHuntersDistance)
{
    // 300 units are 100 yards: half the reference range, so the speed is halfway, 1500, and
    // the energy 1500³ × 100² × 1.5e-12 = 50.625; a 25 lb animal is then overpowered with
    // f = 0.506: 2 + 5.
    ammo.referenceRange = 200;
    Creature* animal = Spawn(-400.0f, 300.0f);
    hunter->position = animal->position + Vector3{0.0f, 0.0f, -300.0f};
    // The qualified call runs the base frame's Update alone, so the moved position is taken up
    // without the hunter's own update.
    hunter->qFrame::Update(0.0f);
    animal->weight = 25;
    ApplyBulletDamage(*animal, &ammo, 3, 0.5f);
    // At the muzzle's energy of 120 the same animal would give f = 0.79 and a count of 12, so 7
    // shows that the distance was taken into account.
    EXPECT_EQ(counting.lastShot.overpower, 7);
    EXPECT_EQ(counting.lastShot.distance, 300);
}

TEST_F(ShotTest, ArrowDamageIsCleanOnlyPastTheMaximumOnAnUnhurtAnimal)
{
    struct Case
    {
        const char* name;
        int32_t damage, healthBefore;
        int32_t healthAfter, notClean, cleanKills;
        bool killed;
    };
    // An arrow is stricter than a bullet: its damage must exceed the maximum health and the animal
    // must be unhurt. Damage of 100 against 100 still kills but is not clean, and neither is 150
    // against an animal at 99.
    const Case cases[] = {
        {"past the maximum, unhurt", 101, 100, 0, 0, 1, true},
        {"exactly the maximum", 100, 100, 0, 2, 0, true},
        {"past the maximum, hurt", 150, 99, 0, 2, 0, true},
        {"a wound", 30, 100, 70, 2, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Creature* animal = Spawn(-400.0f, 300.0f);
        Place(-400.0f, 150.0f);
        animal->maxHealth = 100;
        animal->health = c.healthBefore;
        ammo.damage = c.damage;
        counting.career.shotsHit = 0;
        counting.career.cleanKills = 0;
        counting.killed.clear();
        counting.lastShot = ShotRecord{};
        // A leftover value, to show that an arrow writes 0 here and does not just leave the field
        // alone.
        counting.lastShot.overpower = 9;
        ApplyArrowDamage(*animal, &ammo, 3, 1.0f);
        EXPECT_EQ(animal->GetHealth(), c.healthAfter);
        EXPECT_EQ(counting.lastShot.notClean, c.notClean);
        EXPECT_EQ(counting.lastShot.overpower, 0);
        EXPECT_EQ(counting.lastShot.distance, 150);
        // The hit counts for a wound as well as for a kill.
        EXPECT_EQ(counting.career.shotsHit, 1);
        EXPECT_EQ(counting.career.cleanKills, c.cleanKills);
        EXPECT_EQ(counting.killed.size(), c.killed ? 1u : 0u);
    }
    // A carcass counts the hit and takes nothing more.
    Creature* carcass = Spawn(-400.0f, 300.0f, Creature::kDead);
    carcass->health = 0;
    counting.killed.clear();
    counting.lastShot = ShotRecord{};
    ApplyArrowDamage(*carcass, &ammo, 3, 5.0f);
    // One from the last case above, which was not reset, and one for the carcass.
    EXPECT_EQ(counting.career.shotsHit, 2);
    EXPECT_TRUE(counting.killed.empty());
    // Still the fresh record's 0: a hit on a carcass is not scored as a wound, which would give 2.
    EXPECT_EQ(counting.lastShot.notClean, 0);
}

TEST_F(ShotTest, ABulletStrikesTheNearestOfGroundCreatureAndSceneryAnimal)
{
    const Vector3 origin{-200.0f, 10.0f, 200.0f};
    SeeAround(origin);
    // Down onto the flat ground 10 below, 10 ahead.
    const Vector3 down = Vector3{0.0f, -10.0f, 10.0f} * (1.0f / std::sqrt(200.0f));
    {
        // The constructor does all the work: it follows the ray, deals the damage and places the
        // mark, so the fields can be read at once. Its life tells the result: 60000 for a mark on
        // the ground, 1000 on a creature, 0 when nothing is left to show.
        Bullet bullet(origin, down, 3, &ammo, true);
        ASSERT_NE(bullet.mark, nullptr);
        EXPECT_EQ(bullet.life, 60000);
        EXPECT_EQ(bullet.struckCreature, nullptr);
        EXPECT_EQ(bullet.struckObject, nullptr);
        EXPECT_FALSE(bullet.hit);
        // 0.1 out from the ground along its normal, facing into it.
        ExpectNear(bullet.mark->position, Vector3{-200.0f, 0.1f, 210.0f}, 1e-3f);
        ExpectNear(Row(bullet.mark->orientation, 2), Vector3{0.0f, -1.0f, 0.0f}, 1e-5f);
        EXPECT_FLOAT_EQ(bullet.mark->scale.x, 0.2f);
    }

    // A living animal before the ground takes the bullet; a dead one or one by the border
    // does not.
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    const Vector3 head = BoneWorld(animal, "Bip01 Head");
    // Forty in front of the head and firing back along -z, level, so that without the animal the
    // ray meets no ground.
    const Vector3 front = head + Vector3{0.0f, 0.0f, 40.0f};
    const Vector3 back{0.0f, 0.0f, -1.0f};
    Place(-200.0f, 300.0f);
    {
        Bullet bullet(front, back, 3, &ammo, true);
        EXPECT_EQ(bullet.struckCreature, animal);
        EXPECT_EQ(bullet.life, 1000);
        EXPECT_TRUE(bullet.hit);
        ASSERT_NE(bullet.mark, nullptr);
        // As a child of the animal the mark moves with it.
        EXPECT_EQ(bullet.mark->GetParent(), animal);
        EXPECT_GE(bullet.markVertex, 0);
        EXPECT_EQ(bullet.hitBone, animal->GetAnimator()->GetBoneIndex("Bip01 Head"));
        // The head's weight of 5 kills at once.
        EXPECT_TRUE(bullet.killed);
        EXPECT_EQ(animal->GetState(), Creature::kDead);
    }
    {
        // Dead now: the level shot passes it and meets nothing.
        Bullet bullet(front, back, 3, &ammo, true);
        EXPECT_EQ(bullet.struckCreature, nullptr);
        EXPECT_EQ(bullet.life, 0);
    }
    Creature* nearBorder = Spawn(600.0f, 230.0f);
    counting.creatures.AddHead(nearBorder);
    SeeAround(Vector3{600.0f, 10.0f, 200.0f});
    {
        const Vector3 at = BoneWorld(nearBorder, "Bip01 Head") + Vector3{0.0f, 0.0f, 40.0f};
        Bullet bullet(at, back, 3, &ammo, true);
        EXPECT_EQ(bullet.struckCreature, nullptr);
        // Still in the state it was spawned in, so the bullet did not even startle it.
        EXPECT_EQ(nearBorder->GetState(), Creature::kTravelling);
    }

    // A scenery animal nearer than the ground dies; the bullet leaves no mark.
    SeeAround(origin);
    // At 5 units it is nearer than the ground at 14.1 and takes the bullet; moved to 20 below, it
    // lies behind the ground.
    StandInAnimal* hare = AddStandIn(5.0f);
    {
        Bullet bullet(origin, down, 3, &ammo, true);
        EXPECT_EQ(hare->deaths, 1);
        EXPECT_EQ(bullet.life, 0);
        EXPECT_EQ(bullet.mark, nullptr);
    }
    // Beyond the ground it is not struck.
    hare->distance = 20.0f;
    {
        Bullet bullet(origin, down, 3, &ammo, true);
        // Still the one death from the block before.
        EXPECT_EQ(hare->deaths, 1);
        EXPECT_NE(bullet.mark, nullptr);
    }
}

TEST_F(ShotTest, MissesAndFarHitsLeaveNoMarkAndEndAtTheFirstRender)
{
    const Vector3 origin{-200.0f, 10.0f, 200.0f};
    SeeAround(origin);
    Bullet sky(origin, Vector3{0.0f, 1.0f, 0.0f}, 3, &ammo, true);
    EXPECT_EQ(sky.life, 0);
    EXPECT_EQ(sky.mark, nullptr);
    // No time passes in this frame; the bullet ends because its life was 0 from the start, not
    // because it ran out.
    host.device.NextFrame(0);
    EXPECT_FALSE(sky.Render(&host.device));

    // Something struck 2000 units or farther away: no mark, no death, no damage.
    StandInAnimal* far = AddStandIn(2000.0f);
    Bullet distant(origin, Vector3{0.0f, 1.0f, 0.0f}, 3, &ammo, true);
    EXPECT_EQ(distant.mark, nullptr);
    EXPECT_EQ(far->deaths, 0);
    EXPECT_FALSE(distant.Render(&host.device));
}

TEST_F(ShotTest, AMarkFollowsAMovedObjectAndForgetsARemovedOne)
{
    const int16_t entry = terrain->AddModel(5.0f, 0.0f);
    AreaInstance* instance = terrain->AddInstance(entry, -200.0f, 20.0f, 200.0f);
    qTerrainObject* object = terrain->Place(instance);
    ASSERT_NE(object, nullptr);
    const Vector3 origin{-200.0f, 40.0f, 200.0f};
    SeeAround(origin);
    // Held by pointer so that it can be destroyed at the end of the test, after the object it
    // struck has gone.
    auto bullet = std::make_unique<Bullet>(origin, Vector3{0.0f, -1.0f, 0.0f}, 3, &ammo, true);
    ASSERT_EQ(bullet->struckObject, object);
    ASSERT_NE(bullet->mark, nullptr);
    const Vector3 marked = bullet->mark->position;
    ExpectNear(marked, Vector3{-200.0f, 20.1f, 200.0f}, 1e-3f);

    bullet->Update();
    // With the object at rest the mark may not drift at all, hence the tolerance of 0.
    ExpectNear(bullet->mark->position, marked, 0.0f);
    object->SetPosition(-190.0f, 25.0f, 200.0f);
    bullet->Update();
    // The mark takes on the object's shift, from (-200, 20) to (-190, 25) in x and y, and keeps
    // its place on the surface.
    ExpectNear(bullet->mark->position, marked + Vector3{10.0f, 5.0f, 0.0f}, 1e-4f);

    // Picked up (a decoy taken back): the mark stays where it was and reads the object no more.
    terrain->terrain->RemoveObject(object);
    // Cleared by the removal itself, before the next Update, so the bullet is never left holding a
    // pointer to a removed object.
    EXPECT_EQ(bullet->struckObject, nullptr);
    bullet->Update();
    host.device.NextFrame(16);
    EXPECT_TRUE(bullet->Render(&host.device));
    bullet.reset();
}

TEST_F(ShotTest, AMarkFadesInItsLastSecond)
{
    const Vector3 origin{-200.0f, 10.0f, 200.0f};
    SeeAround(origin);
    Bullet bullet(origin, Vector3{0.0f, -1.0f, 0.0f}, 3, &ammo, true);
    ASSERT_NE(bullet.mark, nullptr);
    const qMaterial* material = bullet.mark->mesh->primitives[0].material;
    // Life is used up by the device's frame time. After 59000 of 60000 there is exactly 1000 left,
    // and the colour is still full.
    host.device.NextFrame(59000);
    EXPECT_TRUE(bullet.Render(&host.device));
    EXPECT_EQ(material->color, 0xFFFFFFFFu);
    host.device.NextFrame(500);
    EXPECT_TRUE(bullet.Render(&host.device));
    // With 500 of the last 1000 left, alpha is 255 * 0.5, cut to 127 or 0x7F. The colour part goes
    // to 0 along with it.
    EXPECT_EQ(material->color, 0x7F000000u);
    EXPECT_EQ(material->srcBlend, 5);
    EXPECT_EQ(material->dstBlend, 6);
    host.device.NextFrame(500);
    EXPECT_FALSE(bullet.Render(&host.device));
}

TEST_F(ShotTest, TheHuntsMakerPutsShotsIntoItsProjectileList)
{
    // With no maker set, GetProjectileMaker has to give the hunt's own, whose bullets and arrows
    // go into counting.projectiles.
    SetProjectileMaker(nullptr);
    const Vector3 origin{-200.0f, 10.0f, 200.0f};
    SeeAround(origin);
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    Place(-200.0f, 300.0f);
    const Vector3 front = BoneWorld(animal, "Bip01 Head") + Vector3{0.0f, 0.0f, 40.0f};
    const PelletResult first = GetProjectileMaker().MakeBullet(front, Vector3{0.0f, 0.0f, -1.0f}, 3, &ammo, true);
    EXPECT_TRUE(first.hit);
    EXPECT_TRUE(first.cleanKill);
    EXPECT_TRUE(first.killedUnhurt);
    EXPECT_FALSE(first.overpowered);
    const PelletResult second = GetProjectileMaker().MakeBullet(origin, Vector3{0.0f, 1.0f, 0.0f}, 3, &ammo, false);
    EXPECT_FALSE(second.hit);
    GetProjectileMaker().MakeArrow(origin, Vector3{0.0f, 0.0f, 1.0f}, 2, &ammo, 0.0f, 0.0f);
    ASSERT_NE(counting.projectiles, nullptr);
    // The missed shot is listed too, although it leaves nothing to see; it goes only when it is
    // drawn.
    EXPECT_EQ(counting.projectiles->Objects().count, 3);
    // The sky shot ends at the first drawing; the mark on the animal and the arrow stay.
    host.device.NextFrame(16);
    counting.projectiles->UpdateChildren(&host.device);
    EXPECT_EQ(counting.projectiles->Objects().count, 2);
}

namespace
{
//! The flight formula written out for a shot heading along +z, raised by elevation.
Vector3 Curve(const Vector3& start, float speed, float elevation, float t)
{
    // The elevation's cosine enters twice along z and once more in the height, so the expected
    // points must be built the same way. Level, it reduces to speed * t forward and 4.9 * t * t
    // down: at speed 40 after one second, 40 and 4.9.
    const float d = speed * std::cos(elevation) * t;
    return {start.x, start.y + (speed * std::sin(elevation) * t - 4.9f * t * t) * std::cos(elevation),
            start.z + d * std::cos(elevation)};
}
} // namespace

TEST_F(ShotTest, AnArrowFollowsTheCurveAtEitherFrameRate)
{
    // High enough that the arrow is still in the air after the one second flown below.
    const Vector3 start{-200.0f, 200.0f, -800.0f};
    SeeAround(start);
    const float elevation = 0.3f;
    const Vector3 direction{0.0f, std::sin(elevation), std::cos(elevation)};
    ammo.muzzleSpeed = 100.0f;
    for (int32_t fps : {60, 20})
    {
        SCOPED_TRACE(fps);
        // The pitch handed over is the elevation with its sign turned: an arrow raised by 0.3 gets
        // -0.3.
        Arrow arrow(start, direction, 4, &ammo, -elevation, 0.0f);
        // Each step of power adds 40 to the muzzle speed: 100 + 4 * 40.
        EXPECT_FLOAT_EQ(arrow.speed, 260.0f);
        EXPECT_EQ(arrow.life, 60000);
        EXPECT_EQ(arrow.hitBone, -1);
        app.frameSeconds = 1.0f / static_cast<float>(fps);
        for (int frame = 1; frame <= fps; ++frame)
        {
            arrow.Update();
            // The place must depend on the time flown and not on the number of steps, so both
            // frame rates are held against the same curve at each frame.
            ExpectNear(arrow.model->position, Curve(start, 260.0f, elevation, frame * app.frameSeconds), 2e-3f);
        }
        EXPECT_FALSE(arrow.stopped);
        // It points along its last stretch of the curve.
        const Vector3 forward = Row(arrow.model->orientation, 2);
        EXPECT_GT(forward.z, 0.9f);
    }
    // Power from data below 0 counts as none: the muzzle speed alone.
    Arrow weak(start, direction, -3, &ammo, -elevation, 0.0f);
    EXPECT_EQ(weak.power, 0);
    // Taken as it stands, -3 would give 100 - 120, a negative speed.
    EXPECT_FLOAT_EQ(weak.speed, 100.0f);
}

TEST_F(ShotTest, AnArrowLandsOnFlatGroundWhereTheCurveMeetsIt)
{
    const Vector3 start{-200.0f, 20.0f, 0.0f};
    SeeAround(start + Vector3{0.0f, 0.0f, 60.0f});
    // With no muzzle speed and a power of 1, the arrow flies at the 40 used for the curve below.
    ammo.muzzleSpeed = 0.0f;
    const float elevation = 0.2f, speed = 40.0f;
    // Where the curve comes down to the ground at height 0.
    const float c = std::cos(elevation), b = speed * std::sin(elevation);
    // The height of Curve set to 0 is 4.9 * t * t - b * t - start.y / c = 0, and this is its
    // positive root. Here b is about 7.95 and t about 3.0 seconds, so the arrow lands near z 115.
    const float t = (b + std::sqrt(b * b + 4.0f * 4.9f * start.y / c)) / (2.0f * 4.9f);
    const Vector3 landing = Curve(start, speed, elevation, t);
    ASSERT_NEAR(landing.y, 0.0f, 1e-3f);
    ASSERT_EQ(terrain->terrain->GetHeightAt(landing), 0.0f);
    for (int32_t fps : {60, 20})
    {
        SCOPED_TRACE(fps);
        Arrow arrow(start, Vector3{0.0f, std::sin(elevation), c}, 1, &ammo, -elevation, 0.0f);
        app.frameSeconds = 1.0f / static_cast<float>(fps);
        // Ten seconds of flight is more than three times what is needed; the limit keeps an arrow
        // that never lands from hanging the test.
        for (int frame = 0; frame < 10 * fps && !arrow.stopped; ++frame)
            arrow.Update();
        ASSERT_TRUE(arrow.stopped);
        // 0.4 short of the ground along its last stretch.
        const Vector3 forward = Row(arrow.model->orientation, 2);
        // The model's position lies 0.4 behind the point, so the point is rebuilt along the
        // forward axis before it is compared with the ground.
        const Vector3 tip = arrow.model->position + forward * 0.4f;
        EXPECT_NEAR(tip.y, 0.0f, 1e-3f);
        // Within a frame the path is a straight stretch, so the landing can differ from the true
        // curve by up to one frame's travel: 2 units at 20 frames a second, 0.67 at 60.
        EXPECT_LE(Length(tip - landing), speed * app.frameSeconds);
        EXPECT_EQ(arrow.struckCreature, nullptr);
        // Compares 15 characters, up to and including the 0, so whichever numbered ground sound is
        // picked will pass.
        EXPECT_EQ(std::strncmp(arrow.hitSoundPath, "Sound/ArrowHit0", 15), 0) << arrow.hitSoundPath;
        EXPECT_NE(arrow.hitSound, nullptr);
        // Landed, it stays put.
        const Vector3 rest = arrow.model->position;
        arrow.Update();
        ExpectNear(arrow.model->position, rest, 0.0f);
    }
}

TEST_F(ShotTest, AnArrowInAnAnimalRidesTheBoneAndEndsWithTheAnimal)
{
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    Place(-200.0f, 300.0f);
    animal->maxHealth = animal->health = 1000;
    // Across the middle of a calf, from its own side: the walk swings it with its thigh.
    const Vector3 calf = (BoneWorld(animal, "Bip01 L Calf") + BoneWorld(animal, "Bip01 L Foot")) * 0.5f;
    // The side of the body the calf is on. Starting outside it and flying inward keeps the other
    // leg from being struck first.
    const float side = calf.x > animal->position.x ? 1.0f : -1.0f;
    const Vector3 start = calf + Vector3{30.0f * side, 0.0f, 0.0f};
    SeeAround(start);
    ammo.muzzleSpeed = 600.0f;
    ammo.damage = 10;
    // Level and fast: the drop over the short way is far below the leg's size.
    auto arrow = std::make_unique<Arrow>(start, Vector3{-side, 0.0f, 0.0f}, 0, &ammo, 0.0f, 0.0f);
    app.frameSeconds = 1.0f / 60.0f;
    for (int frame = 0; frame < 30 && !arrow->stopped; ++frame)
        arrow->Update();
    ASSERT_TRUE(arrow->stopped);
    ASSERT_EQ(arrow->struckCreature, animal);
    EXPECT_STREQ(arrow->hitSoundPath, "Sound/ArrowHitA.wav");
    EXPECT_EQ(arrow->model->GetParent(), animal);
    const int32_t bone = animal->GetAnimator()->GetBoneIndex("Bip01 L Calf");
    EXPECT_EQ(arrow->hitBone, bone);
    // The calf's weight of 0.5: 5 taken, a wound.
    EXPECT_EQ(animal->GetHealth(), 995);
    EXPECT_EQ(animal->GetState(), Creature::kFleeing);

    // The clip plays on: the arrow keeps its place on the bone.
    GrannyModel* animator = animal->GetAnimator();
    Vector3 before;
    animator->GetBonePosition(bone, &before);
    Vector3 after = before;
    // Plays the clip until the bone has really moved, since a still bone would prove nothing; 40
    // frames is the limit, and the assertion after the loop catches a clip that never moves it.
    for (int frame = 0; frame < 40 && Length(after - before) < 1e-3f; ++frame)
    {
        Step(animal, 50 * 24, 0.05f);
        host.device.NextFrame(50);
        animal->GetAnimator()->UpdateTree(0.05f);
        // The arrow is updated after the animator, so that it reads this frame's pose and not the
        // one before.
        arrow->Update();
        animator->GetBonePosition(bone, &after);
    }
    ASSERT_GT(Length(after - before), 1e-3f);
    // The arrow's position is relative to its parent, the animal. There the bone's position counts
    // at a tenth, plus the offset kept from the moment of the strike.
    ExpectNear(arrow->model->position, after * 0.1f + arrow->boneOffset, 1e-4f);

    // The animal goes: the arrow lets go of it and ends at its next drawing.
    counting.creatures.Remove(animal);
    spawned.clear();
    // Already let go before the arrow's own Update, so its model does not keep a parent that no
    // longer exists.
    EXPECT_EQ(arrow->model->GetParent(), nullptr);
    arrow->Update();
    EXPECT_EQ(arrow->life, 0);
    EXPECT_EQ(arrow->struckCreature, nullptr);
    host.device.NextFrame(16);
    EXPECT_FALSE(arrow->Render(&host.device));
}

TEST_F(ShotTest, AMarkOnADeletedAnimalEnds)
{
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    Place(-200.0f, 300.0f);
    animal->maxHealth = animal->health = 1000;
    SeeAround(animal->position);
    const Vector3 front = BoneWorld(animal, "Bip01 Head") + Vector3{0.0f, 0.0f, 40.0f};
    Bullet bullet(front, Vector3{0.0f, 0.0f, -1.0f}, 3, &ammo, true);
    ASSERT_EQ(bullet.struckCreature, animal);
    ASSERT_NE(bullet.mark, nullptr);
    counting.creatures.Remove(animal);
    spawned.clear();
    // The bullet outlives the animal here. Its Update has to notice that, drop the pointer and set
    // its life to 0 without waiting for the remaining time.
    bullet.Update();
    EXPECT_EQ(bullet.struckCreature, nullptr);
    EXPECT_EQ(bullet.life, 0);
}

TEST_F(ShotTest, AnArrowFadesInItsLastSecondAndIsGoneAtSixtySeconds)
{
    const Vector3 start{-200.0f, 20.0f, -100.0f};
    SeeAround(start);
    Arrow arrow(start, Vector3{0.0f, 0.0f, 1.0f}, 2, &ammo, 0.0f, 0.0f);
    ASSERT_NE(arrow.model->mesh, nullptr);
    const qMaterial* material = arrow.model->mesh->primitives[0].material;
    // Leaves 1001 of the 60000, one more than the last second, so the arrow is still drawn with
    // its usual blending.
    host.device.NextFrame(58999);
    EXPECT_TRUE(arrow.Render(&host.device));
    EXPECT_EQ(material->srcBlend, 2);
    host.device.NextFrame(501);
    EXPECT_TRUE(arrow.Render(&host.device));
    EXPECT_EQ(material->color, 0x7F000000u);
    EXPECT_EQ(material->srcBlend, 5);
    EXPECT_EQ(material->dstBlend, 6);
    host.device.NextFrame(499);
    // After 59999 there is 1 left and the arrow is still drawn; the next millisecond ends it.
    EXPECT_TRUE(arrow.Render(&host.device));
    host.device.NextFrame(1);
    EXPECT_FALSE(arrow.Render(&host.device));
}

TEST_F(ShotTest, ANinePelletShotScoresOneHitAndAtMostOneCleanKill)
{
    SetProjectileMaker(nullptr);
    Creature* animal = Spawn(-200.0f, 230.0f);
    counting.creatures.AddHead(animal);
    Place(-200.0f, 300.0f);
    SeeAround(animal->position);
    GunInfo gun;
    gun.gunNumber = 0;
    Weapon weapon;
    weapon.gun = &gun;
    weapon.ammo = &ammo;
    ammo.pellets = 9;
    // Without a reference range the bullets keep their muzzle speed, so distance plays no part in
    // the result.
    ammo.referenceRange = 0;
    struct Case
    {
        const char* name;
        const char* bone;
        int32_t damage;
        int32_t cleanKills;
    };
    // Close to the head every pellet strikes: a kill at the first, the rest find a carcass;
    // at the leg with little damage each pellet wounds.
    for (const Case& c : {Case{"head", "Bip01 Head", 100, 1}, Case{"leg", "Bip01 L Calf", 1, 0}})
    {
        SCOPED_TRACE(c.name);
        // Both cases use the same animal, and the head shot has killed it by the time the leg is
        // tried, so its state and health are set anew.
        animal->state = animal->requestedState = Creature::kTravelling;
        animal->maxHealth = animal->health = 1000;
        ammo.damage = c.damage;
        counting.career.shotsHit = 0;
        counting.career.cleanKills = 0;
        // The last case's bullets are dropped so that the count below covers one shot. The pointer
        // must be null afterwards for the next shot to start a new list.
        delete counting.projectiles;
        counting.projectiles = nullptr;
        const Vector3 target = BoneWorld(animal, c.bone);
        const float side = target.x > animal->position.x ? 1.0f : -1.0f;
        RayHit ray;
        // Only 3 units out on the bone's own side, so that the pellets have little room to spread.
        ray.origin = target + Vector3{3.0f * side, 0.0f, 0.0f};
        ray.direction = Vector3{-side, 0.0f, 0.0f};
        weapon.FireProjectiles(ray);
        int struck = 0;
        for (const qListNode<ChildObject>* node = counting.projectiles->Objects().head; node; node = node->next)
            struck += static_cast<const Bullet*>(node->item)->hit;
        EXPECT_EQ(counting.projectiles->Objects().count, 9);
        EXPECT_GE(struck, 1);
        // However many of the nine pellets struck, the shot counts once.
        EXPECT_EQ(counting.career.shotsHit, 1);
        EXPECT_EQ(counting.career.cleanKills, c.cleanKills);
    }
}
