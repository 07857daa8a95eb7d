#pragma once

#include "game/equipment/LandVehicle.h"

//! The all-terrain vehicle: four wheels on a suspension, a leaning chassis with the rider in
//! the worn outfit, tire smoke on dusty ground.
class Atv : public LandVehicle
{
public:
    static constexpr int kWheels = 4;

    Atv();
    ~Atv() override;
    //! The model, its wheels and probes, the rider's textures, the emitters, the shadow and the
    //! sounds. Throws TeskError with a sound's error text.
    void Load(qDevice* device);
    void Release() override;
    VehicleIntegrator& Motion() const override { return gAtvMotion; }

    //! 1 and 2 at the rear, 3 and 4 at the front; 1 and 3 on one side. Children of body.
    qVisual* wheels[kWheels] = {};
    qParticleSystem* tireSmoke[kWheels] = {};
    float frontWheelAngle = 0.0f;
    //! Wheel 3's distance from the body's centre in the ground plane (pitch lever).
    float halfLength = 0.0f;
    float probeOffset = 0.25f;
    Vector3 wheelRest[kWheels];
    Vector3 probePoints[kWheels];
    Vector3 probeWorld[kWheels];
    float compression[kWheels] = {};
    int32_t leanCountdown = 0;
    //! |z| of wheel 3's rest position (lift lever).
    float suspensionHeight = 0.0f;

protected:
    Vector3 RiderOffset() const override { return {0.0f, 6.0f, -15.0f}; }
    const VehicleKindConstants& Constants() const override { return kAtvConstants; }
    float MaxSpeed(bool road) const override { return road ? 12.0f : 10.0f; }
    int32_t RunRateBase() const override { return 13050; }
    int32_t RunRateSpan() const override { return 8000; }
    bool GroundEffectAt(const Vector3& point) const override;
    void ApplyGroundForces(float seconds) override;
    void UpdateGroundEffect(bool ground, float speed) override;
    void AnimateRunningGear(const DriveInput& input) override;
    void DecayMotion() override;
    void RenderRunningGear(qDevice* device) override;
    void RenderGroundEffect(qDevice* device) override;
    void LeaveGroundEffect(qFrame* world) override;
    void MountGroundEffect() override;

    //! The load shared with the truck: the model's wheels with their probes and tire smoke,
    //! the dressed rider, the sounds, the shadow and the exhaust. Throws TeskError with a
    //! sound's error text.
    void LoadWheeled(qDevice* device, const char* model, const char* exhaustFile, const char* idle, const char* run,
                     const char* start, const char* stop);
    //! The worn outfit's rider body and gun bag on the chassis' materials named so.
    virtual void DressRider(qDevice* device);
    //! The wheels at their rest positions, the probes the rest positions lowered by 1.0.
    void RestWheels();

private:
    void Suspension();
    void Lean(const DriveInput& input);
};
