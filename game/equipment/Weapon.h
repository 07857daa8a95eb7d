#pragma once

#include "core/Vector3.h"
#include "game/equipment/Tool.h"
#include "game/equipment/WeaponSpeeds.h"

#include <cstdint>

class GrannyModel;
class Sound2D;
class qSprite;
struct AmmoInfo;
struct GunInfo;
struct RayHit;

//! The gun or bow the hunter holds: the hands and the weapon as an animated model in front
//! of the camera, aimed with a swaying crosshair or through a scope, firing one bullet per
//! pellet or one arrow, with the action's cock and reload sounds, round counting, recoil and
//! sighting in against the gun's hidden error.
class Weapon : public Tool
{
public:
    //! Animation ids of the hands-and-weapon model, in the order they are opened.
    enum Animation : int32_t
    {
        kNoAnimation = -1,
        kIdle1 = 1,
        kIdle2,
        kWalk,
        kEquip,
        kUnEquip,
        kReadyShot,
        kAimShot,
        kFireShot,
        kCock,
        kReload
    };
    //! The aim drops back to idle after this long.
    static constexpr int32_t kLongestAimMs = 7000;
    //! The recoil timer's start after a scoped shot and after any other.
    static constexpr int32_t kScopedRecoilMs = 1750, kRecoilMs = 10;
    //! Rates of the shell-insert sounds: 17050 + 0..9999 Hz.
    static constexpr int32_t kShellRateBase = 17050, kShellRateSpread = 10000;
    static constexpr char kTuningWord[] = "tiltarm";
    static constexpr int kTypedKeys = 5000;

    int32_t scopeKind = 0;
    const GunInfo* gun = nullptr;
    const AmmoInfo* ammo = nullptr;
    GrannyModel* model = nullptr;
    Vector3 modelOffset;
    Vector3 flashOffset;
    int32_t animation = kNoAnimation;
    int32_t idleTimer = 0;
    qSprite* crosshair = nullptr;
    qSprite* flash = nullptr;
    qSprite* reloading = nullptr;
    float flashSize = 3.0f;
    Sound2D* fireSound = nullptr;
    Sound2D* cockSound = nullptr;
    Sound2D* openSound = nullptr;
    Sound2D* shellInSound = nullptr;
    Sound2D* closeSound = nullptr;
    int32_t fireChannel = -1, cockChannel = -1, openChannel = -1, shellInChannel = -1, closeChannel = -1;
    uint8_t cockPending = 0, reloadPending = 0;
    int32_t shellsToInsert = 0;
    int32_t reloadStep = 0;
    //! Rounds left beyond the chambered one.
    int32_t spareRounds = 0;
    int32_t savedControlMode = 0, savedViewMode = 0;
    uint8_t savedRunning = 0;
    float savedFieldOfView = 0.0f, scopeFieldOfView = 0.0f;
    float sway[2] = {};
    int32_t swayTarget[2] = {};
    //! A bow's string is drawn: the release will shoot.
    uint8_t drawing = 0;
    uint8_t scoped = 0;
    int32_t soundAnchor = -1;
    //! Milliseconds; -1 idle.
    int32_t recoilTimer = -1;
    uint8_t aiming = 0;
    int32_t aimTime = 0;
    //! The model's vertex with the greatest z, in the model's space.
    Vector3 muzzle;
    float tuningStep = 0.5f;
    uint8_t tuningMode = 0, showFlash = 0, showSmoke = 0;
    char typedKeys[kTypedKeys] = {};

    Weapon();
    ~Weapon() override;

    const Matrix4* Update(float seconds) override;
    //! Deletes the sprites, the five sounds and the model; forgets gun and ammunition.
    void Release() override;
    //! The weapon's frame: flash, sway, crosshair, then the scope view or the model drawn
    //! close in front of the camera; a drawn bow fires here. Always true.
    bool Render(qDevice* device) override;
    //! Equips.
    bool Activate() override;
    //! Holsters.
    bool Deactivate() override;
    bool MouseDown(int32_t button, int32_t x, int32_t y) override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! False when the weapon used the key.
    bool KeyDown(int32_t key) override;
    void DrawIcon(qDevice* device, int32_t x, int32_t y) override;

    //! Loads the record's model, sounds and pictures and takes the first ammunition slot the
    //! gun accepts. Throws TeskError: a sample's own error, "No ammo for gun %s" or "Can't
    //! find ammo info for %d".
    virtual void Load(qDevice* device, const GunInfo* info);
    virtual void FireArrow();
    virtual void FireBullet();

    //! The hunter lowers the weapon: the aim ends.
    void ReturnToIdle();
    //! ESC or the right button: closes the scope, or puts the weapon away.
    void PutAway();
    void SpawnGunSmoke();
    //! One bullet per pellet along the ray, turning it after each, then the shot's counters.
    void FireProjectiles(RayHit& ray);

    //! The model folder of the record for a scope kind: its model path's folder and
    //! "Scope/" or "NoScope/".
    static std::string ModelFolder(const GunInfo& info, int32_t scopeKind);
    //! An idle, a walk or no animation is running: the weapon takes input.
    bool AtRest() const;

private:
    //! Plays the animation once (loops 1) or endless after delay seconds and makes it current.
    void Play(int32_t id, double delay, bool once);
    //! Blends from the current animation to this one, played once or endless.
    void BlendTo(int32_t id, bool once = false);
    double Duration(int32_t id) const;
    //! Open, the shell-inserts at their rates and close, queued one after another.
    void PlayReloadSounds();
    //! The scope view ends: the camera's field of view as it was outside.
    void CloseScope();
    //! The shot of a release: counters, sound, animations, rounds and the projectiles.
    void Shoot();
    //! The tuning mode's keys; false for others.
    bool TuningKey(int32_t key);
    //! Sighting keys of a sightable gun; false for others.
    bool SightKey(int32_t key);
    //! The world point of the flash offset.
    Vector3 FlashPoint() const;
    void PlaceFlash(qDevice* device, float played);
    void UpdateSway(float seconds);
    void DrawModel(qDevice* device);
    //! The bow's release after the draw has been held through ReadyShot.
    void ReleaseArrow();
    Sound2D* LoadSound(const char* path);

    int32_t frameMs = 0;
};
