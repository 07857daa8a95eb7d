#pragma once

#include "game/equipment/Vehicle.h"

#include <cstdint>

//! The hunter's boat: it floats on the water and bobs when slow, leans its hull into turns
//! and under throttle, stops in the shallows, has no collision and is not drawn with the
//! hunter, and lets the hunter off only onto land found around it.
class Boat : public Vehicle
{
public:
    Boat();
    ~Boat() override;
    //! The hull with the driver in the worn outfit, the sounds and the emitters. Throws
    //! TeskError with a sound's error text.
    void Load(qDevice* device);
    void Release() override;
    VehicleIntegrator& Motion() const override { return gBoatMotion; }

    //! The drive: one frame of input, thrust and motion on the water.
    const Matrix4* Update(float frameSeconds) override;
    //! The hull and the emitters in front of the scene, then the decay: on every call.
    bool Render(qDevice* device) override;
    //! Board: takes the parked object's place with the hunter aboard.
    bool Activate() override;
    //! Disembark at the landing point found by ESC.
    bool Deactivate() override;
    //! ESC gets off onto land behind, ahead or to a side; with none, the pause menu.
    bool KeyDown(int32_t key) override;

    //! The boat's constants into its record, resuming the saved velocity.
    void SetupMotion();
    //! The force step of this frame's throttle and steering.
    void ApplyThrust(float seconds);
    //! The end-of-frame decay.
    void DecayMotion();

    //! The bobbing's phase, shared by every boat.
    static float bobPhase;

    //! "fx/BoatWaterSpray.par" on the hull at (0, 1.0, -4); emits at speed 5 and above.
    qParticleSystem* spray = nullptr;
    //! Half the hull's box on each axis.
    Vector3 halfSize;
    //! The side the landing point lies on (BoatLandingSide).
    int32_t dismountSide = 0;
    //! The hull with the driver, child of body.
    qVisual* hull = nullptr;
    //! The arrow keys' steering step; grows while a turn key is held.
    float turnRate = 0.0f;
    //! The integrator's acceleration x and z around this frame's force step.
    float accelerationXBefore = 0.0f;
    float accelerationZBefore = 0.0f;
    float accelerationXAfter = 0.0f;
    float accelerationZAfter = 0.0f;
    //! This frame's inputs.
    uint8_t throttleUp = 0;
    uint8_t throttleDown = 0;
    uint8_t leftPressed = 0;
    uint8_t rightPressed = 0;
    //! 1 while an input leans the hull this frame.
    int32_t leanCountdown = 0;

private:
    void ReadInput(float seconds);
    void MoveOnWater(float frameSeconds);
    void LeanHull();
    void Float(float seconds);
};
