#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class GrannyModel;
class Sound3D;

//! One kind of creature the hunt knows: a line of "GameData/Animals/ainfo.txt", in the
//! file's field order, and what an area loads for it.
struct SpeciesInfo
{
    static constexpr int kTextWidth = 256;

    //! Key of FindSpecies, of the area's waypoints and of the area's species set; 0..12 is
    //! the deer family.
    int32_t id = 0;
    //! 0..125: the column of the career record's per-species arrays.
    int32_t index = 0;
    char name[kTextWidth] = {};
    char modelPath[kTextWidth] = {};
    //! Trophy points = weight / divisor; 0: no points.
    int32_t pointsDivisor = 0;
    uint8_t rattles = 0;
    //! 0 game animal, 1 protected, 2 varmint.
    int32_t status = 0;
    int32_t spawnGroup = 0;
    //! Dollars; below 0: no open season.
    int32_t value = 0;
    int32_t spawnMin = 0;
    int32_t spawnMax = 0;
    int32_t weightMin = 0;
    int32_t weightMax = 0;
    int32_t health = 0;
    float walkSpeed = 0;
    float runSpeed = 0;
    int32_t alarmThreshold = 0;
    float reserved1 = 0;
    float hearing = 0;
    float smell = 0;
    float viewCone = 0;
    float smellRange = 0;
    float reserved2 = 0;
    float reserved3 = 0;
    float damageFactor = 0;
    //! Empty when the line has no 26th field.
    char callSound[kTextWidth] = {};

    // Per area: set when an area is loaded, cleared when it is unloaded.
    std::unique_ptr<GrannyModel> templateModel;
    //! One entry per animation slot plus one (slot 0 unused); empty when not loaded.
    std::vector<float> animationSpeeds;
    int32_t areaGroup = 0;
    int32_t reserved4 = 0;
    uint8_t takenInChallenge = 0;
    std::unique_ptr<Sound3D> callSoundObject;

    SpeciesInfo();
    ~SpeciesInfo();
};

//! Status codes.
constexpr int32_t kSpeciesGame = 0;
constexpr int32_t kSpeciesProtected = 1;
constexpr int32_t kSpeciesVarmint = 2;

//! Species indexes with a role of their own.
constexpr int32_t kRivalIndex = 12;
constexpr int32_t kRivalId = 12;
constexpr int32_t kFirstPersonId = 25;
constexpr int32_t kLastPersonId = 30;
//! Species ids and indexes run from 0 to kSpeciesSlots - 1.
constexpr int32_t kSpeciesSlots = 126;
