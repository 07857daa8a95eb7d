#pragma once

#include "game/equipment/LandVehicle.h"

//! The snowmobile of the snow areas: two skis, four fixed contact points, snow dust, slower on
//! roads than off them.
class Snowmobile : public LandVehicle
{
public:
    Snowmobile();
    ~Snowmobile() override;
    //! The model's skis and chassis, the contact points, the emitters, the shadow and the
    //! sounds. Throws TeskError with a sound's error text.
    void Load(qDevice* device);
    void Release() override;
    VehicleIntegrator& Motion() const override { return gSnowmobileMotion; }

    //! Ski 1 is steered, ski 2 copies it. Children of body.
    qVisual* skis[2] = {};
    //! Body-space A, B (2 behind ski 1, at ski 2's and ski 1's side), C (ski 1), D (ski 2).
    Vector3 contactPoints[4];
    Vector3 contactWorld[4];
    Vector3 skiRest[2];
    Vector3 skiForward;
    float skiAngle = 0.0f;
    //! The pitch pass's levers: contact C's distance in the ground plane and its |z|.
    float pitchLever = 0.0f;
    float liftLever = 0.0f;
    qParticleSystem* snowDust = nullptr;

protected:
    Vector3 RiderOffset() const override { return {0.0f, 7.0f, -20.0f}; }
    const VehicleKindConstants& Constants() const override { return kSnowmobileConstants; }
    float MaxSpeed(bool road) const override { return road ? 4.0f : 8.0f; }
    int32_t RunRateBase() const override { return 12050; }
    int32_t RunRateSpan() const override { return 9000; }
    float StepSeconds(float frameSeconds) const override { return SnowmobileStepSeconds(frameSeconds); }
    bool GroundEffectAt(const Vector3& point) const override;
    void ApplyGroundForces(float seconds) override;
    void UpdateGroundEffect(bool ground, float speed) override;
    void AnimateRunningGear(const DriveInput& input) override;
    void DecayMotion() override;
    void RenderRunningGear(qDevice* device) override;
    void RenderGroundEffect(qDevice* device) override;
    void LeaveGroundEffect(qFrame* world) override;
    void MountGroundEffect() override;
    bool ResetsPlaysOnDismount() const override { return false; }
    bool GroundsParkedObject() const override { return true; }

private:
    void PitchPass();
};
