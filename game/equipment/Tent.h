#pragma once

#include "game/equipment/RestHours.h"
#include "game/equipment/ShelterTool.h"

class MessageDialog;

//! A tent pitched 30 units in front of the hunter on flat, dry ground away from roads and
//! objects. A Yes to "Rest until morning?" sleeps until 6 o'clock, one game hour per second,
//! while life comes back; any key, a right click or a click once camping wakes the hunter.
//! The three tents differ in their files, the life they give back and how far from water
//! they must stand.
class Tent : public ShelterTool
{
public:
    static constexpr float kPitchDistance = 30.0f;
    static constexpr int32_t kRefusalMs = 3000;

    //! The "Rest until morning?" box while it is open (the widget list owns it).
    MessageDialog* question = nullptr;
    int32_t savedViewMode = 0;
    int32_t savedControlMode = 0;
    RestHours rest;
    uint8_t camping = 0;
    //! Life given back per hour of rest.
    const int32_t lifePerHour;
    //! No water may stand within this distance (east, west, north, south or under it).
    const float waterProbeRadius;

    //! While camping, the sleeper's noise grows every frame.
    const Matrix4* Update(float seconds) override;
    //! While camping: the HUD message and the hour steps.
    bool Render(qDevice* device) override;
    //! Pitches the tent and asks; an unfit place gives its message and stows it at once.
    bool Activate() override;
    bool Deactivate() override;
    //! The question's answers; any other click ends the tent.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Any key ends the tent.
    bool KeyDown(int32_t key) override;

    //! The place for the tent in front of the hunter, on the ground.
    Vector3 PitchPoint() const;
    //! Why the tent may not stand at the point: a slope, an object within 10, a road or
    //! water within the probe radius.
    bool CampingSpotRefused(const Vector3& at) const;

protected:
    Tent(int32_t lifePerHour, float waterProbeRadius);
};

class Tent1 : public Tent
{
public:
    Tent1() : Tent(4, 8.0f) {}
    void Load(qDevice* device);
};

class Tent2 : public Tent
{
public:
    Tent2() : Tent(7, 10.0f) {}
    void Load(qDevice* device);
};

class Tent3 : public Tent
{
public:
    Tent3() : Tent(10, 15.0f) {}
    void Load(qDevice* device);
};
