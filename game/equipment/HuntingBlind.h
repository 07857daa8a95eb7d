#pragma once

#include "game/equipment/ShelterTool.h"

//! A blind set up on flat ground where the hunter stands: the animals no longer see him but
//! still hear and smell him. Used again, he gets out.
class HuntingBlind : public ShelterTool
{
public:
    static constexpr int32_t kMessageMs = 3000;

    int32_t savedViewMode = 0;

    HuntingBlind();
    //! The icon and "GameData/Items/Blind/blind.tesk". Throws TeskError.
    void Load(qDevice* device);
    //! In or out; always hands the focus back to the hunt.
    bool Activate() override;
};
