#pragma once

// The species table: reading "GameData/Animals/ainfo.txt" into the hunt's list, the look-ups
// on it, and the resources each species of a loaded area gets (model, animations, animation
// speeds, call sound). The hunt session owns the list; these work on it.

#include "core/qList.h"
#include "game/hunt/SpeciesInfo.h"

#include <functional>
#include <string>
#include <vector>

struct CareerRecord;
class GrannyModel;
class qDevice;
class SoundSystem;

//! The file the session reads once per run.
inline constexpr const char* kSpeciesFile = "GameData/Animals/ainfo.txt";

//! Reads the species file at path, each accepted line inserted at the front of the list (so
//! the list runs in reverse file order). Lines the format does not allow (fewer than 25
//! fields, a text over 255 characters, an id or index outside 0..125, over 1023 characters)
//! are left out with a "Warning: " line in the log. Throws TeskError "Can't open <path>".
void ReadSpeciesFile(qList<SpeciesInfo>& species, const char* path, qDevice* log);

//! One line's words as a record; null with the reason in why when the line is not allowed.
std::unique_ptr<SpeciesInfo> ParseSpeciesLine(const std::vector<std::string>& words, std::string& why);

//! The first record in list order with the id (the file's last such line), or null.
SpeciesInfo* FindSpecies(const qList<SpeciesInfo>& species, int32_t id);

//! total: the career's kills in the season, summed over the varmint species by their id;
//! other: 0.
void CountVarmints(const qList<SpeciesInfo>& species, const CareerRecord& career, int32_t season, int32_t* total,
                   int32_t* other);

//! The animation slot a speeds-file keyword names (without regard to case), 0 for none.
int32_t SpeedSlot(const char* keyword);

//! Reads "Speeds.txt" of the model folder (ending in its separator): each line's keyword
//! names a slot of speeds, whose entry takes the line's speed, also handed to the model when
//! there is one. A missing file, an unknown keyword and a slot past the species' animations
//! are logged as warnings and change nothing.
void ReadSpeciesSpeeds(const std::string& folder, std::vector<float>& speeds, GrannyModel* model, qDevice* log);

//! The model file and animation files (slot 1 first) the area step loads for a species:
//! the rival's by level (empty when the level is outside 1..7), the people's two, or the
//! 32 of the animal table.
struct SpeciesFiles
{
    std::string model;
    std::vector<std::string> animations;
};
SpeciesFiles SpeciesModelFiles(const SpeciesInfo& info, int32_t rivalLevel);

//! What the area step needs from the area and the game.
struct AreaSpeciesContext
{
    qDevice* device = nullptr;
    SoundSystem* soundSystem = nullptr;
    const CareerRecord* career = nullptr;
    //! Species ids of the area's waypoints; ids outside 0..125 are not species.
    std::vector<int32_t> waypointIds;
    //! The protected species setting: species without an open season load too.
    bool protectedSpecies = false;
    //! Called after each record with the loading screen's percentage (90 to 100).
    std::function<void(int)> progress;
};

//! The area's species set: a byte per species id 0..125.
std::vector<uint8_t> AreaSpeciesSet(const AreaSpeciesContext& context);

//! Loads the resources of every species of the area (model at scale 0.1, its animations,
//! their speeds, the call sound); the others get none. Throws TeskError when a model,
//! animation or call sound does not load.
void LoadAreaSpecies(qList<SpeciesInfo>& species, const AreaSpeciesContext& context);

//! Lets go of every species' model, speeds and call sound.
void UnloadAreaSpecies(qList<SpeciesInfo>& species);

//! Deletes every record and empties the list.
void DeleteSpecies(qList<SpeciesInfo>& species);
