#pragma once

#include "core/Vector3.h"
#include "game/hunt/CareerRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! One animal of a saved hunt.
struct SavedAnimal
{
    int32_t species = 0;
    Vector3 position;
    float heading = 0.0f;
    int32_t health = 0;
    int32_t weight = 0;
    int32_t state = 0;
    int32_t deathHour = 0;
};

//! One placed vehicle of a saved hunt: position and orientation matrix row by row.
struct SavedVehicle
{
    Vector3 position;
    float orientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

//! The contents of a ".sav" file: the career record, and for a game saved in a hunt the
//! state of that hunt. The file has no header of its own, so its parse checks the whole
//! layout against the run's species table before anything is used.
struct SavedGame
{
    static constexpr int kPackSlots = 12;
    static constexpr int kQuickSlots = 7;
    //! ATV, BOAT, SNOMO, TRUCK, in the file's order.
    static constexpr int kVehicleKinds = 4;
    static constexpr int kVehiclesPerKind = 5;
    static constexpr size_t kLastShotSize = 40;
    static constexpr size_t kCareerOnlySize = 1 + CareerRecord::kSize;
    //! An in-hunt file without animals, species, vehicles or GPS marker.
    static constexpr size_t kInHuntBaseSize =
        kCareerOnlySize + 20 + 4 * (kPackSlots + kQuickSlots) + 4 + 16 + 1 + 4 + kLastShotSize;
    static constexpr size_t kAnimalSize = 36;
    static constexpr size_t kSpeciesValuesSize = 8;
    static constexpr size_t kVehicleSize = 48;
    static constexpr size_t kMarkerSize = 12;

    //! 1: saved in a hunt; 0: the career alone.
    uint8_t inHunt = 1;
    CareerRecord career;
    Vector3 hunterPosition;
    float pitch = 0.0f;
    float yaw = 0.0f;
    //! Item ids, -1 for an empty slot.
    int32_t pack[kPackSlots];
    int32_t quickSlots[kQuickSlots];
    std::vector<SavedAnimal> animals;
    //! Per species of the session's list, in its order: areaGroup and the value after it.
    std::vector<std::array<int32_t, 2>> speciesValues;
    std::array<std::vector<SavedVehicle>, kVehicleKinds> vehicles;
    uint8_t hasGps = 0;
    Vector3 gpsMarker;
    int32_t unclaimedKills = 0;
    //! The session's last-shot record: four int32.
    int32_t lastShot[4] = {};

    SavedGame();
};

//! The vehicle kind words, in the file's order.
extern const char* const kSavedVehicleKinds[SavedGame::kVehicleKinds];

//! The file's size for these counts.
size_t SavedGameSize(size_t animals, size_t species, size_t vehicles, bool gps);

//! The file's bytes; a career-only game (inHunt 0) stops after the career record.
std::vector<uint8_t> WriteSavedGame(const SavedGame& game);

//! Parses the whole file against the run's species ids (in the session's list order): the
//! flags must be 0 or 1, every count must fit the bytes left, the vehicle counts 0..5, each
//! animal's species must be one of the run's, positions and angles finite, the map path a
//! relative path inside the data, and the file must end exactly where the layout does (so a
//! file from a run with another species table is refused). False, with the reason in error
//! and game unchanged, otherwise.
bool ParseSavedGame(const uint8_t* data, size_t size, const std::vector<int32_t>& speciesIds, SavedGame& game,
                    std::string& error);
