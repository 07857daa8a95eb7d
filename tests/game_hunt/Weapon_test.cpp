// The weapon in the hunter's hands: which record each weapon id loads, what a load takes
// from the career (scope folder, hand pictures, ammunition), the equip, aim, shot, cock and
// reload sequence with its sounds, sighting in, the shot's rays, the scope view and the
// tuning code word.
#include "WeaponFixture.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Scope4X.h"
#include "game/equipment/WeaponAim.h"
#include "game/platform/GrannyKit.h"
#include "game/platform/GrannyModel.h"
#include "game/platform/Sound2D.h"
#include "game/shell/ImageButton.h"
#include "render/qSprite.h"
#include "qFrame/qCamera.h"
#include "sound/CuedSoundData.h"
#include "sound/SoundSystem.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace
{
// Key codes in the form KeyDown takes them; letter keys are passed as their capital letters.
constexpr int32_t kSpace = 0x20, kOpenBracket = 0xDB;

std::string Name(const GunInfo* gun)
{
    return gun ? gun->name : "(none)";
}

// Matches any part of a logged line, so a test can leave out whatever stands before or after the
// text.
bool Logged(const RecordingDevice& device, const std::string& line)
{
    for (const std::string& logged : device.debugLines)
        if (logged.find(line) != std::string::npos)
            return true;
    return false;
}

// Goes through SetSlotItem instead of Equip, so the step from item id to list position is under
// test. The fixture names each record after its position, which lets the name prove which one was
// picked: id 18 must give P3.
TEST_F(WeaponTest, EachWeaponIdLoadsTheRecordAtItsListPosition)
{
    const struct
    {
        int32_t id, position;
    } table[] = {{40, 0}, {20, 1}, {19, 2},  {18, 3},  {17, 4},  {13, 5},  {12, 6},  {3, 7},  {48, 8},
                 {49, 9}, {50, 10}, {51, 11}, {52, 12}, {59, 13}, {62, 14}, {65, 15}, {66, 16}};
    for (const auto& entry : table)
    {
        hunter->SetSlotItem(0, entry.id);
        auto* made = dynamic_cast<Weapon*>(hunter->pack[0]);
        ASSERT_NE(made, nullptr) << entry.id;
        EXPECT_EQ(Name(made->gun), "P" + std::to_string(entry.position)) << entry.id;
        EXPECT_EQ(made->itemId, entry.id);
        EXPECT_TRUE(ItemClassOf(entry.id).remadeEachCall);
    }
    // A second call makes a new weapon: the old one is gone from the slot.
    Tool* first = hunter->pack[0];
    // Slot 0 still holds item 66, the last of the table. Asking for 66 again in slot 1 must empty
    // slot 0. The old pointer serves for comparison only, as its weapon is gone by then.
    hunter->SetSlotItem(1, 66);
    EXPECT_EQ(hunter->pack[0], nullptr);
    EXPECT_NE(hunter->pack[1], first);
}

TEST_F(WeaponTest, AnIdWithoutARecordAtItsPositionMakesNoWeapon)
{
    std::vector<std::string> lines;
    // Sixteen lines fill positions 0 to 15, so item 66, which needs position 16, finds the list
    // one record short.
    for (int32_t position = 15; position >= 0; --position)
        lines.push_back(GunLine(position));
    UseGuns(lines);
    hunter->SetSlotItem(2, 66);
    EXPECT_EQ(hunter->pack[2], nullptr);
    EXPECT_EQ(GetItemInstance(66), nullptr);
    EXPECT_TRUE(Logged(host.device, "Warning: No gun record at position 16 of the gun list for item 66"));
    // Item 65 sits at position 15, the last record there is, so the shorter list still serves it
    // and the refused item has not spoiled the slot.
    hunter->SetSlotItem(2, 65);
    ASSERT_NE(hunter->pack[2], nullptr);
    EXPECT_EQ(Name(static_cast<Weapon*>(hunter->pack[2])->gun), "P15");
}

// Kind 0 takes the NoScope folder and kinds 1 and 2 share the Scope folder. The kind is looked up
// by gun number, so the index 3 in career.scopes has to match TestGun(3).
TEST_F(WeaponTest, TheScopeKindPicksTheModelFolderAndTheSpeedFileMovesTheModel)
{
    for (int32_t kind : {0, 1, 2})
    {
        hunt->career.scopes[3] = kind;
        Weapon* held = Equip(TestGun(3));
        EXPECT_EQ(held->scopeKind, kind);
        const std::string expected = kind ? "GameData/Items/Gun/Scope/Base.grn" : "GameData/Items/Gun/NoScope/Base.grn";
        EXPECT_EQ(held->model->GetModelEntry()->name, expected);
        // The 1.5 and the 12 come from the Speeds.txt written in SetUp; the -2 is not in that
        // file.
        EXPECT_FLOAT_EQ(held->modelOffset.x, 1.5f);
        EXPECT_FLOAT_EQ(held->modelOffset.y, -2.0f);
        EXPECT_FLOAT_EQ(held->flashOffset.y, 12.0f);
        EXPECT_EQ(held->model->position, held->modelOffset);
        EXPECT_EQ(held->model->GetParent(), hunter->weaponMount);
        // One of the 5 rounds counts as loaded in the gun, which leaves 4 spare.
        EXPECT_EQ(held->spareRounds, 4);
        // The muzzle is the model's vertex farthest along z: the barrel's tip.
        EXPECT_NEAR(held->muzzle.z, 12.0f, 0.31f);
        // The hunt puts the weapon away before the next Equip destroys it.
        hunt->SetActiveTool(nullptr);
    }
}

// Outfits 5 and 10 lie just outside the range and check its ends: there the hand material keeps
// the texture named in the model. Material 1 must stay without a texture for all of them.
TEST_F(WeaponTest, OutfitsSixToNinePutTheirHandsOnTheHandMaterial)
{
    const struct
    {
        int32_t outfit;
        const char* picture;
    } table[] = {{6, "Objects/player/hand01_B.tga"}, {7, "Objects/player/hand01_S.tga"},
                 {8, "Objects/player/hand01_F.tga"}, {9, "Objects/player/hand01_D.tga"}, {5, "hand01"}, {10, "hand01"}};
    for (const auto& entry : table)
    {
        hunt->career.outfit = entry.outfit;
        Weapon* held = Equip(TestGun());
        qMaterial* hands = held->model->GetMaterial(0);
        ASSERT_NE(hands->texture, nullptr);
        EXPECT_STREQ(hands->texture->GetName(), entry.picture) << entry.outfit;
        EXPECT_EQ(held->model->GetMaterial(1)->texture, nullptr);
        hunt->SetActiveTool(nullptr);
        weapon.reset();
    }
}

// The order of the career's slots decides, not the order of the gun's two ids: with slots 8 and 7
// the gun loads 8, although its first id is 7. A slot the gun can't take is passed over, as with 3
// and 7.
TEST_F(WeaponTest, AmmunitionComesFromTheFirstSlotTheGunTakes)
{
    const struct
    {
        int32_t slotA, slotB, ammoId;
    } table[] = {{7, -1, 7}, {-1, 8, 8}, {8, 7, 8}, {3, 7, 7}};
    for (const auto& entry : table)
    {
        hunt->career.ammoItems[0] = entry.slotA;
        hunt->career.ammoItems[1] = entry.slotB;
        Weapon* held = Equip(TestGun());
        ASSERT_NE(held->ammo, nullptr);
        EXPECT_EQ(held->ammo->id, entry.ammoId) << entry.slotA << "," << entry.slotB;
        hunt->SetActiveTool(nullptr);
    }
    // Neither 3 nor 4 fits a gun that takes 7 or 8, so Load throws before the weapon becomes the
    // active tool.
    hunt->career.ammoItems[0] = 3;
    hunt->career.ammoItems[1] = 4;
    try
    {
        Equip(TestGun());
        ADD_FAILURE() << "loaded without ammunition";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "No ammo for gun Test gun");
    }
    // This gun accepts 9, so the slot check passes and the load fails one step later: the
    // ammunition list holds records for 7 and 8 alone.
    GunInfo odd = TestGun();
    odd.ammoIdB = 9;
    hunt->career.ammoItems[0] = 9;
    try
    {
        Equip(odd);
        ADD_FAILURE() << "loaded without an ammunition record";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't find ammo info for 9");
    }
}

// Follows the weapon through time with no shot fired. The step lengths are chosen around the clip
// lengths in kClipSeconds, so changing a clip there moves the moments checked here.
TEST_F(WeaponTest, EquipPlaysBeforeTheIdleAndAnAimHeldTooLongFallsBack)
{
    Weapon* held = Equip(TestGun());
    EXPECT_EQ(hunter->heldWeapon, held);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kEquip));
    EXPECT_FALSE(held->AtRest());
    EXPECT_EQ(held->recoilTimer, -1);
    Step(500);
    EXPECT_FALSE(held->AtRest());
    // These two steps bring the total to 800 ms, past the 700 ms at which the idle may start.
    Step(250);
    Step(50);
    // The idle starts 0.3 s before the equip's 1 s end.
    EXPECT_TRUE(held->AtRest());
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kIdle1) || held->model->IsAnimationRunning(Weapon::kIdle2));

    EXPECT_FALSE(held->MouseDown(0, 320, 240));
    EXPECT_EQ(held->aiming, 1);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kReadyShot));
    // 15 frames of 500 ms make 7500 ms, and the aim still holds. The next frame brings 8000 ms and
    // drops it, so the limit lies between the two.
    for (int frame = 0; frame < 15; ++frame)
        Step(500);
    EXPECT_EQ(held->aiming, 1);
    EXPECT_EQ(held->aimTime, 7500);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kAimShot));
    Step(500);
    EXPECT_EQ(held->aiming, 0);
    EXPECT_EQ(held->aimTime, 0);
    Step(400);
    EXPECT_TRUE(held->AtRest());
    EXPECT_TRUE(projectiles.bullets.empty());
}

TEST_F(WeaponTest, WalkingBlendsToTheWalkAndStandingBackToAnIdle)
{
    Weapon* held = Equip(TestGun());
    StepToRest();
    hunter->motionState = 1;
    // A zero time step shows that Update itself switches the animation as soon as the motion state
    // changes, without waiting for a clip to end.
    held->Update(0.0f);
    EXPECT_EQ(held->animation, Weapon::kWalk);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kWalk));
    hunter->motionState = 0;
    held->Update(0.0f);
    EXPECT_TRUE(held->animation == Weapon::kIdle1 || held->animation == Weapon::kIdle2) << held->animation;
    EXPECT_EQ(held->idleTimer, 168000);
    EXPECT_TRUE(held->AtRest());
}

// Both shots go off at once on release; what differs is what is left afterwards. With 4 spare the
// shot leaves 3 and asks for a cock. With 0 spare the loaded round still fires, and the gun asks
// for a reload.
TEST_F(WeaponTest, AShotCocksWhileRoundsAreLeftAndReloadsWhenEmpty)
{
    Weapon* held = Equip(TestGun());
    StepToRest();
    const int32_t noise = hunt->extraNoise;
    held->MouseDown(0, 320, 240);
    held->MouseUp(0, 320, 240);
    EXPECT_EQ(projectiles.bullets.size(), 1u);
    EXPECT_EQ(held->spareRounds, 3);
    EXPECT_EQ(held->cockPending, 1);
    EXPECT_EQ(held->reloadPending, 0);
    EXPECT_EQ(hunt->career.shotsFired, 1);
    EXPECT_EQ(hunt->extraNoise, noise + 150);
    EXPECT_EQ(held->recoilTimer, Weapon::kRecoilMs);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kFireShot));
    // 650 ms outlasts the fire clip's 600 ms, so the cock has taken over.
    Step(650);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kCock));
    EXPECT_FALSE(held->model->IsAnimationActive(Weapon::kReload));
    StepToRest();

    held->spareRounds = 0;
    held->MouseDown(0, 320, 240);
    held->MouseUp(0, 320, 240);
    EXPECT_EQ(held->reloadPending, 1);
    EXPECT_EQ(held->shellsToInsert, 1);
    // The count is filled up at the moment of the shot, before the reload clip has played.
    EXPECT_EQ(held->spareRounds, 4);
    // The reload is already running at 350 ms, so it overlaps the end of the 600 ms fire clip.
    Step(350);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kReload));
    EXPECT_FALSE(held->model->IsAnimationActive(Weapon::kCock));
}

// Capacity 1 leaves no spare rounds, and a refill brings the count back to 0, so a shot can never
// lead to a cock.
TEST_F(WeaponTest, AGunOfCapacityOneReloadsAfterEveryShot)
{
    GunInfo single = TestGun();
    single.capacity = 1;
    Weapon* held = Equip(single);
    EXPECT_EQ(held->spareRounds, 0);
    for (int shot = 1; shot <= 2; ++shot)
    {
        StepToRest();
        held->MouseDown(0, 320, 240);
        held->MouseUp(0, 320, 240);
        EXPECT_EQ(held->reloadPending, 1) << shot;
        EXPECT_EQ(held->cockPending, 0) << shot;
        EXPECT_EQ(held->spareRounds, 0) << shot;
        // A pending reload waits for the fire sound to end. Stopping the sound lets the next
        // Update start the reload, so the second pass begins with nothing pending.
        held->fireSound->Stop(held->fireChannel);
        held->Update(0.0f);
    }
    EXPECT_EQ(projectiles.bullets.size(), 2u);
}

// Full means 4 spare rounds here, one less than the capacity. On a full gun the key is still
// swallowed, but no clip or sound starts. With 2 spare, the count returns to 4 on the key press
// itself.
TEST_F(WeaponTest, SpaceReloadsOnlyAGunThatIsNotFull)
{
    Weapon* held = Equip(TestGun());
    StepToRest();
    EXPECT_FALSE(held->KeyDown(kSpace));
    EXPECT_FALSE(held->model->IsAnimationActive(Weapon::kReload));
    EXPECT_EQ(held->openChannel, -1);
    EXPECT_EQ(held->spareRounds, 4);

    held->spareRounds = 2;
    EXPECT_FALSE(held->KeyDown(kSpace));
    EXPECT_EQ(held->spareRounds, 4);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kReload));
    EXPECT_TRUE(held->openSound->IsPlaying(held->openChannel));
    // Not at rest while reloading: keys other than the weapon's stay with it.
    EXPECT_FALSE(held->KeyDown('W'));
}

// Stopping the fire sound by hand stands in for waiting until it ends, and Update with zero time
// then moves on to the next sounds. The first shot covers the single cock sound, the second the
// whole reload chain.
TEST_F(WeaponTest, AfterTheFireSoundTheActionSoundsFollowInOrder)
{
    GunInfo shotgun = TestGun();
    shotgun.actionType = GunInfo::kShotgun;
    shotgun.shellsPerReload = 3;
    Weapon* held = Equip(shotgun);
    StepToRest();
    held->MouseDown(0, 320, 240);
    held->MouseUp(0, 320, 240);
    ASSERT_EQ(held->cockPending, 1);
    held->Update(0.0f);
    EXPECT_EQ(held->cockPending, 1) << "the fire sound still plays";
    held->fireSound->Stop(held->fireChannel);
    held->Update(0.0f);
    EXPECT_EQ(held->cockPending, 0);
    EXPECT_TRUE(held->cockSound->IsPlaying(held->cockChannel));
    StepToRest();

    held->spareRounds = 0;
    held->MouseDown(0, 320, 240);
    held->MouseUp(0, 320, 240);
    ASSERT_EQ(held->reloadPending, 1);
    held->fireSound->Stop(held->fireChannel);
    // Both generators start from the same seed, so the test can foretell the draws. The seeding
    // has to come right before the Update that queues the sounds, because any draw in between
    // would shift the rates.
    SeedRand(4321);
    Random expected(4321);
    held->Update(0.0f);
    EXPECT_EQ(held->reloadPending, 0);
    ASSERT_GE(held->soundAnchor, 0);
    EXPECT_EQ(held->soundAnchor, held->openChannel);
    SoundSystem* system = app.soundSystem;
    // The list is picked by the remainder of the channel number, so channel numbers may grow past
    // the number of handles.
    const qList<Cued_Sound2D_Data>& chain = system->cueLists2D[held->soundAnchor % system->handle2DCount];
    // The chain runs from its tail: open, three shell-ins, close.
    std::vector<const Cued_Sound2D_Data*> plays;
    for (qListNode<Cued_Sound2D_Data>* node = chain.tail; node; node = node->prev)
        plays.push_back(node->item);
    ASSERT_EQ(plays.size(), 5u);
    EXPECT_EQ(plays[0]->owner, held->openSound);
    for (int shell = 1; shell <= 3; ++shell)
    {
        EXPECT_EQ(plays[shell]->owner, held->shellInSound);
        // One draw sets the rate of each shell-in, in playing order. A draw of 12345 gives 2345 +
        // 17050 = 19395; the remainder keeps the rate from 17050 to 27049.
        const int32_t rate = expected.Next() % 10000 + 17050;
        EXPECT_EQ(plays[shell]->rate, rate) << shell;
        EXPECT_GE(rate, 17050);
        EXPECT_LE(rate, 27049);
    }
    EXPECT_EQ(plays[4]->owner, held->closeSound);
}

// The settings are stored by gun number, so gun 4 and gun 5 don't disturb each other. For a gun
// that can't be sighted in, the same key goes on to the hunt and changes nothing.
TEST_F(WeaponTest, SightingKeysStepWithinTwentyFiveMinutesAndMarkTheGunSighted)
{
    Weapon* held = Equip(TestGun(4));
    StepToRest();
    // 30 presses are five more than the limit allows, which shows that the value stops at 25 and
    // doesn't wrap.
    for (int press = 0; press < 30; ++press)
        EXPECT_FALSE(held->KeyDown('I'));
    EXPECT_EQ(hunt->career.elevation[4], 25);
    EXPECT_STREQ(hunt->hudMessage, "Elevation: 25 MOA");
    EXPECT_EQ(hunt->hudMessageTime, 2000);
    EXPECT_EQ(hunt->career.sighted[4], 1);
    // From 25 down to -25 takes 50 presses; the last ten must have no effect.
    for (int press = 0; press < 60; ++press)
        held->KeyDown('M');
    EXPECT_EQ(hunt->career.elevation[4], -25);
    held->KeyDown('J');
    EXPECT_EQ(hunt->career.windage[4], -1);
    EXPECT_STREQ(hunt->hudMessage, "Windage: -1 MOA");
    held->KeyDown('K');
    held->KeyDown('K');
    EXPECT_EQ(hunt->career.windage[4], 1);
    // Other keys go on to the hunt while the weapon rests.
    EXPECT_TRUE(held->KeyDown('W'));

    GunInfo plain = TestGun(5);
    plain.sightable = 0;
    held = Equip(plain);
    StepToRest();
    EXPECT_TRUE(held->KeyDown('I'));
    EXPECT_EQ(hunt->career.elevation[5], 0);
    EXPECT_EQ(hunt->career.sighted[5], 0);
}

// Calls FireProjectiles directly, so that the mouse, the aim and the drift stay out of it. The
// first pellet flies along the ray itself, and each later one is turned from the one before it,
// not from the ray.
TEST_F(WeaponTest, PelletsSpreadCumulativelyAndTheShotCountsHitsAndCleanKills)
{
    Weapon* held = Equip(TestGun());
    // A copy, so that the pellet count can change without touching the session's list. The weapon
    // points at this local, which has to outlive the calls below.
    AmmoInfo buck = *held->ammo;
    buck.pellets = 3;
    held->ammo = &buck;
    // The first pellet misses and the other two hit.
    projectiles.script = {PelletResult{}, PelletResult{true, true, false, true}, PelletResult{true, false, false, false}};
    RayHit ray;
    ray.direction = Vector3(0.0f, 0.0f, 1.0f);
    SeedRand(99);
    // Repeats the weapon's draws from the same seed, two for each pellet, so the order of the two
    // draws matters.
    Random draws(99);
    held->FireProjectiles(ray);
    ASSERT_EQ(projectiles.bullets.size(), 3u);
    Vector3 expected(0.0f, 0.0f, 1.0f);
    // Both turns at their largest: the root of 0.02454 squared plus 0.01227 squared is about
    // 0.0274 radians.
    const float widest = std::hypot(3.14159265f / 128.0f, 3.14159265f / 256.0f);
    for (size_t k = 0; k < 3; ++k)
    {
        const Vector3& d = projectiles.bullets[k].direction;
        EXPECT_NEAR(d.x, expected.x, 1e-6f) << k;
        EXPECT_NEAR(d.y, expected.y, 1e-6f) << k;
        EXPECT_NEAR(d.z, expected.z, 1e-6f) << k;
        // Maps 0 to 31999 onto about -0.02454 to +0.02454; a draw of 16000 gives almost no turn.
        // The second angle covers half that range.
        const float a = static_cast<float>(draws.Next() % 32000) * 1.5339809e-6f - 0.024543693f;
        const float b = static_cast<float>(draws.Next() % 32000) * 7.6699047e-7f - 0.012271847f;
        EXPECT_LE(std::fabs(a), 3.14159265f / 128.0f);
        EXPECT_LE(std::fabs(b), 3.14159265f / 256.0f);
        expected = TurnDirection(TurnDirection(expected, a, 0.0f), 0.0f, b);
        if (k > 0)
        {
            const Vector3& before = projectiles.bullets[k - 1].direction;
            const float dot = before.x * d.x + before.y * d.y + before.z * d.z;
            // Rounding can lift the dot product of two near-equal directions just above 1, where
            // acos has no value, hence the fmin.
            EXPECT_LE(std::acos(std::fmin(dot, 1.0f)), widest + 1e-4f);
        }
    }
    // A pellet is told whether the shot is still without a hit. The second one follows a miss and
    // gets true, the third follows a hit and gets false.
    EXPECT_TRUE(projectiles.bullets[0].firstUnhit);
    EXPECT_TRUE(projectiles.bullets[1].firstUnhit);
    EXPECT_FALSE(projectiles.bullets[2].firstUnhit);
    // The turn is also made after the last pellet, and the ray the caller passed in keeps the
    // result.
    EXPECT_EQ(ray.direction, expected);
    // Two pellets hit, but hits are counted by the shot, so the total goes up by one.
    EXPECT_EQ(hunt->career.shotsHit, 1);
    EXPECT_EQ(hunt->career.cleanKills, 1);
    EXPECT_EQ(hunt->lastShot.notClean, 1);

    // Without pellets there is nothing to fly and the hit count stays at 1.
    buck.pellets = 0;
    projectiles.bullets.clear();
    held->FireProjectiles(ray);
    EXPECT_TRUE(projectiles.bullets.empty());
    EXPECT_EQ(hunt->career.shotsHit, 1);
}

// The press starts the draw and the release alone doesn't shoot: the arrow leaves in a later
// frame. The shot goes through MakeArrow, so the bullet list must stay empty.
TEST_F(WeaponTest, TheBowDrawsOnPressAndShootsAnArrowOfItsPower)
{
    GunInfo bow = TestGun(8);
    bow.actionType = GunInfo::kBow;
    bow.capacity = 1;
    bow.shellsPerReload = 0;
    bow.sightable = 0;
    Weapon* held = Equip(bow);
    StepToRest();
    held->MouseDown(0, 320, 240);
    EXPECT_EQ(held->drawing, 1);
    // Released before the aim holds: no shot yet; it looses once the draw is through.
    held->MouseUp(0, 320, 240);
    EXPECT_TRUE(projectiles.arrows.empty());
    // Allows up to 600 ms, a little more than the 500 ms of ReadyShot_01.
    for (int frame = 0; frame < 12 && projectiles.arrows.empty(); ++frame)
        Step(50);
    ASSERT_EQ(projectiles.arrows.size(), 1u);
    EXPECT_EQ(projectiles.arrows[0].power, 3);
    EXPECT_EQ(held->drawing, 0);
    EXPECT_TRUE(projectiles.bullets.empty());
    EXPECT_EQ(hunt->career.shotsFired, 1);
}

// With a scope the first release opens the view and fires nothing; the next release fires. The
// scope tools are made before the weapon is equipped, as the weapon's Render draws with them.
TEST_F(WeaponTest, TheScopeOpensOnReleaseAndAReloadingShotClosesIt)
{
    hunt->career.scopes[3] = 1;
    MakeSetupTool(&host.device, SetupTool::Scope4X);
    MakeSetupTool(&host.device, SetupTool::Scope6X);
    Weapon* held = Equip(TestGun(3));
    StepToRest();
    held->MouseDown(0, 320, 240);
    EXPECT_EQ(held->aiming, 0);
    held->MouseUp(0, 320, 240);
    ASSERT_EQ(held->scoped, 1);
    // Four times enlargement divides the tangent of the half angle: tan(0.5236) / 4 = 0.1443, and
    // twice its arc tangent is 0.2867. The six times scope further down gives 0.1919 in the same
    // way.
    EXPECT_NEAR(held->scopeFieldOfView, 0.28670f, 1e-5f);
    // Drops what was recorded while loading and coming to rest, so that the draws counted below
    // belong to one frame.
    host.device.log.Clear();
    host.device.draws.clear();
    ImageButton rangeButton;
    hunt->rangeButtons[1] = &rangeButton;
    Step(20);
    // The button is a local of this test, so the session must not keep its address.
    hunt->rangeButtons[1] = nullptr;
    EXPECT_EQ(rangeButton.visible, 0);
    EXPECT_NEAR(hunter->camera->GetFieldOfView(), 0.28670f, 1e-5f);
    EXPECT_EQ(hunter->hudVisible, 0);
    // The scope picture covers the screen; the gun is not drawn.
    const auto* scope = static_cast<Scope4X*>(GetSetupTool(SetupTool::Scope4X));
    int scopeDraws = 0;
    for (const DrawnArrays& draw : host.device.draws)
        if (draw.material == scope->view.material)
        {
            ++scopeDraws;
            ASSERT_EQ(draw.vertexCount, 4);
            EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
            const ScreenVertex corner = draw.VertexAt<ScreenVertex>(2);
            EXPECT_EQ(corner.x, 640.0f);
            EXPECT_EQ(corner.y, 480.0f);
            EXPECT_EQ(corner.u, 1.0f);
            EXPECT_EQ(corner.v, 1.0f);
        }
    EXPECT_EQ(scopeDraws, 1);
    EXPECT_EQ(scope->reticle->x, 192);
    EXPECT_EQ(scope->reticle->y, 112);
    // The depth range is changed for the gun alone, so no call means that the gun was left out.
    EXPECT_EQ(host.device.log.Count("SetDepthRange"), 0);

    // A shot that leaves rounds keeps the scope once the kick is over.
    const float pitch = hunter->lookPitch;
    held->MouseUp(0, 320, 240);
    EXPECT_EQ(held->recoilTimer, Weapon::kScopedRecoilMs);
    // Update is called here without Step, so the device's frame time has to be set by hand to
    // agree with the 0.02 s.
    host.device.frameTime = 20;
    held->Update(0.02f);
    // The two rates work against each other: -0.02054 + 0.00044 changes the pitch by -0.0201 in
    // this frame.
    EXPECT_NEAR(hunter->lookPitch, pitch - 0.02f * 1.027f + 0.02f * 0.022f, 1e-6f);
    for (int frame = 0; frame < 100; ++frame)
        Step(20);
    EXPECT_EQ(held->recoilTimer, -1);
    EXPECT_EQ(held->scoped, 1);

    StepToRest();
    // With no spare round left, the shot leads to a reload, and that closes the scope and restores
    // the camera's field of view.
    held->spareRounds = 0;
    held->MouseUp(0, 320, 240);
    for (int frame = 0; frame < 100; ++frame)
        Step(20);
    EXPECT_EQ(held->scoped, 0);
    EXPECT_NEAR(hunter->camera->GetFieldOfView(), 1.0472f, 1e-6f);

    hunt->career.scopes[3] = 2;
    // The scope kind is read when a weapon loads, so the new kind needs a new weapon.
    held = Equip(TestGun(3));
    StepToRest();
    held->MouseUp(0, 320, 240);
    EXPECT_NEAR(held->scopeFieldOfView, 0.19186f, 1e-5f);
    // ESC closes the scope and keeps the weapon.
    EXPECT_FALSE(held->KeyDown(0x1B));
    EXPECT_EQ(held->scoped, 0);
    EXPECT_NEAR(hunter->camera->GetFieldOfView(), 1.0472f, 1e-6f);
    EXPECT_TRUE(held->AtRest());
}

// The gun gets the front tenth of the depth range, so nothing in the scene can cover it, and a
// projection of its own. Both have to be put back afterwards, or the rest of the scene would be
// drawn with the gun's view.
TEST_F(WeaponTest, UnscopedTheGunDrawsInTheNearDepthSliceAndPutsTheViewBack)
{
    Weapon* held = Equip(TestGun());
    StepToRest();
    const float nearClip = hunter->camera->GetNearClip();
    host.device.log.Clear();
    Step(20);
    const std::vector<std::string> ranges = host.device.log.Texts("SetDepthRange");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_NE(ranges[0].find("(0, 0.1)"), std::string::npos) << ranges[0];
    EXPECT_NE(ranges[1].find("(0.1, 1)"), std::string::npos) << ranges[1];
    // The projection the gun is drawn with: the view widened by 1.3 and the near clip at 0.1;
    // the one after it puts the camera's own back.
    std::vector<std::vector<float>> projections;
    // Keeps the projections set from the start of the gun's slice onwards. Once one is kept, later
    // ones are taken too, which catches the call that restores the camera's view after the slice
    // has closed.
    bool inSlice = false;
    for (const std::string& call : host.device.log.Texts())
    {
        if (call.find("SetDepthRange") != std::string::npos)
            inSlice = call.find("(0, 0.1)") != std::string::npos;
        if (call.rfind("SetProjectionMatrix(", 0) != 0)
            continue;
        std::vector<float> values;
        std::istringstream in(call.substr(std::strlen("SetProjectionMatrix(")));
        // Reading stops at the first text that isn't a number, so the closing part of the logged
        // call ends the list.
        for (float value = 0; in >> value;)
            values.push_back(value);
        ASSERT_EQ(values.size(), 16u) << call;
        if (inSlice || !projections.empty())
            projections.push_back(values);
    }
    ASSERT_EQ(projections.size(), 2u);
    // far / (far - near) for a far clip of 1000 and the gun's near clip of 0.1, about 1.0001. The
    // last check uses the camera's own near clip of 1, hence 1000 / 999.
    const float q = 1000.0f / (1000.0f - 0.1f);
    // Element 5 is the cotangent of half the vertical view: about 1.235 for the widened view and
    // 1.732 for the camera's own.
    EXPECT_NEAR(projections[0][5], 1.0f / std::tan(1.0472f * 1.3f / 2.0f), 1e-4f);
    EXPECT_NEAR(projections[0][14], -q * 0.1f, 1e-5f);
    EXPECT_NEAR(projections[1][5], 1.0f / std::tan(1.0472f / 2.0f), 1e-4f);
    EXPECT_NEAR(projections[1][14], -1000.0f / 999.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hunter->camera->GetFieldOfView(), 1.0472f);
    EXPECT_FLOAT_EQ(hunter->camera->GetNearClip(), nearClip);
    EXPECT_EQ(hunter->hudVisible, 1);

    // Held to the right, the weapon goes away and the hunt has no tool.
    held->MouseUp(1, 320, 240);
    EXPECT_TRUE(held->model->IsAnimationRunning(Weapon::kUnEquip));
    // Up to 1.5 s, enough for the 0.8 s of UnEquip_01; the weapon leaves the hunt when it has been
    // put away.
    for (int frame = 0; frame < 30 && hunt->activeTool; ++frame)
        Step(50);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunter->heldWeapon, nullptr);
}

TEST_F(WeaponTest, TheTuningWordTogglesWithCtrlButNotWithShift)
{
    Weapon* held = Equip(TestGun());
    StepToRest();
    // The key has to be held while the word is typed. Six letters change nothing, the seventh
    // switches the mode.
    Hold(29);
    for (char letter : std::string("TILTAR"))
        held->KeyDown(letter);
    EXPECT_EQ(held->tuningMode, 0);
    EXPECT_FALSE(held->KeyDown('M'));
    EXPECT_EQ(held->tuningMode, 1);
    EXPECT_STREQ(hunt->hudMessage, "This gun is now moveable!");
    Hold(29, false);
    // One press takes 0.5 from x, from 1.5 to 1.0, and the model moves along with the offset.
    EXPECT_FALSE(held->KeyDown(kOpenBracket));
    EXPECT_FLOAT_EQ(held->modelOffset.x, 1.0f);
    EXPECT_EQ(held->model->position, held->modelOffset);
    EXPECT_EQ(std::string(hunt->hudMessage).rfind("Weapon: X(SqBrackets) = 1.000  Y(;') = -2.000", 0), 0u)
        << hunt->hudMessage;
    EXPECT_EQ(hunt->hudMessageTime, 8000);

    // The other Ctrl key works as well, and typing the word again switches the mode off.
    Hold(157);
    for (char letter : std::string("TILTARM"))
        held->KeyDown(letter);
    EXPECT_EQ(held->tuningMode, 0);
    EXPECT_STREQ(hunt->hudMessage, "This gun will not move.");
    // Key 157 is still held, so this shows that Shift blocks the word even together with Ctrl.
    Hold(54);
    for (char letter : std::string("TILTARM"))
        held->KeyDown(letter);
    EXPECT_EQ(held->tuningMode, 0);
}

TEST_F(WeaponTest, AScopeWithoutTheDialogPictureFailsTheLoad)
{
    // The picture has to go before the tool is made, because it is looked up during the load.
    host.device.files.erase("GameData/Menus/dialog.tga");
    try
    {
        MakeSetupTool(&host.device, SetupTool::Scope6X);
        ADD_FAILURE() << "the scope loaded";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't load dialog.tga");
    }
    // A scope that fails to load must not stay behind as a half-made setup tool.
    EXPECT_EQ(GetSetupTool(SetupTool::Scope6X), nullptr);
}

// Needs no fixture, as the place follows from the screen size alone. The scale is width / 640, and
// half the reticle is 128 times the scale, cut to a whole number: at 1024 by 768 that is 204, so x
// = 512 - 204 = 308 and y = 384 - 204 = 180.
TEST(ScopeReticle, SitsInTheMiddleAtTheScreensScale)
{
    const struct
    {
        int32_t width, height, x, y;
        float scale;
    } table[] = {{640, 480, 192, 112, 1.0f}, {1024, 768, 308, 180, 1.6f}, {320, 240, 96, 56, 0.5f}};
    for (const auto& entry : table)
    {
        const Scope4X::ReticlePlace place = Scope4X::PlaceReticle(entry.width, entry.height);
        EXPECT_EQ(place.x, entry.x) << entry.width;
        EXPECT_EQ(place.y, entry.y) << entry.width;
        EXPECT_FLOAT_EQ(place.scale, entry.scale) << entry.width;
    }
}
} // namespace
