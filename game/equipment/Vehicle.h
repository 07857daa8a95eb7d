#pragma once

#include "core/Vector3.h"
#include "game/equipment/Tool.h"
#include "game/equipment/VehicleIntegrator.h"

#include <cstdint>

class Sound2D;
class qBitmap;
class qDevice;
class qFrame;
class qMesh;
class qParticleSystem;
class qTerrain;
class qTerrainObject;

//! A vehicle the hunter drives, the shape every kind shares: a parked object it takes the
//! place of, a body frame the hunter rides under, engine sounds, an exhaust, the pause menu
//! it returns to, getting off and parking again. The land vehicles and the boat build their
//! drives on it.
class Vehicle : public Tool
{
public:
    Vehicle();
    //! Release.
    ~Vehicle() override;

    bool MouseDown(int32_t button, int32_t x, int32_t y) override;
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    void Release() override;

    //! The kind's integrator record.
    virtual VehicleIntegrator& Motion() const = 0;

    //! The placed object that was clicked; hidden while mounted (not owned).
    qTerrainObject* parkedObject = nullptr;
    //! The vehicle's root frame.
    qFrame* body = nullptr;
    qParticleSystem* exhaust = nullptr;
    //! Where the hunter is put when getting off.
    Vector3 dismountPoint;
    //! The velocity a refused ESC keeps for the next mount.
    Vector3 savedVelocity;
    float savedLookPitch = 0.0f;
    float savedHeading = 0.0f;
    int32_t savedControlMode = 0;
    int32_t savedViewMode = 0;
    uint8_t leftButton = 0;
    uint8_t rightButton = 0;
    Sound2D* idleSound = nullptr;
    Sound2D* runSound = nullptr;
    Sound2D* startSound = nullptr;
    Sound2D* stopSound = nullptr;
    //! Play ids of the looping idle and run sounds, -1 when not playing.
    int32_t idlePlay = -1;
    int32_t runPlay = -1;

protected:
    // Scan codes of the drive's keys.
    static constexpr int32_t kUp = 200, kW = 17;
    static constexpr int32_t kDown = 208, kS = 31;
    static constexpr int32_t kLeft = 203, kA = 30;
    static constexpr int32_t kRight = 205, kD = 32;
    static constexpr int32_t kEscape = 27;
    //! Whether either key is held in the game's window.
    static bool Held(int32_t first, int32_t second);

    //! The first half of mounting: the hunt's projectiles go, body takes the parked object's
    //! place under the world (the hunter's place without one) and the hunter rides at the
    //! offset under it, its control and view modes and look saved. False without a hunt, a
    //! hunter or a body.
    bool Board(const Vector3& riderOffset);
    //! The engine on mounting: resumed above running speed the run sound plays at once,
    //! otherwise the start sound with the idle cued after it.
    void StartEngine();
    //! The run sound while running, the idle sound otherwise. A play that is stopped lets
    //! its id go, so the other sound starts again when the state turns back.
    void SwitchEngineSounds(bool running);
    //! The last of mounting: the cursor at the screen's centre, body's matrices, the exhaust
    //! started afresh on the part that carries it.
    void StartRide(qFrame* exhaustParent);
    //! Stops both engine plays; forgetting their ids when asked.
    void StopEngine(bool forgetPlays);
    //! A refused ESC: the velocity is kept, the message shown for 2000 ms, and the pause menu
    //! opened with this vehicle to return to.
    void OpenEscMenu(const char* message);
    //! The hunter off at dismountPoint facing the heading, back in its own modes with its
    //! HUD; the hunt's top-right picture goes.
    void PutRiderOff(float heading);
    //! The parked object takes body's pose at the height and shows; body leaves the world,
    //! the exhaust stops where it is and the stop sound plays.
    void Park(float height);

    //! The four engine sounds on the game's sound system, idle and run endless. Throws
    //! TeskError with a sound's error text.
    void LoadSounds(const char* idle, const char* run, const char* start, const char* stop);
    //! The model's parts (from beside the area's folder) under a temporary frame; null after
    //! a log line when it does not load.
    static qFrame* LoadParts(qDevice* device, const char* model);
    //! A picture for the model, or null after the line "<kind> texture missing: <path>".
    static qBitmap* LoadModelTexture(qDevice* device, const char* path, const char* kind, int32_t format = 0,
                                     int32_t flags = 0);
    //! Dresses the mesh's "huntr1mp" materials in the worn outfit's driver picture (outfits 6 to
    //! 9; any other as the first rather than in nothing); the kind names the log line.
    static void DressDriver(qDevice* device, qMesh* mesh, const char* kind);
    //! A stopped emitter from the file, or null when it does not load.
    static qParticleSystem* LoadEmitter(qDevice* device, const char* path);

    //! The body's world point of a body-space point.
    Vector3 ToWorld(const Vector3& local) const;
    //! The body's axes.
    Vector3 Side() const;
    Vector3 Up() const;
    Vector3 Forward() const;
    //! Turns every axis of the orientation about a unit axis (in the same terms as the axes)
    //! by the angle, right-handed: about +y a positive angle turns +z towards +x.
    static void RotateAxes(Matrix3& orientation, const Vector3& axis, float angle);
    //! Turns the frame about one of its own unit axes (in its own terms).
    static void TurnLocal(qFrame* frame, const Vector3& axis, float angle);
    //! Turns the frame back towards its parent's upright by the fraction of the angle
    //! between its up axis and the vertical.
    static void TurnTowardsUpright(qFrame* frame, float fraction);
    //! An emitter emits while asked to; one that starts again forgets what it held back.
    static void SetEmitting(qParticleSystem* emitter, bool emit);
    //! The ground under the hunt, or null.
    static qTerrain* Ground();
};
