/*
 * Sets up what a test needs to hold and fire a weapon: model, sound and record files on disk,
 * pictures registered with the recording device, and a projectile maker that notes shots instead
 * of flying them. SetUp writes the gun and ammunition files before reading its lists from them;
 * Equip then loads a weapon and makes it the active tool, and Step drives it one frame at a time.
 * The session and the projectile hook are given plain pointers to fixture members, so TearDown
 * unhooks them before the base fixture is taken down.
 */
#include "WeaponFixture.h"

#include "game/equipment/ItemTable.h"
#include "game/platform/DataFileRecords.h"
#include "support/HuntDataFiles.h"
#include "tools/anim/CharacterFamilies.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
constexpr const char* kClipNames[10] = {"Idle_01",      "Idle_02",    "Walk_01",     "Equip_01", "UnEquip_01",
                                        "ReadyShot_01", "AimShot_01", "FireShot_01", "Cock_01",  "Reload_01"};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
} // namespace

PelletResult RecordingProjectiles::MakeBullet(const Vector3& origin, const Vector3& direction, int32_t gunNumber,
                                              const AmmoInfo*, bool firstUnhit)
{
    Shot shot;
    shot.origin = origin;
    shot.direction = direction;
    shot.gunNumber = gunNumber;
    shot.firstUnhit = firstUnhit;
    bullets.push_back(shot);
    // The pellet is already pushed, so size() - 1 is its own index: with a script of two results,
    // the third pellet gets a default one.
    return bullets.size() <= script.size() ? script[bullets.size() - 1] : PelletResult{};
}

void RecordingProjectiles::MakeArrow(const Vector3& origin, const Vector3& direction, int32_t power, const AmmoInfo*,
                                     float pitch, float yaw)
{
    Shot shot;
    shot.origin = origin;
    shot.direction = direction;
    shot.power = power;
    shot.pitch = pitch;
    shot.yaw = yaw;
    arrows.push_back(shot);
}

void WeaponTest::SetUp()
{
    HunterTest::SetUp();
    ProvideItemFiles();
    namespace fs = std::filesystem;
    const Character hands = HandsWithGunCharacter();
    for (const char* kind : {"Scope/", "NoScope/"})
    {
        const std::string folder = std::string(kGunFolder) + kind;
        fs::create_directories(folder);
        WriteFile(folder + "Base.glb", WriteCharacter(hands));
        for (int i = 0; i < 10; ++i)
            WriteFile(folder + kClipNames[i] + ".glb",
                      WriteCharacter(AnimationOnly(hands, HandsClip(kClipNames[i], kClipSeconds[i]))));
        std::ofstream(folder + "Speeds.txt") << "X 1.5\r\nflashy 12\r\n";
    }
    const PictureFile small{32, 32, kFormatARGB32, true};
    for (const char* picture :
         {"GameData/Items/Gun/icon.tga", "GameData/crosshair.tga", "GameData/gunflash.tga", "GameData/reloading.tga",
          "Objects/player/hand01_B.tga", "Objects/player/hand01_S.tga", "Objects/player/hand01_F.tga",
          "Objects/player/hand01_D.tga"})
        host.device.files[picture] = small;
    for (const char* sound : {"Fire", "SCock", "SOpen", "SClose", "SShellIn", "RCock", "RBoltOp", "RBoltCl",
                              "RShellIn", "bow_load"})
        WriteSilentWav(std::string("Sound/") + sound + ".wav");

    std::vector<std::string> lines;
    // The list ends up with the first line last, so counting down from 16 puts P0 at the head and
    // makes a gun's number its list position.
    for (int32_t position = 16; position >= 0; --position)
        lines.push_back(GunLine(position));
    UseGuns(lines);
    DeleteDataRecords(hunt->ammo);
    // Ids 7 and 8 are the two that GunLine and TestGun accept.
    std::ofstream("ammo.txt") << "7,Ball,0,2900,2500,150,1,60,100\n8,Buck,0,1300,900,30,9,20,40\n";
    ReadAmmoInfoFile(hunt->ammo, "ammo.txt", &host.device);

    CareerRecord& career = hunt->career;
    career.ammoItems[0] = 7;
    career.ammoItems[1] = -1;
    career.outfit = 0;
    std::memset(career.scopes, 0, sizeof career.scopes);
    std::memset(career.windage, 0, sizeof career.windage);
    std::memset(career.elevation, 0, sizeof career.elevation);
    std::memset(career.hiddenYawError, 0, sizeof career.hiddenYawError);
    std::memset(career.hiddenPitchError, 0, sizeof career.hiddenPitchError);
    std::memset(career.sighted, 0, sizeof career.sighted);
    career.shotsFired = career.shotsHit = career.cleanKills = 0;
    // Midday: shots stay within the legal hours, so no warden's fine opens a hint box.
    hunt->hour = 12;
    hunter->camera->SetFieldOfView(1.0472f);
    SetProjectileMaker(&projectiles);
}

void WeaponTest::TearDown()
{
    // The session must let go of the weapon before the weapon is destroyed.
    if (hunt && weapon)
        hunt->ForgetTool(weapon.get());
    weapon.reset();
    DestroyAllTools();
    SetProjectileMaker(nullptr);
    HunterTest::TearDown();
}

std::string WeaponTest::GunLine(int32_t position)
{
    return "P" + std::to_string(position) + "," + std::to_string(position) +
           ",GameData/Items/Gun/icon.tga,GameData/Items/Gun/Base.grn,Sound/Fire.wav,1,5,0,7,8,1.5,0.8,1,150,y";
}

void WeaponTest::UseGuns(const std::vector<std::string>& lines)
{
    DeleteDataRecords(hunt->guns);
    std::ofstream out("guns.txt");
    for (const std::string& line : lines)
        out << line << "\r\n";
    // Closing flushes the lines to disk before the reader opens the file.
    out.close();
    ReadGunInfoFile(hunt->guns, "guns.txt", &host.device);
}

GunInfo WeaponTest::TestGun(int32_t gunNumber)
{
    GunInfo gun;
    std::strcpy(gun.name, "Test gun");
    gun.gunNumber = gunNumber;
    std::strcpy(gun.icon, "GameData/Items/Gun/icon.tga");
    std::strcpy(gun.modelPath, "GameData/Items/Gun/Base.grn");
    std::strcpy(gun.fireSound, "Sound/Fire.wav");
    gun.actionType = GunInfo::kRifle;
    gun.capacity = 5;
    gun.ammoIdA = 7;
    gun.ammoIdB = 8;
    gun.driftDivisor = 1.5f;
    gun.driftFactor = 0.8f;
    gun.shellsPerReload = 1;
    gun.shotNoise = 150;
    gun.sightable = 1;
    return gun;
}

// The record is copied to the heap, so its address holds while the vector grows and the weapon can
// go on pointing to it. The previous weapon is destroyed here, which ends the use of pointers from
// earlier calls. If Load throws, the new weapon stays in the fixture but is not made the active
// tool.
Weapon* WeaponTest::Equip(const GunInfo& info)
{
    records.push_back(std::make_unique<GunInfo>(info));
    if (weapon)
        hunt->ForgetTool(weapon.get());
    weapon = std::make_unique<Weapon>();
    weapon->Load(&host.device, records.back().get());
    hunt->SetActiveTool(weapon.get());
    return weapon.get();
}

void WeaponTest::Step(int32_t ms)
{
    Frame(ms);
    weapon->Update(app.frameSeconds);
    weapon->Render(&host.device);
}

// With 50 ms steps the loop stops after 200 frames without failing the test, and a weapon already
// at rest gets no frame at all.
void WeaponTest::StepToRest(int32_t ms)
{
    for (int32_t t = 0; t < 10000 && !weapon->AtRest(); t += ms)
        Step(ms);
}
