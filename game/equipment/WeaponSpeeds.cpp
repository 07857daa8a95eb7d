/*
 * Lays a model folder's text file over speeds and offsets the caller already holds. FieldOf maps a
 * line's first word to a pointer into that struct, and the reader stores the second word through
 * it. Fields without a line keep their values, and of two lines with one keyword the later wins.
 */
#include "game/equipment/WeaponSpeeds.h"

#include "driver/qDevice.h"
#include "game/platform/DataFileLines.h"

#include <strings.h>
#include <vector>

namespace
{
// Must stay in the order of animationSpeeds: "Walk1" at index 2 sets animationSpeeds[2], the speed
// of animation id 3.
constexpr const char* kAnimationKeywords[WeaponSpeeds::kAnimations] = {
    "Idle1", "Idle2", "Walk1", "Equip1", "UnEquip1", "ReadyShot1", "AimShot1", "FireShot1", "Cock1", "Reload1"};

//! The field the keyword sets, or null for a keyword the file may not hold.
float* FieldOf(WeaponSpeeds& speeds, const char* keyword)
{
    for (int i = 0; i < WeaponSpeeds::kAnimations; ++i)
        if (strcasecmp(keyword, kAnimationKeywords[i]) == 0)
            return &speeds.animationSpeeds[i];
    const struct
    {
        const char* keyword;
        float* field;
    } offsets[] = {{"X", &speeds.modelOffset.x},      {"Y", &speeds.modelOffset.y},
                   {"Z", &speeds.modelOffset.z},      {"FlashX", &speeds.flashOffset.x},
                   {"FlashY", &speeds.flashOffset.y}, {"FlashZ", &speeds.flashOffset.z}};
    for (const auto& offset : offsets)
        if (strcasecmp(keyword, offset.keyword) == 0)
            return offset.field;
    return nullptr;
}
} // namespace

void ReadWeaponSpeeds(const std::string& folder, WeaponSpeeds& speeds, qDevice* log)
{
    // Joined as it stands, so the folder must end with its separator.
    const std::string path = folder + "Speeds.txt";
    DataFileLines lines(path.c_str(), " ,\t\n\r");
    if (!lines.IsOpen())
    {
        log->DebugLog("Warning: No weapon animation speed definition file %s", path.c_str());
        return;
    }
    std::vector<std::string> words;
    while (lines.Next(words))
    {
        // Guards both indexes used below.
        if (words.size() < 2)
            continue;
        float* field = FieldOf(speeds, words[0].c_str());
        if (!field)
        {
            log->DebugLog("Warning: Unrecognized speed %s in %s", words[0].c_str(), path.c_str());
            continue;
        }
        *field = DataFloat(words[1]);
    }
}
