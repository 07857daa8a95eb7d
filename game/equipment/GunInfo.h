#pragma once

#include "core/qList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class qDevice;

//! One gun or bow: a line of "GameData/Items/guninfo.txt", in the file's field order.
struct GunInfo
{
    static constexpr int kTextWidth = 256;
    //! Gun numbers index the career's per-gun arrays.
    static constexpr int32_t kGunNumbers = 17;
    //! Action types.
    static constexpr int32_t kShotgun = 0, kRifle = 1, kBow = 2;

    char name[kTextWidth] = {};
    int32_t gunNumber = 0;
    char icon[kTextWidth] = {};
    //! Only its folder is used: the hands-and-weapon files lie below it.
    char modelPath[kTextWidth] = {};
    char fireSound[kTextWidth] = {};
    int32_t actionType = 0;
    //! Rounds per load, the chambered one included.
    int32_t capacity = 0;
    int32_t reserved = 0;
    int32_t ammoIdA = 0;
    int32_t ammoIdB = 0;
    float driftDivisor = 0;
    float driftFactor = 0;
    int32_t shellsPerReload = 0;
    //! Added to the hunt's extra noise in the frame of a shot.
    int32_t shotNoise = 0;
    uint8_t sightable = 0;
};

//! The file the session reads once per run.
inline constexpr const char* kGunInfoFile = "GameData/Items/guninfo.txt";

//! One line's words as a record; null with the reason in why when the line is not allowed
//! (fewer than 15 fields, a text over 255 characters, a gun number outside 0..16).
std::unique_ptr<GunInfo> ParseGunInfoLine(const std::vector<std::string>& words, std::string& why);

//! Reads the gun file at path into the list, in reverse file order (list position 0 is the
//! last record line). Lines left out are logged as warnings. Throws TeskError "Can't open <path>".
void ReadGunInfoFile(qList<GunInfo>& guns, const char* path, qDevice* log);
