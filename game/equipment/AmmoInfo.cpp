/*
 * Builds ammunition records from the words of a data line and looks them up by id.
 * ReadAmmoInfoFile hands ParseAmmoInfoLine to the shared record reader.
 */
#include "game/equipment/AmmoInfo.h"

#include "game/platform/DataFileRecords.h"

namespace
{
constexpr size_t kFields = 9;
}

std::unique_ptr<AmmoInfo> ParseAmmoInfoLine(const std::vector<std::string>& words, std::string& why)
{
    // Words past the ninth are ignored.
    if (words.size() < kFields)
    {
        why = "it has " + std::to_string(words.size()) + " fields, 9 are needed";
        return nullptr;
    }
    auto ammo = std::make_unique<AmmoInfo>();
    // Once the count is right, only the name can still reject the line.
    if (!CopyDataText(ammo->name, words[1]))
    {
        why = "a text is longer than 255 characters";
        return nullptr;
    }
    ammo->id = DataInt(words[0]);
    ammo->pitchOffset = DataFloat(words[2]);
    ammo->muzzleSpeed = DataFloat(words[3]);
    ammo->speedAtRange = DataFloat(words[4]);
    ammo->weight = DataFloat(words[5]);
    ammo->pellets = DataInt(words[6]);
    ammo->damage = DataInt(words[7]);
    ammo->referenceRange = DataInt(words[8]);
    return ammo;
}

void ReadAmmoInfoFile(qList<AmmoInfo>& ammo, const char* path, qDevice* log)
{
    ReadDataRecords(ammo, path, log, ParseAmmoInfoLine);
}

AmmoInfo* FindAmmoInfo(const qList<AmmoInfo>& ammo, int32_t id)
{
    // The list is in reverse file order, so of two lines with the same id the later one is found.
    for (qListNode<AmmoInfo>* node = ammo.head; node; node = node->next)
        if (node->item->id == id)
            return node->item;
    return nullptr;
}
