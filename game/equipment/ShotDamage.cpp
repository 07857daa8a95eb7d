/*
 * Turns a hit on an animal into a wound or a kill and records the shot for the hunt. Bullets lose
 * speed with distance, and their energy is weighed against the animal's weight to judge
 * overpowering; arrows skip that step and have no vital zones. Both paths end in Wound or Kill,
 * which set health, state and hour. The shot record is written only while a hunt session exists.
 */
#include "game/equipment/ShotDamage.h"

#include "game/equipment/AmmoInfo.h"
#include "game/hunt/Creature.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesInfo.h"

#include <cmath>

namespace
{
// Three world units make a yard: 300 units are 100 yards.
constexpr float kYardsPerUnit = 0.33333334f;
//! A multiplier this high is a vital zone: the animal dies whatever the damage.
constexpr float kVitalMultiplier = 3.0f;
constexpr int32_t kCleanCode = 0, kOverpoweredCode = 1, kNotCleanCode = 2;

// The precipitation as a whole number of hundredths: 0.25 gives 25. Without a session it is 0.
int32_t WeatherBonus()
{
    return gHuntSession ? static_cast<int32_t>(gHuntSession->GetPrecipitation() * 100.0f) : 0;
}

int32_t HourOfDay()
{
    return gHuntSession ? gHuntSession->hour : 0;
}

// A creature without a species gets factor 0 and so takes no damage; only a bullet's vital
// multiplier can still kill it.
float DamageFactor(const Creature& creature)
{
    const SpeciesInfo* species = creature.GetSpecies();
    return species ? species->damageFactor : 0.0f;
}

// Health, state and hour are set before the hunt is told, so OnCreatureKilled sees the finished
// kill.
void Kill(Creature& creature, int32_t bone)
{
    creature.SetHealth(0);
    creature.SetState(Creature::kDead, bone);
    creature.deathHour = HourOfDay();
    if (gHuntSession)
        gHuntSession->OnCreatureKilled(&creature);
}

// deathHour is stamped for a wound as well, and a later wound or the kill overwrites it.
void Wound(Creature& creature, int32_t bone, int32_t health)
{
    creature.deathHour = HourOfDay();
    creature.SetState(Creature::kFleeing, bone);
    creature.SetHealth(health);
}
} // namespace

float BulletImpactEnergy(float speed, float weight, bool full)
{
    return speed * speed * speed * weight * weight * (full ? 1.5e-12f : 5e-13f);
}

float BulletSpeedAt(const AmmoInfo& ammo, float yards)
{
    if (ammo.referenceRange <= 0)
        return ammo.muzzleSpeed;
    // The line is not clamped. With 3000 at the muzzle and 2400 at 200 yards, the result is 2700
    // at 100 yards and 2100 at 300.
    return ammo.muzzleSpeed +
           yards / static_cast<float>(ammo.referenceRange) * (ammo.speedAtRange - ammo.muzzleSpeed);
}

int32_t OverpowerCount(float energy, float weight)
{
    // Keeps the division below from running on a zero or non-finite energy.
    if (!std::isfinite(energy) || energy == 0.0f)
        return 0;
    const float f = (energy - weight) / energy;
    if (!(f > 0.25f))
        return 0;
    // The cast truncates a negative number, so the subtraction adds. Energy 1000 against weight
    // 500 gives f = 0.5, then -5, and a count of 7. Just above 0.25 the count starts at 2, not 1.
    return 2 - static_cast<int32_t>((f - 0.25f) * -20.0f);
}

// Used as a multiplier, the 0 for an unknown bone makes the damage 0, so a living animal is only
// wounded.
float HitWeightOf(const Creature& creature, int32_t bone)
{
    if (bone < 0 || static_cast<size_t>(bone) >= creature.hitWeights.size())
        return 0.0f;
    return creature.hitWeights[static_cast<size_t>(bone)];
}

float HunterDistance(const Creature& creature)
{
    Vector3 hunter;
    Matrix3 orientation;
    if (!HunterPlace(&hunter, &orientation))
        return 0.0f;
    return Length(creature.position - hunter);
}

BulletOutcome ApplyBulletDamage(Creature& creature, const AmmoInfo* ammo, int32_t bone, float multiplier)
{
    BulletOutcome outcome;
    outcome.hit = true;
    const float distance = HunterDistance(creature);
    int32_t overpower = 0;
    int32_t damage = 0;
    if (ammo)
    {
        // The speed needs yards, while the distance stored in the shot record stays in world
        // units.
        const float speed = BulletSpeedAt(*ammo, distance * kYardsPerUnit);
        overpower = OverpowerCount(BulletImpactEnergy(speed, ammo->weight, true),
                                   static_cast<float>(creature.GetWeight()));
        damage = static_cast<int32_t>(multiplier * (static_cast<float>(ammo->damage) * DamageFactor(creature)));
    }
    outcome.overpowered = overpower > 0;
    // Must be read before Wound or Kill changes the health.
    outcome.unhurtBefore = creature.GetHealth() == creature.GetMaxHealth();
    ShotRecord* shot = gHuntSession ? &gHuntSession->lastShot : nullptr;
    if (shot)
    {
        shot->overpower = overpower;
        shot->weatherBonus = WeatherBonus();
    }
    const int32_t left = creature.GetHealth() - damage;
    // Either condition is enough to kill: a multiplier of 3 does so even without ammo, and damage
    // 30 against health 30 leaves 0. Health 31 would leave 1 and a wound.
    if (multiplier < kVitalMultiplier && left > 0)
    {
        Wound(creature, bone, left);
        if (shot)
        {
            shot->notClean = kNotCleanCode;
            shot->distance = static_cast<int32_t>(distance);
        }
        return outcome;
    }
    Kill(creature, bone);
    outcome.killed = true;
    outcome.cleanKill = outcome.unhurtBefore;
    if (shot)
    {
        shot->distance = static_cast<int32_t>(distance);
        // Overpowering decides the code first. Only an unhurt animal killed without it gets
        // kCleanCode, although outcome.cleanKill looks at the earlier health alone.
        if (outcome.unhurtBefore)
            shot->notClean = outcome.overpowered ? kOverpoweredCode : kCleanCode;
        else
            shot->notClean = outcome.overpowered ? kOverpoweredCode : kNotCleanCode;
    }
    return outcome;
}

void ApplyArrowDamage(Creature& creature, const AmmoInfo* ammo, int32_t bone, float multiplier)
{
    if (gHuntSession)
        ++gHuntSession->career.shotsHit;
    // The hit is already counted here, so an arrow into a dead animal still adds to shotsHit but
    // leaves lastShot as it was.
    const int32_t health = creature.GetHealth();
    if (health < 1)
        return;
    const int32_t damage =
        ammo ? static_cast<int32_t>(static_cast<float>(ammo->damage) * DamageFactor(creature) * multiplier) : 0;
    ShotRecord* shot = gHuntSession ? &gHuntSession->lastShot : nullptr;
    if (shot)
    {
        shot->weatherBonus = WeatherBonus();
        shot->overpower = 0;
    }
    const int32_t distance = static_cast<int32_t>(HunterDistance(creature));
    if (health - damage > 0)
    {
        Wound(creature, bone, health - damage);
        if (shot)
        {
            shot->distance = distance;
            shot->notClean = kNotCleanCode;
        }
        return;
    }
    // With a maximum health of 100, damage 100 kills an unhurt animal but is not clean; 101 is.
    const bool clean = damage > creature.GetMaxHealth() && health == creature.GetMaxHealth();
    Kill(creature, bone);
    if (clean && gHuntSession)
        ++gHuntSession->career.cleanKills;
    if (shot)
    {
        shot->notClean = clean ? kCleanCode : kNotCleanCode;
        shot->distance = distance;
    }
}
