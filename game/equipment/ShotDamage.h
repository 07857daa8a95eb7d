#pragma once

// What a struck animal takes from an arrow or a bullet: the impact energy, the bullet's speed
// at the animal's range, overpowering, and the wound or the kill with the trophy inputs of the
// shot (the hunt's lastShot record and the career's counters).

#include <cstdint>

class Creature;
struct AmmoInfo;

//! speed³ × weight² × 1.5e-12 when full, × 5e-13 otherwise.
float BulletImpactEnergy(float speed, float weight, bool full);

//! The bullet's speed at the range in yards, straight between the muzzle speed and the speed
//! at the reference range. A reference range of 0 or less gives the muzzle speed.
float BulletSpeedAt(const AmmoInfo& ammo, float yards);

//! 2 + the whole twentieths by which f = (energy - weight) / energy exceeds 0.25; 0 when it
//! does not, or when the energy is 0 or not finite (nothing to compare against).
int32_t OverpowerCount(float energy, float weight);

//! The damage multiplier of the bone; 0 for a bone outside the creature's hit table.
float HitWeightOf(const Creature& creature, int32_t bone);

//! World units from the hunter to the creature; 0 without a hunter.
float HunterDistance(const Creature& creature);

//! What one bullet did to its animal, as the shot's counters read it.
struct BulletOutcome
{
    bool hit = false;
    bool cleanKill = false;
    bool unhurtBefore = false;
    bool overpowered = false;
    bool killed = false;
};

//! A bullet's damage to the living creature struck on the bone with the multiplier: vital
//! zones (3 or more) kill at once, others take trunc(multiplier × damage × the species'
//! factor) from its health. Writes lastShot and tells the hunt of a kill.
BulletOutcome ApplyBulletDamage(Creature& creature, const AmmoInfo* ammo, int32_t bone, float multiplier);

//! An arrow's damage: trunc(ammo damage × the species' factor × multiplier); a kill is clean
//! only when the damage exceeds the maximum health of an unhurt animal. Counts the hit (and a
//! clean kill) in the career; a creature below 1 health takes nothing more.
void ApplyArrowDamage(Creature& creature, const AmmoInfo* ammo, int32_t bone, float multiplier);
