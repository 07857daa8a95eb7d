/*
 * Turns species lines into records and gives the species of an area their models, animations,
 * speeds and call sounds. ReadSpeciesFile passes each line through ParseSpeciesLine, whose range
 * checks the later array look-ups rely on. For an area, LoadAreaSpecies takes the set from
 * AreaSpeciesSet, the paths from SpeciesModelFiles and the speeds through SpeedSlot. Animation
 * slots tie these together: the order of the file lists, the keyword table and the speeds vector
 * must agree.
 */
#include "game/hunt/SpeciesTable.h"

#include "core/TeskError.h"
#include "driver/qDevice.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/SpeedFile.h"
#include "game/platform/DataFileLines.h"
#include "game/platform/DataFileRecords.h"
#include "game/platform/GrannyModel.h"
#include "sound/Sound3D.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr int kRequiredFields = 25;
constexpr int kAllFields = 26;
constexpr int kAnimalAnimations = 32;
constexpr const char* kRivalAnimationFolder = "GameData/Animals/Rival/RivalAnims/";
constexpr const char* kDeerAnimationFolder = "GameData/Animals/DeerAnims/";
//! Ids below this share the deer family's animation folder.
constexpr int32_t kDeerFamilyEnd = 13;

// Indexed by rival level minus 1, so the order is the level order.
constexpr const char* kRivalModels[] = {
    "GameData/Animals/Rival/Orrin Dalby/OrrinDalby.grn",     "GameData/Animals/Rival/Wade Pellam/WadePellam.grn",
    "GameData/Animals/Rival/Cole Varnum/ColeVarnum.grn",     "GameData/Animals/Rival/Hale Brisco/HaleBrisco.grn",
    "GameData/Animals/Rival/Ned Colvane/NedColvane.grn",     "GameData/Animals/Rival/Roy Tessing/RoyTessing.grn",
    "GameData/Animals/Rival/Amos Tobrecht/AmosTobrecht.grn",
};
// The order sets slots 1 to 5 and has to match RivalHunter's animation numbers and the Rival
// keywords below.
constexpr const char* kRivalAnimations[] = {"Walk", "Run", "Shoot", "Idle01", "Idle02"};

//! The animal animations by slot (1..32): the file of most species, of the deer family and
//! of the varmints.
struct AnimalAnimation
{
    const char* usual;
    const char* deer;
    const char* varmint;
};
// Row n, counted from 0, is slot n + 1 and must agree with kSpeedKeywords: "Pain_Head_01" is row
// 19, and PainHead1 names slot 20. Deer and varmints repeat files where they have no animation of
// their own, so the slot numbers mean the same for all three.
constexpr AnimalAnimation kAnimalTable[kAnimalAnimations] = {
    {"AlertIdle_01", "AlertIdle_01", "AlertIdle_01"},
    {"AlertIdle_02", "AlertIdle_02", "AlertIdle_01"},
    {"Die_01", "Die_01", "Die_01"},
    {"Die_02", "Die_02", "Die_01"},
    {"Die_03", "Die_03", "Die_01"},
    {"Die_04", "Die_04", "Die_01"},
    {"EatIdle_01", "EatIdle_01", "Idle_01"},
    {"Idle_01", "Idle_01", "Idle_01"},
    {"Idle_02", "Idle_02", "Idle_02"},
    {"IdleLayDown_01", "IdleLayDown_01", "Idle_01"},
    {"IdleSleep_01", "IdleSleep_01", "Idle_01"},
    {"IdleGetUp_01", "IdleGetUp_01", "Idle_01"},
    {"PainIdle_01", "PainIdle_01", "PainIdle_01"},
    {"PainRun_01", "PainRun_01", "PainRun_01"},
    {"Run_01", "Run_01", "Run_01"},
    {"RunDie_01", "RunDie_01", "RunDie_01"},
    {"RunDie_02", "RunDie_02", "RunDie_01"},
    {"Walk_01", "Walk_01", "Walk_01"},
    {"Walk_02", "Walk_02", "Walk_01"},
    {"Pain_Head_01", "PainIdle_01", "PainIdle_01"},
    {"Pain_Body_01", "PainRun_01", "PainRun_01"},
    {"Pain_RLeg_01", "PainIdle_01", "PainIdle_01"},
    {"Pain_LLeg_01", "PainRun_01", "PainRun_01"},
    {"Pain_RBackLeg_01", "PainIdle_01", "PainIdle_01"},
    {"Pain_LBackLeg_01", "PainRun_01", "PainRun_01"},
    {"Death-Head_01", "Die_01", "Die_01"},
    {"Death-Head_02", "Die_02", "Die_01"},
    {"Death-Heart_01", "Die_03", "Die_01"},
    {"Death-Heart_02", "Die_04", "Die_01"},
    {"Death-Heart_03", "Die_01", "Die_01"},
    {"Death-Heart_04", "RunDie_01", "RunDie_01"},
    {"Death-Neck_01", "RunDie_02", "RunDie_01"},
};

// Several keywords may share a slot, as RivalWalk1, HelperIdle1 and AlertIdle1 share slot 1,
// because each kind of species numbers its animations from 1.
struct SpeedKeyword
{
    const char* keyword;
    int32_t slot;
};
constexpr SpeedKeyword kSpeedKeywords[] = {
    {"RivalWalk1", 1},     {"RivalRun1", 2},      {"RivalFire", 3},   {"RivalIdle1", 4},      {"RivalIdle2", 5},
    {"HelperIdle1", 1},    {"HelperTalk1", 2},    {"AlertIdle1", 1},  {"AlertIdle2", 2},      {"Die1", 3},
    {"Die2", 4},           {"Die3", 5},           {"Die4", 6},        {"EatIdle1", 7},        {"Idle1", 8},
    {"Idle2", 9},          {"IdleLayDown1", 10},  {"IdleSleep1", 11}, {"IdleGetUp1", 12},     {"PainIdle", 13},
    {"PainRun", 14},       {"Run1", 15},          {"RunDie1", 16},    {"RunDie2", 17},        {"Walk1", 18},
    {"Walk2", 19},         {"PainHead1", 20},     {"PainBody1", 21},  {"PainRFrontLeg1", 22}, {"PainLFrontLeg1", 23},
    {"PainRBackLeg1", 24}, {"PainLBackLeg1", 25}, {"DieHead1", 26},   {"DieHead2", 27},       {"DieHeart1", 28},
    {"DieHeart2", 29},     {"DieHeart3", 30},     {"DieHeart4", 31},  {"DieNeck1", 32},
};

//! The folder part of a path, with its closing separator; empty when there is none.
std::string FolderOf(const std::string& path)
{
    // Takes the last separator of either kind and keeps it, so a file name can be appended
    // directly.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// A record is returned only when every check has passed; on any failure the partly filled one is
// freed and why holds the reason.
std::unique_ptr<SpeciesInfo> ParseSpeciesLine(const std::vector<std::string>& words, std::string& why)
{
    // Must come first: the code below reads words up to index 24 without further checks. Only the
    // call sound, word 25, may be absent.
    if (words.size() < kRequiredFields)
    {
        why = "it has " + std::to_string(words.size()) + " fields, 25 are needed";
        return nullptr;
    }
    auto info = std::make_unique<SpeciesInfo>();
    if (!CopyDataText(info->name, words[2]) || !CopyDataText(info->modelPath, words[3]) ||
        (words.size() >= kAllFields && !CopyDataText(info->callSound, words[25])))
    {
        why = "a text is longer than 255 characters";
        return nullptr;
    }
    // LoadAreaSpecies later indexes the species set and the career's missionGame by this id
    // unchecked, so the range test below must stay.
    info->id = DataInt(words[0]);
    info->index = DataInt(words[1]);
    // Both index per-species arrays (the area's species set, the career's columns).
    if (info->id < 0 || info->id >= kSpeciesSlots || info->index < 0 || info->index >= kSpeciesSlots)
    {
        why = "its id or index is outside 0..125";
        return nullptr;
    }
    info->pointsDivisor = DataInt(words[4]);
    // Only the first letter counts, so "y" and "Yes" both set it; anything else gives 0.
    info->rattles = (words[5][0] == 'y' || words[5][0] == 'Y') ? 1 : 0;
    info->status = DataInt(words[6]);
    info->spawnGroup = DataInt(words[7]);
    info->value = DataInt(words[8]);
    info->spawnMin = DataInt(words[9]);
    info->spawnMax = DataInt(words[10]);
    info->weightMin = DataInt(words[11]);
    info->weightMax = DataInt(words[12]);
    info->health = DataInt(words[13]);
    info->walkSpeed = DataFloat(words[14]);
    info->runSpeed = DataFloat(words[15]);
    info->alarmThreshold = DataInt(words[16]);
    info->reserved1 = DataFloat(words[17]);
    info->hearing = DataFloat(words[18]);
    info->smell = DataFloat(words[19]);
    info->viewCone = DataFloat(words[20]);
    info->smellRange = DataFloat(words[21]);
    info->reserved2 = DataFloat(words[22]);
    info->reserved3 = DataFloat(words[23]);
    info->damageFactor = DataFloat(words[24]);
    return info;
}

void ReadSpeciesFile(qList<SpeciesInfo>& species, const char* path, qDevice* log)
{
    ReadDataRecords(species, path, log, ParseSpeciesLine);
}

// The list keeps ownership, so the pointer is good only until DeleteSpecies.
SpeciesInfo* FindSpecies(const qList<SpeciesInfo>& species, int32_t id)
{
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
        if (node->item->id == id)
            return node->item;
    return nullptr;
}

void CountVarmints(const qList<SpeciesInfo>& species, const CareerRecord& career, int32_t season, int32_t* total,
                   int32_t* other)
{
    *total = 0;
    *other = 0;
    // Both results are already 0 here, so a season outside the table yields zeros rather than a
    // read past the array.
    if (season < 0 || season >= CareerRecord::kSeasons)
        return;
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
        if (node->item->status == kSpeciesVarmint && node->item->id >= 0 && node->item->id < CareerRecord::kSpecies)
            *total += career.kills[season][node->item->id];
}

// speeds must already have its final size, one entry per slot plus one: ReadSpeedFile sees it as a
// span and cannot grow it.
void ReadSpeciesSpeeds(const std::string& folder, std::vector<float>& speeds, GrannyModel* model, qDevice* log)
{
    ReadSpeedFile(folder + "Speeds.txt", SpeedSlot, speeds, model, log);
}

int32_t SpeedSlot(const char* keyword)
{
    // Slot 0 is used by no entry, which leaves 0 free to mean an unknown keyword.
    for (const SpeedKeyword& entry : kSpeedKeywords)
        if (strcasecmp(entry.keyword, keyword) == 0)
            return entry.slot;
    return 0;
}

// An empty model path tells the caller to load nothing. The rival is tested first because his
// files come from the level, not from the record's modelPath.
SpeciesFiles SpeciesModelFiles(const SpeciesInfo& info, int32_t rivalLevel)
{
    SpeciesFiles files;
    if (info.index == kRivalIndex)
    {
        if (rivalLevel < 1 || rivalLevel > 7)
            return files;
        files.model = kRivalModels[rivalLevel - 1];
        // Levels 5 and 7 carry the bow: level 5 walks with "Bow_Walk.grn", level 6 with
        // "Gun_Walk.grn".
        const bool bow = rivalLevel == 5 || rivalLevel == 7;
        for (const char* animation : kRivalAnimations)
            files.animations.push_back(std::string(kRivalAnimationFolder) + (bow ? "Bow_" : "Gun_") + animation +
                                       ".grn");
        return files;
    }
    files.model = info.modelPath;
    const std::string folder = FolderOf(files.model);
    if (info.status == kSpeciesProtected)
    {
        // These fill slots 1 and 2, matching the keywords HelperIdle1 and HelperTalk1.
        files.animations = {folder + "Anims/Idle01.grn", folder + "Anims/Talking01.grn"};
        return files;
    }
    // The folder depends on the id alone, while the file name below looks at the varmint status
    // first and at the id second.
    const std::string animations = info.id < kDeerFamilyEnd ? std::string(kDeerAnimationFolder) : folder + "Anims/";
    for (const AnimalAnimation& row : kAnimalTable)
    {
        const char* name = info.status == kSpeciesVarmint ? row.varmint
                           : info.id < kDeerFamilyEnd     ? row.deer
                                                          : row.usual;
        files.animations.push_back(animations + name + ".grn");
    }
    return files;
}

// Being in the set is not enough to be loaded: LoadAreaSpecies also looks at value, status and the
// protected species setting.
std::vector<uint8_t> AreaSpeciesSet(const AreaSpeciesContext& context)
{
    std::vector<uint8_t> set(kSpeciesSlots, 0);
    // Waypoint ids come from the area file: ids past the table name no species.
    for (int32_t id : context.waypointIds)
        if (id >= 0 && id < kSpeciesSlots)
            set[id] = 1;
    // The rival and the people with ids 25 to 30 are added without needing a waypoint of their
    // own.
    if (context.career->rivalLevel > 0)
        set[kRivalId] = 1;
    for (int32_t id = kFirstPersonId; id <= kLastPersonId; ++id)
        set[id] = 1;
    return set;
}

void LoadAreaSpecies(qList<SpeciesInfo>& species, const AreaSpeciesContext& context)
{
    const std::vector<uint8_t> set = AreaSpeciesSet(context);
    const CareerRecord& career = *context.career;
    int done = 0;
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
    {
        SpeciesInfo& info = *node->item;
        // Old resources go before the choice is made, so a species this area does not want ends up
        // with none, and a wanted one never holds two sets at once.
        info.templateModel.reset();
        std::vector<float>().swap(info.animationSpeeds);
        info.callSoundObject.reset();
        // A value of 0 still counts as an open season. A game animal with value -1 loads only when
        // the protected species setting is on.
        const bool wanted =
            set[info.id] && (info.value >= 0 || info.status == kSpeciesProtected || context.protectedSpecies);
        const SpeciesFiles files = wanted ? SpeciesModelFiles(info, career.rivalLevel) : SpeciesFiles();
        if (!files.model.empty())
        {
            // Model, speeds and call sound are built in locals and moved into the record at the
            // end, so an exception leaves this record without resources instead of half loaded.
            // Species handled earlier keep theirs.
            auto model = std::make_unique<GrannyModel>();
            model->LoadModel(context.device, files.model.c_str(), nullptr);
            model->scale = Vector3(0.1f, 0.1f, 0.1f);
            // Opened in slot order, because ReadSpeedFile passes the slot number to the model as
            // the animation id.
            for (const std::string& animation : files.animations)
                model->OpenAnimation(animation.c_str());
            // Slot 0 is unused, so 32 animations need 33 entries. Slots that Speeds.txt does not
            // mention keep speed 1.
            std::vector<float> speeds(files.animations.size() + 1, 1.0f);
            ReadSpeciesSpeeds(FolderOf(files.model), speeds, model.get(), context.device);
            // A positive missionGame entry of the career overrides the group from the species
            // file.
            info.areaGroup = career.missionGame[info.id] > 0 ? career.missionGame[info.id] : info.spawnGroup;
            info.reserved4 = 0;
            std::unique_ptr<Sound3D> call;
            if (info.callSound[0])
            {
                call = std::make_unique<Sound3D>();
                // A nonzero result is a failure; the message is the sound's own error text or,
                // when it has none, the file name.
                if (call->Create(context.soundSystem, info.callSound) != 0)
                    throw TeskError("%s", call->lastError ? call->lastError : info.callSound);
                call->SetDistances(1000.0f, 10.0f, kStoredValueOnly);
            }
            info.templateModel = std::move(model);
            info.animationSpeeds = std::move(speeds);
            info.callSoundObject = std::move(call);
        }
        // Skipped species count too, so the last record reports 100. With 50 records the 25th
        // gives 90 + 250 / 50 = 95.
        ++done;
        if (context.progress)
            context.progress(90 + 10 * done / species.count);
    }
}

void UnloadAreaSpecies(qList<SpeciesInfo>& species)
{
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
    {
        node->item->callSoundObject.reset();
        node->item->templateModel.reset();
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<float>().swap(node->item->animationSpeeds);
    }
}

void DeleteSpecies(qList<SpeciesInfo>& species)
{
    DeleteDataRecords(species);
}
