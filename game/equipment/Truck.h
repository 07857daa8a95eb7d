#pragma once

#include "game/equipment/Atv.h"

//! The hunter's pickup truck: the all-terrain vehicle's drive on the truck's own record, with
//! a model by area, brake lights, a faster road limit and the driver in the worn outfit.
class Truck : public Atv
{
public:
    //! What the career's area drives.
    struct AreaModel
    {
        const char* model;
        //! The model material that carries the lights.
        const char* lightMaterial;
        //! Its picture with the lights on.
        const char* litPicture;
    };
    static AreaModel ModelOfArea(int32_t area);

    Truck();
    ~Truck() override;
    //! The area's model with its wheels, the driver's outfit, the lights, the emitters, the
    //! shadow and the sounds. Throws TeskError with a sound's error text.
    void Load(qDevice* device);
    void Release() override;
    VehicleIntegrator& Motion() const override { return gTruckMotion; }

    char lightMaterialName[12] = {};
    //! The lights on; null when the picture did not load (owned).
    qBitmap* litTexture = nullptr;
    //! The light material's own texture (the material holds it).
    qBitmap* unlitTexture = nullptr;
    //! The light material's texture slot, switched between the two; null without the material.
    qBitmap** lightSlot = nullptr;

protected:
    Vector3 RiderOffset() const override { return {0.0f, 12.0f, -30.0f}; }
    const VehicleKindConstants& Constants() const override { return kTruckConstants; }
    float MaxSpeed(bool road) const override { return road ? 20.0f : 8.0f; }
    int32_t RunRateBase() const override { return 12050; }
    int32_t RunRateSpan() const override { return 8000; }
    int32_t ResumeRateSpan() const override { return 9000; }
    float MouseSteering() const override { return 0.0003f; }
    //! The brake lights while braking; M puts the wheels back at rest.
    void KindControls(bool braking) override;
    bool ResetsPlaysOnDismount() const override { return false; }
    bool GroundsParkedObject() const override { return true; }
    //! The worn outfit on the driver's material "huntr1mp".
    void DressRider(qDevice* device) override;

private:
    void LoadLights(qDevice* device, const AreaModel& chosen);
};
