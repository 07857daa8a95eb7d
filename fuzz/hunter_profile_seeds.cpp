// Writes the seeds of the hunter_profile fuzz target into the folder given, through the
// game's own profile writer:
//   hunter_profile_seeds fuzz/corpus/hunter_profile
#include "game/hunt/CareerRecord.h"
#include "game/shell/HunterProfile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fs::create_directories(argv[1]);
    fs::current_path(argv[1]);

    // A hunter as the new-hunter screen makes one.
    CareerRecord fresh;
    std::strcpy(fresh.hunterName, "bob");
    fresh.difficulty = 1;
    fresh.hunterKind = 5;
    // A hunter with a career: best trophies with and without points, statistics, penalties.
    CareerRecord seasoned = fresh;
    std::strcpy(seasoned.hunterName, "Seasoned");
    seasoned.hunterKind = 1;
    seasoned.shotsFired = 8;
    seasoned.shotsHit = 3;
    seasoned.cleanKills = 2;
    seasoned.lifetimePenaltyCounts[0] = 1;
    seasoned.bestTrophyCount = 2;
    seasoned.bestTrophies[0] = {3, 900, 212, 8, 100, 150, 0, 0, 50, 412};
    seasoned.bestTrophies[1] = {40, 300, 95, -1, 0, 60, 100, 10, 50, 215};
    // A kind that names no hunter.
    CareerRecord stranger = fresh;
    std::strcpy(stranger.hunterName, "Stranger");
    stranger.hunterKind = 77;

    for (const CareerRecord* record : {&fresh, &seasoned, &stranger})
    {
        std::string error;
        if (!WriteHunterProfile(record->hunterName, *record, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        fs::rename(HunterProfilePath(record->hunterName), std::string(record->hunterName) + kProfileExtension);
    }
    fs::remove(kHuntersFolder);
    // One byte short of a whole profile.
    fs::copy_file("Seasoned.htr", "short.htr", fs::copy_options::overwrite_existing);
    fs::resize_file("short.htr", HunterProfileSize() - 1);
    return 0;
}
