#pragma once

#include "qFrame/qFrame.h"

#include <cstdint>

class qDevice;

//! A small harmless scenery animal near the hunter. The hunt owns it through its ambient
//! list, updates it through the world and draws it; the spawner removes it when far away.
class AmbientAnimal : public qFrame
{
public:
    AmbientAnimal() = default;
    ~AmbientAnimal() override = default;

    //! Draws the animal and keeps in drawn whether it was drawn; without a model nothing is.
    virtual bool Render(qDevice* device);

    //! Wanders and flees; cleared for a kind that only stands and animates.
    uint8_t reacts = 1;
    //! The spawner may remove it when far away; a projectile stuck in it clears it.
    uint8_t removable = 1;
    //! It was drawn in the last frame.
    uint8_t drawn = 0;
};
