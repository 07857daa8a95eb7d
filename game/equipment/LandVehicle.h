#pragma once

#include "game/equipment/Vehicle.h"

#include <cstdint>
#include <functional>

class BlobShadow;

//! What a land vehicle asks about the ground under a point. The hunt's ground types answer
//! by default; tests may put in their own.
struct GroundTypes
{
    std::function<bool(const Vector3&)> road;
    std::function<bool(const Vector3&)> dusty;
    std::function<bool(const Vector3&)> snow;
};

//! A vehicle driven over land, the shape the all-terrain vehicle, the snowmobile and the truck
//! share: mounting from a parked object, the per-frame drive that turns the keys and the mouse
//! into its kind's integrator input and moves the body over the terrain through the collision
//! module, the engine sounds, getting off and drawing. Each kind supplies its record, speeds,
//! contact points, ground effect and the animation of its running gear.
class LandVehicle : public Vehicle
{
public:
    //! The ground queries every land vehicle uses.
    static GroundTypes groundTypes;

    LandVehicle();
    //! Release.
    ~LandVehicle() override;

    //! The drive: one frame of input, forces and motion.
    const Matrix4* Update(float frameSeconds) override;
    //! The model and the decay once per drive update (the first of the frame's two calls);
    //! the emitters on every call. Always true.
    bool Render(qDevice* device) override;
    //! Mount: takes the parked object's place with the hunter aboard.
    bool Activate() override;
    //! Get off at the dismount point; the parked object takes the vehicle's pose.
    bool Deactivate() override;
    //! ESC gets off, or at speed opens the pause menu with this vehicle to return to.
    bool KeyDown(int32_t key) override;
    void Release() override;

    //! The non-running-gear part of the model with the rider, child of body.
    qVisual* chassis = nullptr;
    //! The collision ellipsoid: half the chassis' box on each axis.
    Vector3 collisionRadii;
    //! Drawn since the last drive update.
    uint8_t drawn = 0;
    BlobShadow* shadow = nullptr;

protected:
    //! This frame's inputs and the acceleration before the force step, for the lean.
    struct DriveInput
    {
        bool forward = false, reverse = false, left = false, right = false;
        Vector3 accelerationBefore;
        float seconds = 0.0f;
    };

    // What each kind supplies.
    //! The hunter's place under the body.
    virtual Vector3 RiderOffset() const = 0;
    virtual const VehicleKindConstants& Constants() const = 0;
    virtual float MaxSpeed(bool road) const = 0;
    //! Base and span of the engine's playback rate.
    virtual int32_t RunRateBase() const = 0;
    virtual int32_t RunRateSpan() const = 0;
    //! The span of the rate a ride resumed at speed starts with.
    virtual int32_t ResumeRateSpan() const { return RunRateSpan(); }
    //! Steering per pixel of the cursor's distance from the screen's centre.
    virtual float MouseSteering() const { return 0.0007f; }
    //! The kind's own keys, read after the steering keys; braking while END or X is held.
    virtual void KindControls(bool /*braking*/) {}
    //! The step the force step integrates for a frame.
    virtual float StepSeconds(float frameSeconds) const { return ForceStepSeconds(frameSeconds); }
    //! The dust test at the body's position (dusty or snow ground).
    virtual bool GroundEffectAt(const Vector3& point) const = 0;
    //! The kind's force step over its contact points.
    virtual void ApplyGroundForces(float seconds) = 0;
    //! Starts or stops the ground effect's emitters.
    virtual void UpdateGroundEffect(bool ground, float speed) = 0;
    //! Wheels or skis, the suspension or pitch pass, the lean and the running gear's relaxation.
    virtual void AnimateRunningGear(const DriveInput& input) = 0;
    //! The kind's end-of-frame decay.
    virtual void DecayMotion() = 0;
    //! Draws the running gear (the model pass) and the ground effect's emitters (every call).
    virtual void RenderRunningGear(qDevice* device) = 0;
    virtual void RenderGroundEffect(qDevice* device) = 0;
    //! The ground effect's emitters stopped and left in the world.
    virtual void LeaveGroundEffect(qFrame* world) = 0;
    //! The ground effect's emitters back on the running gear.
    virtual void MountGroundEffect() {}
    //! The kinds that reset their play ids when the rider gets off.
    virtual bool ResetsPlaysOnDismount() const { return true; }
    //! The kinds that stand the parked object on the ground when the rider gets off.
    virtual bool GroundsParkedObject() const { return false; }

    // Shared by the kinds' loaders.
    //! Clears the saved velocity and the record's displacement, velocity and acceleration,
    //! makes body and the chassis, and loads the model (from beside the area's folder): each
    //! part named with "wheel" and ending in 1..gearCount goes, scaled to a tenth with its
    //! position, to takeGear with its slot (false when the slot is taken: the part is
    //! dropped); each other part that isChassis accepts gives its mesh to the chassis (the last
    //! one wins); the rest are dropped. A model that does not load is a log line: the vehicle
    //! has no parts then.
    void LoadModelParts(qDevice* device, const char* model, int32_t gearCount,
                        const std::function<bool(int32_t slot, qVisual* part)>& takeGear,
                        const std::function<bool(const char* name)>& isChassis);
    //! The chassis under body, the four sounds (throws TeskError with a sound's error text),
    //! the shadow, and the chassis' scale with the shadow's size and the collision radii.
    void FinishLoad(qDevice* device, const char* idle, const char* run, const char* start, const char* stop);
    //! The kind's force step over three body-space contact points (A, B, C).
    void ApplyContactForces(const Vector3* contacts, float seconds);
    //! The pitch pass's result: turns the body about its side axis and lifts it.
    void PitchBody(float pitch, float lift);
    //! Ground height minus the body-space point's world height; blocked above 0.1.
    float GroundGap(const Vector3& local, Vector3* world) const;

    //! Height of the body above the ground.
    float rideHeight = 0.2f;

private:
    //! Mesh scaled by 0.1, then the shadow and collision radii from its box.
    void TakeChassisBox();
    void ReadInput(DriveInput& input);
    void UpdateSounds(float speed);
    void MoveBody(float frameSeconds);
    void AlignWithGround();
};
