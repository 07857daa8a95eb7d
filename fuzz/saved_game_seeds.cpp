// Writes the seeds of the saved_game fuzz target into the folder given, through the game's
// own saved-game writer:
//   saved_game_seeds fuzz/corpus/saved_game
#include "game/shell/SavedGame.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
void Put(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fs::create_directories(argv[1]);
    const fs::path folder = argv[1];

    SavedGame careerOnly;
    careerOnly.inHunt = 0;
    std::strcpy(careerOnly.career.hunterName, "bob");
    Put(folder / "career.sav", WriteSavedGame(careerOnly));

    // A hunt with animals, the three species of the target's table, vehicles and the GPS.
    SavedGame hunt;
    std::strcpy(hunt.career.mapPath, "Maps/area1-app.mpb");
    hunt.career.clock = 6 * 3600000;
    hunt.hunterPosition = Vector3(100.0f, 12.0f, 240.0f);
    hunt.pack[0] = 27;
    hunt.quickSlots[1] = 3;
    hunt.animals = {{3, Vector3(1, 2, 3), 1.5f, 80, 212, 6, -1}, {7, Vector3(-4, 5, 6), 0.0f, 0, 150, 0, 9}};
    hunt.speciesValues = {{{1, 0}}, {{2, 0}}, {{3, 0}}};
    hunt.vehicles[0].resize(2);
    hunt.vehicles[3].resize(1);
    hunt.hasGps = 1;
    hunt.gpsMarker = Vector3(50.0f, 0.0f, 60.0f);
    hunt.unclaimedKills = 1;
    hunt.lastShot[1] = 300;
    Put(folder / "hunt.sav", WriteSavedGame(hunt));

    // The same hunt without the GPS, animals or vehicles.
    SavedGame bare = hunt;
    bare.hasGps = 0;
    bare.animals.clear();
    for (auto& kind : bare.vehicles)
        kind.clear();
    Put(folder / "bare.sav", WriteSavedGame(bare));

    // One byte short.
    std::vector<uint8_t> shortFile = WriteSavedGame(hunt);
    shortFile.pop_back();
    Put(folder / "short.sav", shortFile);
    return 0;
}
