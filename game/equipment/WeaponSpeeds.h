#pragma once

#include "core/Vector3.h"

#include <string>

class qDevice;

//! What a weapon model folder's "Speeds.txt" sets: the playback speed of each of the ten
//! hands-and-weapon animations, where the model sits against the hunter's weapon frame and
//! where the muzzle flash appears in the model's space.
struct WeaponSpeeds
{
    static constexpr int kAnimations = 10;

    //! By animation id - 1 (Idle_01 first, Reload_01 last).
    float animationSpeeds[kAnimations] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Vector3 modelOffset{1.0f, -2.0f, 5.0f};
    Vector3 flashOffset{-1.0f, 13.0f, 3.5f};
};

//! Applies "<folder>Speeds.txt" (read through the file layer) over the values in speeds: one
//! keyword and its value a line, keywords without regard to case. An unknown keyword is
//! logged and its line ignored; a keyword without a value is ignored; a missing file is
//! logged and changes nothing.
void ReadWeaponSpeeds(const std::string& folder, WeaponSpeeds& speeds, qDevice* log);
