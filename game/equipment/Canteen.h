#pragma once

#include "game/equipment/Tool.h"

class Sound2D;

//! Water for the hunt: each drink gives back 5 points of life, up to the area's cap. The item
//! factory makes a new, full canteen every time it runs for the canteen's id.
class Canteen : public Tool
{
public:
    static constexpr int32_t kFullDrinks = 10;
    static constexpr float kLifePerDrink = 5.0f;

    int32_t drinks = kFullDrinks;
    //! "Sound/gulp.wav", owned.
    Sound2D* gulp = nullptr;

    Canteen();
    ~Canteen() override;
    //! The icon, a full canteen and the gulp sound. Throws TeskError.
    void Load(qDevice* device);
    void Release() override;
    //! One drink, if any is left; the canteen is active only while this runs.
    bool Activate() override;
    //! The icon with the number of drinks left over it.
    void DrawIcon(qDevice* device, int32_t x, int32_t y) override;
};
