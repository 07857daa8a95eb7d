/*
 * Turns the words of one gun line into a record, or refuses the line with a reason.
 * ReadGunInfoFile hands the parser to the shared record reader, which supplies the words. Checks
 * run before the numeric fields are filled, except the gun number's range, and a refused record is
 * freed by its unique_ptr.
 */
#include "game/equipment/GunInfo.h"

#include "game/platform/DataFileRecords.h"

namespace
{
constexpr size_t kFields = 15;

//! A path the data may name: relative to the data folder and never climbing out of it.
bool InsideData(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'))
        return false;
    size_t start = 0;
    // Compares whole components between slashes of either kind: "a/../b" is refused, "a/..b"
    // passes. A trailing slash leaves an empty last component, which passes.
    while (start <= path.size())
    {
        const size_t end = path.find_first_of("/\\", start);
        const size_t stop = end == std::string::npos ? path.size() : end;
        if (path.compare(start, stop - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
} // namespace

std::unique_ptr<GunInfo> ParseGunInfoLine(const std::vector<std::string>& words, std::string& why)
{
    // Further words beyond the fifteenth are ignored.
    if (words.size() < kFields)
    {
        why = "it has " + std::to_string(words.size()) + " fields, 15 are needed";
        return nullptr;
    }
    auto gun = std::make_unique<GunInfo>();
    if (!CopyDataText(gun->name, words[0]) || !CopyDataText(gun->icon, words[2]) ||
        !CopyDataText(gun->modelPath, words[3]) || !CopyDataText(gun->fireSound, words[4]))
    {
        why = "a text is longer than 255 characters";
        return nullptr;
    }
    for (const std::string* path : {&words[2], &words[3], &words[4]})
        if (!InsideData(*path))
        {
            why = "the path " + *path + " leaves the data folder";
            return nullptr;
        }
    gun->gunNumber = DataInt(words[1]);
    // It indexes the career's per-gun scope, sight and error arrays.
    if (gun->gunNumber < 0 || gun->gunNumber >= GunInfo::kGunNumbers)
    {
        why = "its gun number is outside 0..16";
        return nullptr;
    }
    gun->actionType = DataInt(words[5]);
    gun->capacity = DataInt(words[6]);
    gun->reserved = DataInt(words[7]);
    gun->ammoIdA = DataInt(words[8]);
    gun->ammoIdB = DataInt(words[9]);
    gun->driftDivisor = DataFloat(words[10]);
    gun->driftFactor = DataFloat(words[11]);
    gun->shellsPerReload = DataInt(words[12]);
    gun->shotNoise = DataInt(words[13]);
    // An empty word reads as the terminating null character and gives 0.
    gun->sightable = (words[14][0] == 'y' || words[14][0] == 'Y') ? 1 : 0;
    return gun;
}

void ReadGunInfoFile(qList<GunInfo>& guns, const char* path, qDevice* log)
{
    ReadDataRecords(guns, path, log, ParseGunInfoLine);
}
