#pragma once

// A hunter holding weapons: the gun list of 17 records (or fewer) in the test's folder, the
// hands-and-gun model with ten clips of known lengths in "GameData/Items/Gun/Scope/" and
// "NoScope/", every picture and sound a weapon and the scopes load, and a projectile maker
// that records the shots.

#include "HunterFixture.h"
#include "game/equipment/GunInfo.h"
#include "game/equipment/ProjectileMaker.h"
#include "game/equipment/Weapon.h"

#include <memory>
#include <string>
#include <vector>

//! Records every pellet and arrow; pellets answer from a script, misses past its end.
class RecordingProjectiles : public ProjectileMaker
{
public:
    struct Shot
    {
        Vector3 origin, direction;
        int32_t gunNumber = 0;
        bool firstUnhit = false;
        int32_t power = 0;
        float pitch = 0, yaw = 0;
    };
    PelletResult MakeBullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber, const AmmoInfo*,
                            bool firstUnhit) override;
    void MakeArrow(const Vector3& origin, const Vector3& direction, int32_t power, const AmmoInfo*, float pitch,
                   float yaw) override;

    std::vector<PelletResult> script;
    std::vector<Shot> bullets, arrows;
};

class WeaponTest : public HunterTest
{
protected:
    //! Clip lengths in seconds, by animation id - 1.
    static constexpr float kClipSeconds[10] = {2.0f, 2.0f, 1.0f, 1.0f, 0.8f, 0.5f, 1.0f, 0.6f, 0.7f, 1.5f};
    static constexpr const char* kGunFolder = "GameData/Items/Gun/";

    void SetUp() override;
    void TearDown() override;

    //! A gun line of the test list: name "P<position>", gun number = position, a rifle of
    //! capacity 5 taking ammunition 7 or 8, one shell per reload, sightable.
    static std::string GunLine(int32_t position);
    //! Replaces the session's gun list by the records of the lines, first line last.
    void UseGuns(const std::vector<std::string>& lines);
    //! A record like GunLine's, for weapons loaded directly.
    static GunInfo TestGun(int32_t gunNumber = 3);
    //! A weapon loaded with the record (kept alive by the fixture) and made the active tool.
    Weapon* Equip(const GunInfo& info);
    //! One frame: the device, the hunter with the weapon's model, the weapon's Update and Render.
    void Step(int32_t ms);
    //! Frames of ms until the weapon takes input again (at most 10 seconds).
    void StepToRest(int32_t ms = 50);

    RecordingProjectiles projectiles;
    std::vector<std::unique_ptr<GunInfo>> records;
    std::unique_ptr<Weapon> weapon;
};
