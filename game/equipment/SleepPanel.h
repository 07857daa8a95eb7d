#pragma once

#include "game/equipment/RestHours.h"
#include "game/equipment/Tool.h"

//! Sleep until morning without a tent (a night's lodging bought in conversation): a grey veil
//! over the screen that lightens towards 6 o'clock, one game hour per second, 15 life back
//! per hour. Any key or click wakes the hunter.
class SleepPanel : public Tool
{
public:
    static constexpr int32_t kLifePerHour = 15;

    //! Owned while sleeping.
    qSprite* veil = nullptr;
    int32_t savedViewMode = 0;
    int32_t savedControlMode = 0;
    RestHours rest;
    uint8_t sleeping = 0;

    SleepPanel();
    ~SleepPanel() override;
    //! The sleeper's noise grows every frame.
    const Matrix4* Update(float seconds) override;
    //! The HUD message, the hour steps and the veil.
    bool Render(qDevice* device) override;
    //! Falls asleep; refused up a stand, in a blind, on a range and while asleep.
    bool Activate() override;
    bool Deactivate() override;
    //! Any click wakes the hunter.
    bool MouseUp(int32_t button, int32_t x, int32_t y) override;
    //! Any key wakes the hunter.
    bool KeyDown(int32_t key) override;
};
