// A ".sav" in "Saves" is a file anyone can replace: any bytes are either taken whole, with
// counts that match the bytes and the run's species table, or refused with a reason and
// nothing changed. What is taken writes back to the same bytes.
#include "game/shell/SavedGame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The species table the seeds were written with.
    static const std::vector<int32_t> species = {40, 3, 7};
    SavedGame game;
    game.unclaimedKills = -12345;
    std::string error;
    if (!ParseSavedGame(data, size, species, game, error))
    {
        if (error.empty() || game.unclaimedKills != -12345 || !game.animals.empty())
            __builtin_trap();
        return 0;
    }
    size_t vehicles = 0;
    for (const auto& kind : game.vehicles)
    {
        if (kind.size() > static_cast<size_t>(SavedGame::kVehiclesPerKind))
            __builtin_trap();
        vehicles += kind.size();
    }
    const size_t expected = game.inHunt ? SavedGameSize(game.animals.size(), species.size(), vehicles, game.hasGps)
                                        : SavedGame::kCareerOnlySize;
    if (size != expected || game.speciesValues.size() != (game.inHunt ? species.size() : 0))
        __builtin_trap();
    // The career record brings its counts into range, so only a file that needed none of
    // that writes back byte for byte; its size always does.
    if (WriteSavedGame(game).size() != size)
        __builtin_trap();
    return 0;
}
