#pragma once

#include "game/hunt/Creature.h"

#include <vector>

class Sound3D;

//! The computer hunter who competes with the player: wanders between random waypoints of
//! the area and, when an animal with an open season comes within range, aims, fires and with
//! its hit chance kills it and counts the kill for itself. Shots cannot hurt it. Its skill
//! level (1 to 7) sets speed, hit chance, range, gait and weapon.
class RivalHunter : public Creature
{
public:
    //! States of its own besides resting (1, 2) and travelling (4).
    static constexpr int32_t kShooting = 7;
    //! Animations of the rival's template.
    enum RivalAnimation : int32_t
    {
        kWalkAnimation = 1,
        kRunAnimation = 2,
        kShootAnimation = 3,
        kIdleAnimation1 = 4,
        kIdleAnimation2 = 5,
    };
    //! Clock units of aim before the shot.
    static constexpr int32_t kRifleAim = 7200;
    static constexpr int32_t kBowAim = 19200;
    //! Random waypoints tried per pick, and the rest (three game hours) when none is reachable.
    static constexpr int kPickTries = 30;
    static constexpr int32_t kFailedPickRest = 10800000;
    //! Death hour of its kills: outside every hour a trophy can be claimed at.
    static constexpr int32_t kKillDeathHour = 300;
    //! The hunt's extra noise for the frame of a shot.
    static constexpr int32_t kShotNoise = 1000000;

    RivalHunter();
    //! Release, then the creature's destruction.
    ~RivalHunter() override;

    const Matrix4* Update(float seconds) override;
    //! The creature's body, then the shared sounds when they do not exist yet.
    bool Load(SpeciesInfo* info) override;
    //! The creature's release, then the shared sounds are deleted.
    void Release() override;
    //! The rival cannot be hit.
    bool RayHit(::RayHit* ray) override;
    //! A random waypoint of any species reachable over dry cells, out of 30 tries; else a rest.
    bool PickDestination() override;
    void UpdateResting(float d2) override;
    void UpdateTravelling(float d2) override;
    //! Speed, hit chance, range, gait and weapon of the level; other levels take only the
    //! species' walk speed.
    virtual void SetSkill(int32_t level);
    virtual void UpdateShooting(float d2);

    //! Every rival drops the creature as its target (the creature is going away).
    static void ForgetTarget(const Creature* creature);
    //! Whether the creature is one this rival would shoot: another, living creature of
    //! another species, not protected, with an open season, within range.
    bool IsTarget(const Creature* creature) const;

    //! The current aim has fired.
    uint8_t shotFired = 0;
    //! The animal being shot at (not owned), or null.
    Creature* target = nullptr;
    //! Moves with the run animation.
    uint8_t runs = 0;
    //! Units per second.
    float speed = 4.0f;
    //! Percent.
    int32_t hitChance = 50;
    //! World units.
    float range = 100.0f;
    //! Shoots with the bow's sound and aim time.
    uint8_t bow = 0;
    //! Clock units left before the shot.
    int32_t aimTimer = 0;
    //! Play id of the looping walk sound; -1 none.
    int32_t walkChannel = -1;

    //! Shared by every rival: "Sound/RivalWalk.wav", "Sound/RivalFire.wav", "Sound/Rec_bow/fire.wav".
    static Sound3D* walkSound;
    static Sound3D* rifleSound;
    static Sound3D* bowSound;

private:
    //! Turns to face the target.
    void FaceTarget();
    void StopWalkSound();
    //! Every rival alive, for ForgetTarget.
    static std::vector<RivalHunter*> rivals;
};
