#pragma once

#include "game/equipment/ShelterTool.h"

class qTerrainObject;

//! Climbs 20 units up a tall object the hunter stands close to and faces, turned away from
//! it with a limited field of turning; used again, climbs down.
class TreeStand : public ShelterTool
{
public:
    static constexpr float kClimb = 20.0f;
    static constexpr float kYawHalfRange = 1.4f;
    static constexpr int32_t kMessageMs = 3000;

    int32_t savedViewMode = 0;

    TreeStand();
    //! The icon and "GameData/Items/TStand/tstand.tesk". Throws TeskError.
    void Load(qDevice* device);
    //! Up or down; always hands the focus back to the hunt.
    bool Activate() override;

    //! The first placed object, from the head of the terrain's list, taller than 40 after its
    //! scale, nearer than 20 and within about 37 degrees of where the hunter faces; or null.
    static qTerrainObject* FindTree();
};
