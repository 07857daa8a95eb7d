#pragma once

#include "core/qList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class qDevice;

//! One kind of ammunition: a line of "GameData/Items/ammoinfo.txt", in the file's field order.
struct AmmoInfo
{
    static constexpr int kTextWidth = 256;

    //! Matched against the guns' ammo ids and the hunter's ammo slots.
    int32_t id = 0;
    char name[kTextWidth] = {};
    //! Radians about the horizontal axis.
    float pitchOffset = 0;
    float muzzleSpeed = 0;
    float speedAtRange = 0;
    float weight = 0;
    //! Projectiles per shot.
    int32_t pellets = 0;
    //! Health removed per unit of hit multiplier.
    int32_t damage = 0;
    //! Yards.
    int32_t referenceRange = 0;
};

//! The file the session reads once per run.
inline constexpr const char* kAmmoInfoFile = "GameData/Items/ammoinfo.txt";

//! One line's words as a record; null with the reason in why when the line is not allowed
//! (fewer than 9 fields, a name over 255 characters).
std::unique_ptr<AmmoInfo> ParseAmmoInfoLine(const std::vector<std::string>& words, std::string& why);

//! Reads the ammunition file at path into the list, in reverse file order. Lines left out
//! are logged as warnings. Throws TeskError "Can't open <path>".
void ReadAmmoInfoFile(qList<AmmoInfo>& ammo, const char* path, qDevice* log);

//! The first record in list order with the id, or null.
AmmoInfo* FindAmmoInfo(const qList<AmmoInfo>& ammo, int32_t id);
