/*
 * Turns a SavedGame into bytes and back. The in-hunt flag and the career record come first, and
 * the hunt's fields follow only when the flag is set. WriteSavedGame and ReadHunt must go through
 * the fields in the same order, because nothing in the data marks where one begins. The helpers
 * for reading throw TeskError on a bad value, and ParseSavedGame turns that into a message and
 * leaves the caller's game as it was.
 */
#include "game/shell/SavedGame.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/TeskError.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Indexed like SavedGame::vehicles, so this order goes with the order of the counts in the file.
const char* const kSavedVehicleKinds[SavedGame::kVehicleKinds] = {"ATV", "BOAT", "SNOMO", "TRUCK"};

// These stop the build when a change to the layout constants moves a file size. The two differ by
// 161 bytes, the fixed part of a hunt.
static_assert(SavedGame::kCareerOnlySize == 29761);
static_assert(SavedGame::kInHuntBaseSize == 29922);

SavedGame::SavedGame()
{
    // Slots are written as they stand, so those never filled are stored as -1.
    std::fill(std::begin(pack), std::end(pack), -1);
    std::fill(std::begin(quickSlots), std::end(quickSlots), -1);
}

// The size of an in-hunt save. The GPS flag is written in either case, so only the marker depends
// on gps. An animal takes nine 4-byte values, 36 bytes.
size_t SavedGameSize(size_t animals, size_t species, size_t vehicles, bool gps)
{
    return SavedGame::kInHuntBaseSize + SavedGame::kAnimalSize * animals + SavedGame::kSpeciesValuesSize * species +
           SavedGame::kVehicleSize * vehicles + (gps ? SavedGame::kMarkerSize : 0);
}

namespace
{
void PutVector(BinaryWriter& out, const Vector3& v)
{
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

constexpr const char* kSource = "the saved game";

//! A float that a position or angle may hold: NaN and infinities would reach the terrain's
//! grid lookups.
float Finite(BinaryReader& in, const char* what)
{
    const float value = in.F32(what);
    if (!std::isfinite(value))
        throw TeskError("%s holds a value that is not a number", what);
    return value;
}

Vector3 GetVector(BinaryReader& in, const char* what)
{
    // Separate statements fix the order x, y, z; as arguments of one call they could be read in
    // another order.
    Vector3 v;
    v.x = Finite(in, what);
    v.y = Finite(in, what);
    v.z = Finite(in, what);
    return v;
}

//! A count that must fit the bytes left, each item taking itemSize bytes.
size_t GetCount(BinaryReader& in, size_t itemSize, const char* what)
{
    const int32_t count = in.I32(what);
    // Checked before the caller resizes a vector, so a huge count cannot ask for huge memory.
    // Dividing avoids the overflow that count times itemSize could have: with 100 bytes left and
    // items of 36, at most 2 pass.
    if (count < 0 || static_cast<size_t>(count) > in.Remaining() / itemSize)
        throw TeskError("%s %d does not fit the %zu bytes left", what, count, in.Remaining());
    return static_cast<size_t>(count);
}

//! The map path goes to the area loader: a relative path that stays inside the data.
void CheckMapPath(const char* path)
{
    if (path[0] == '\0')
        throw TeskError("the career record names no map");
    // A colon is refused anywhere in the path, which covers drive prefixes such as "C:".
    if (path[0] == '/' || path[0] == '\\' || std::strchr(path, ':') != nullptr)
        throw TeskError("the map path %s is not relative", path);
    const std::string text(path);
    size_t start = 0;
    // Takes the path piece by piece, with either slash as separator. "a/../b" fails at its second
    // piece, while "a..b/c" passes because only a whole piece equal to ".." counts. After the last
    // piece start is size + 1, which ends the loop.
    while (start <= text.size())
    {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, "..") == 0)
            throw TeskError("the map path %s leaves the data folder", path);
        start = end + 1;
    }
}

// Fills game as it reads, so a throw leaves it half filled; ParseSavedGame therefore passes a
// local object.
void ReadHunt(BinaryReader& in, const std::vector<int32_t>& speciesIds, SavedGame& game)
{
    game.hunterPosition = GetVector(in, "the hunter position");
    game.pitch = Finite(in, "the hunter pitch");
    game.yaw = Finite(in, "the hunter yaw");
    for (int32_t& id : game.pack)
        id = in.I32("the pack slots");
    for (int32_t& id : game.quickSlots)
        id = in.I32("the quick slots");

    const size_t animals = GetCount(in, SavedGame::kAnimalSize, "the animal count");
    game.animals.resize(animals);
    for (SavedAnimal& animal : game.animals)
    {
        animal.species = in.I32("an animal record");
        // Animals refer to species by id, and an id from another species table would have no entry
        // in this one.
        if (std::find(speciesIds.begin(), speciesIds.end(), animal.species) == speciesIds.end())
            throw TeskError("an animal has the species id %d, which the species table lacks", animal.species);
        animal.position = GetVector(in, "an animal position");
        animal.heading = Finite(in, "an animal heading");
        animal.health = in.I32("an animal record");
        animal.weight = in.I32("an animal record");
        animal.state = in.I32("an animal record");
        animal.deathHour = in.I32("an animal record");
    }

    // The file stores no count here: the caller's species table gives it, 8 bytes for each
    // species. With a table of another length, the fields after this would be read from the wrong
    // place.
    in.Need(speciesIds.size() * SavedGame::kSpeciesValuesSize, "the per-species values");
    game.speciesValues.resize(speciesIds.size());
    for (auto& values : game.speciesValues)
    {
        values[0] = in.I32("the per-species values");
        values[1] = in.I32("the per-species values");
    }

    int32_t counts[SavedGame::kVehicleKinds];
    // The counts of all kinds stand together ahead of the first vehicle, hence two loops. Each is
    // checked before it sizes a vector.
    for (int kind = 0; kind < SavedGame::kVehicleKinds; ++kind)
    {
        counts[kind] = in.I32("the vehicle counts");
        if (counts[kind] < 0 || counts[kind] > SavedGame::kVehiclesPerKind)
            throw TeskError("the %s count %d is outside 0..%d", kSavedVehicleKinds[kind], counts[kind],
                            SavedGame::kVehiclesPerKind);
    }
    for (int kind = 0; kind < SavedGame::kVehicleKinds; ++kind)
    {
        game.vehicles[kind].resize(static_cast<size_t>(counts[kind]));
        for (SavedVehicle& vehicle : game.vehicles[kind])
        {
            vehicle.position = GetVector(in, "a vehicle position");
            for (float& value : vehicle.orientation)
                value = Finite(in, "a vehicle orientation");
        }
    }

    game.hasGps = in.U8("the GPS flag");
    if (game.hasGps > 1)
        throw TeskError("the GPS flag is %d, not 0 or 1", game.hasGps);
    if (game.hasGps)
        game.gpsMarker = GetVector(in, "the GPS marker");
    game.unclaimedKills = in.I32("the unclaimed kills");
    // Taking the whole record moves the reader past its padding; only the first 16 bytes are
    // decoded.
    const uint8_t* shot = in.Take(SavedGame::kLastShotSize, "the last-shot record");
    BinaryReader shotFields(shot, 16, kSource);
    for (int32_t& value : game.lastShot)
        value = shotFields.I32("the last-shot record");
}
} // namespace

std::vector<uint8_t> WriteSavedGame(const SavedGame& game)
{
    BinaryWriter out;
    out.U8(game.inHunt);
    const std::vector<uint8_t> career = game.career.Write();
    out.Bytes(career.data(), career.size());
    // A save made outside a hunt ends after the career record.
    if (!game.inHunt)
        return out.Data();
    PutVector(out, game.hunterPosition);
    out.F32(game.pitch);
    out.F32(game.yaw);
    for (int32_t id : game.pack)
        out.I32(id);
    for (int32_t id : game.quickSlots)
        out.I32(id);
    out.I32(static_cast<int32_t>(game.animals.size()));
    for (const SavedAnimal& animal : game.animals)
    {
        out.I32(animal.species);
        PutVector(out, animal.position);
        out.F32(animal.heading);
        out.I32(animal.health);
        out.I32(animal.weight);
        out.I32(animal.state);
        out.I32(animal.deathHour);
    }
    // Written without a count, so there must be one pair for each entry of the species table used
    // for reading, in that table's order.
    for (const auto& values : game.speciesValues)
    {
        out.I32(values[0]);
        out.I32(values[1]);
    }
    for (const auto& kind : game.vehicles)
        out.I32(static_cast<int32_t>(kind.size()));
    for (const auto& kind : game.vehicles)
        for (const SavedVehicle& vehicle : kind)
        {
            PutVector(out, vehicle.position);
            for (float value : vehicle.orientation)
                out.F32(value);
        }
    // Written as exactly 0 or 1, because the reader refuses other values.
    out.U8(game.hasGps ? 1 : 0);
    if (game.hasGps)
        PutVector(out, game.gpsMarker);
    out.I32(game.unclaimedKills);
    for (int32_t value : game.lastShot)
        out.I32(value);
    // Fills the record up to its fixed size, which the reader takes in one piece.
    out.Zeros(SavedGame::kLastShotSize - sizeof game.lastShot);
    return out.Data();
}

bool ParseSavedGame(const uint8_t* data, size_t size, const std::vector<int32_t>& speciesIds, SavedGame& game,
                    std::string& error)
{
    try
    {
        BinaryReader in(data, size, kSource);
        // Filled in place of the caller's object, which is assigned only after the last check.
        SavedGame parsed;
        parsed.inHunt = in.U8("the in-hunt flag");
        if (parsed.inHunt > 1)
            throw TeskError("the in-hunt flag is %d, not 0 or 1", parsed.inHunt);
        if (!parsed.career.Read(in.Take(CareerRecord::kSize, "the career record"), CareerRecord::kSize))
            throw TeskError("the career record does not read");
        if (parsed.inHunt)
        {
            CheckMapPath(parsed.career.mapPath);
            ReadHunt(in, speciesIds, parsed);
        }
        // Catches files that are too long: a career-only save, for example, must end right after
        // its career record.
        if (in.Remaining() != 0)
            throw TeskError("%zu bytes follow the end of the saved game (saved with another species table?)",
                            in.Remaining());
        game = std::move(parsed);
        return true;
    }
    catch (const TeskError& failure)
    {
        // Only TeskError becomes a message; other exceptions, such as running out of memory, go on
        // to the caller.
        error = failure.what();
        return false;
    }
}
