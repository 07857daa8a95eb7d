#pragma once

#include "game/equipment/Tool.h"

//! A blind set up on flat ground where the hunter stands: the animals no longer see him but
//! still hear and smell him. Used again, he gets out.
class HuntingBlind : public Tool
{
public:
    static constexpr int32_t kMessageMs = 3000;

    int32_t savedViewMode = 0;
    //! "GameData/Items/Blind/blind.tesk", owned; in the world while the hunter is in it.
    qVisual* blind = nullptr;

    HuntingBlind();
    ~HuntingBlind() override;
    //! The icon and the model. Throws TeskError.
    void Load(qDevice* device);
    void Release() override;
    //! In or out; always hands the focus back to the hunt.
    bool Activate() override;
};
