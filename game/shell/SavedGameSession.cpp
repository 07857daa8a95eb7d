/*
 * Takes a running hunt into a saved file and puts one back. CaptureSavedGame fills the SavedGame
 * that WriteSavedGameFile turns into a file. LoadSavedGame goes the other way: it parses the file
 * into a local SavedGame first, and only then changes the session, reloads the area and lets
 * RestoreHuntState put the hunt back. Capture and restore must walk their lists in matching
 * orders, because species values and vehicles are stored without ids and are paired by position
 * alone.
 */
#include "game/shell/SavedGameSession.h"

#include "core/FileIO.h"
#include "driver/qDevice.h"
#include "game/equipment/AreaObjects.h"
#include "game/equipment/Gps.h"
#include "game/equipment/ItemTable.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/HuntHubScreen.h"
#include "platform/os/Folder.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

const char* const kSavesFolder = "Saves";

namespace
{
constexpr int32_t kGpsItem = 27;
constexpr int32_t kHoursPerDay = 24;

//! The area's objects of the vehicle kind in the terrain's object order, at most five.
std::vector<qTerrainObject*> VehiclesOfKind(const HuntSession& session, const char* kind)
{
    // The walk ends at the fifth match, the most a file holds per kind. Objects without an
    // instance are passed over, so callers may read the instance of each result without a check.
    std::vector<qTerrainObject*> found;
    if (!session.terrain)
        return found;
    for (qTerrainObject* object = session.terrain->objects;
         object && found.size() < static_cast<size_t>(SavedGame::kVehiclesPerKind); object = object->next)
        if (object->instance && IsVehicleOfKind(object, kind))
            found.push_back(object);
    return found;
}
} // namespace

void LogSavedGameWarning(const std::string& text)
{
    std::fprintf(stderr, "Warning: %s\n", text.c_str());
    // Before the application has a device, the error output alone gets the text.
    if (gGameApp && gGameApp->device)
        gGameApp->device->DebugLog("Warning: %s", text.c_str());
}

std::string SavedGamePath(const std::string& name)
{
    std::string path = std::string(kSavesFolder) + "/" + name;
    // Any dot counts as the start of an extension: "camp" gives "Saves/camp.sav", while "camp.sav"
    // only gets the folder in front.
    if (name.find('.') == std::string::npos)
        path += ".sav";
    return path;
}

std::vector<std::string> ListSavedGames()
{
    std::vector<std::string> names = ListFilesByExtension(kSavesFolder, ".sav");
    if (names.size() > static_cast<size_t>(kMaxSavedGames))
        names.resize(kMaxSavedGames);
    // The four characters cut off are those of ".sav".
    for (std::string& name : names)
        name.erase(name.size() - 4);
    return names;
}

int32_t SkyTypeOfClock(int32_t clock)
{
    // Whole hours since clock zero, brought into one day: 30 hours give hour 6, which is sky type
    // 2.
    int32_t hour = static_cast<int32_t>(clock / static_cast<int32_t>(HuntSession::kHourMs)) % kHoursPerDay;
    // The remainder keeps the sign of a negative clock, so -3 has to become 21 to be an hour of
    // the day.
    if (hour < 0)
        hour += kHoursPerDay;
    if (hour == 5 || hour == 6 || hour == 18 || hour == 19)
        return 2;
    if (hour >= 7 && hour <= 17)
        return 0;
    // Hours 20 to 23 and 0 to 4 are left here.
    return 1;
}

std::vector<int32_t> SessionSpeciesIds(const HuntSession& session)
{
    // The order matters as much as the ids: ParseSavedGame expects the list's order, and the
    // per-species values are matched to it by position.
    std::vector<int32_t> ids;
    for (qListNode<SpeciesInfo>* node = session.species.head; node; node = node->next)
        ids.push_back(node->item->id);
    return ids;
}

SavedGame CaptureSavedGame(HuntSession& session)
{
    SavedGame game;
    game.inHunt = 1;
    game.career = session.career;
    // Without a hunter, the position, angles and slots keep what the SavedGame constructor gave
    // them.
    if (const Hunter* hunter = session.hunter)
    {
        game.hunterPosition = hunter->position;
        game.pitch = hunter->lookPitch;
        game.yaw = hunter->heading;
        // Slots hold pointers, which mean nothing in a later run, so the item ids are stored, with
        // -1 for an empty slot.
        for (int slot = 0; slot < SavedGame::kPackSlots; ++slot)
            game.pack[slot] = hunter->pack[slot] ? hunter->pack[slot]->itemId : -1;
        for (int slot = 0; slot < SavedGame::kQuickSlots; ++slot)
            game.quickSlots[slot] = hunter->quickSlots[slot] ? hunter->quickSlots[slot]->itemId : -1;
    }
    for (qListNode<Creature>* node = session.creatures.head; node; node = node->next)
    {
        const Creature* creature = node->item;
        // An animal is found again by its species id, so one without a species can't be saved.
        if (!creature->species)
            continue;
        SavedAnimal animal;
        animal.species = creature->species->id;
        animal.position = creature->position;
        animal.heading = creature->heading;
        animal.health = creature->health;
        animal.weight = creature->weight;
        animal.state = creature->state;
        animal.deathHour = creature->deathHour;
        game.animals.push_back(animal);
    }
    // Each list node gives one pair and none is skipped, so that pair n belongs to species n when
    // the game is restored.
    for (qListNode<SpeciesInfo>* node = session.species.head; node; node = node->next)
        game.speciesValues.push_back({node->item->areaGroup, node->item->reserved4});
    for (int kind = 0; kind < SavedGame::kVehicleKinds; ++kind)
    {
        const std::vector<qTerrainObject*> objects = VehiclesOfKind(session, kSavedVehicleKinds[kind]);
        // Last to first, as the reader applies them.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        {
            SavedVehicle vehicle;
            // The instance can't be null here, as VehiclesOfKind leaves out objects without one.
            const AreaInstance& at = *(*it)->instance;
            vehicle.position = Vector3(at.x, at.y, at.z);
            Matrix3 rotation;
            (*it)->GetRotation(&rotation);
            // This copies nine floats as raw bytes, so Matrix3::m must keep the same size and row
            // order as the saved matrix; RestoreHuntState copies them back the same way.
            std::memcpy(vehicle.orientation, rotation.m, sizeof vehicle.orientation);
            game.vehicles[kind].push_back(vehicle);
        }
    }
    // The cast gives null when there is no such item or it is not a Gps; hasGps then stays 0 and
    // no marker is saved.
    if (const auto* gps = dynamic_cast<const Gps*>(GetItemInstance(kGpsItem)))
    {
        game.hasGps = 1;
        game.gpsMarker = gps->marker;
    }
    game.unclaimedKills = session.claimableCount;
    // The index of each value is its place in the file. RestoreHuntState fills the record by
    // position, so both must change together.
    game.lastShot[0] = session.lastShot.notClean;
    game.lastShot[1] = session.lastShot.distance;
    game.lastShot[2] = session.lastShot.weatherBonus;
    game.lastShot[3] = session.lastShot.overpower;
    return game;
}

bool WriteSavedGameFile(const std::string& path, const SavedGame& game, std::string& error)
{
    std::error_code code;
    // An existing folder is not an error here. It is kSavesFolder that gets made, whatever folder
    // the path names.
    std::filesystem::create_directories(kSavesFolder, code);
    if (code)
    {
        error = std::string("Can't create ") + kSavesFolder + ": " + code.message();
        return false;
    }
    const std::vector<uint8_t> bytes = WriteSavedGame(game);
    TeskError failure;
    if (!ReplaceFile(path.c_str(), bytes.data(), bytes.size(), failure))
    {
        error = failure.what();
        return false;
    }
    return true;
}

bool ReadSavedGameFile(const std::string& path, SavedGame& game, std::string& error)
{
    std::vector<uint8_t> bytes;
    TeskError failure;
    if (!ReadWholeFile(path.c_str(), bytes, failure))
    {
        error = failure.what();
        return false;
    }
    // The species table comes from gHuntSession, so the session must exist and have its species
    // before a file is read.
    if (!ParseSavedGame(bytes.data(), bytes.size(), SessionSpeciesIds(*gHuntSession), game, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void RestoreHuntState(HuntSession& session, const SavedGame& game)
{
    if (Hunter* hunter = session.hunter)
    {
        hunter->SetAngles(game.pitch, game.yaw, 0.0f);
        hunter->position = game.hunterPosition;
        for (int slot = 0; slot < SavedGame::kPackSlots; ++slot)
            hunter->pack[slot] = game.pack[slot] == -1 ? nullptr : GetItemInstance(game.pack[slot]);
        for (int slot = 0; slot < SavedGame::kQuickSlots; ++slot)
            hunter->quickSlots[slot] = game.quickSlots[slot] == -1 ? nullptr : GetItemInstance(game.quickSlots[slot]);
    }

    for (const SavedAnimal& animal : game.animals)
    {
        // Animals whose species the session lacks or marks as protected are dropped without a
        // warning.
        SpeciesInfo* info = session.FindSpecies(animal.species);
        if (!info || info->status == kSpeciesProtected)
            continue;
        auto* creature = new Creature;
        // The creature is in no list yet, so after a failed load it has to be deleted here.
        if (!creature->Load(info))
        {
            delete creature;
            continue;
        }
        creature->Turn(animal.heading);
        creature->position = animal.position;
        creature->SetParent(session.world);
        creature->previousState = -1;
        // Both states get the saved value, so the animal does not come back with a change of state
        // still requested.
        creature->state = creature->requestedState = animal.state;
        creature->SetHealth(animal.health);
        creature->SetWeight(animal.weight);
        creature->deathHour = animal.deathHour;
        // Each animal goes in front of the one before, so the restored animals stand in the
        // reverse of their saved order.
        session.creatures.AddHead(creature);
    }

    // Pairs are matched by position, not by id, and the walk ends with the shorter of the two
    // lists.
    size_t index = 0;
    for (qListNode<SpeciesInfo>* node = session.species.head; node && index < game.speciesValues.size();
         node = node->next, ++index)
    {
        node->item->areaGroup = game.speciesValues[index][0];
        node->item->reserved4 = game.speciesValues[index][1];
    }

    for (int kind = 0; kind < SavedGame::kVehicleKinds; ++kind)
    {
        const std::vector<qTerrainObject*> objects = VehiclesOfKind(session, kSavedVehicleKinds[kind]);
        const std::vector<SavedVehicle>& records = game.vehicles[kind];
        for (size_t k = 0; k < records.size(); ++k)
        {
            if (k >= objects.size())
                break;
            // Records were saved last to first: with three objects, record 0 belongs to objects[2]
            // and record 2 to objects[0]. Records beyond the area's objects are dropped above,
            // which also keeps this index from going below zero.
            qTerrainObject* object = objects[objects.size() - 1 - k];
            const SavedVehicle& vehicle = records[k];
            object->SetPosition(vehicle.position.x, vehicle.position.y, vehicle.position.z);
            Matrix3 rotation;
            std::memcpy(rotation.m, vehicle.orientation, sizeof rotation.m);
            object->SetRotation(rotation);
        }
    }

    if (game.hasGps)
        if (auto* gps = dynamic_cast<Gps*>(GetItemInstance(kGpsItem)))
            gps->marker = game.gpsMarker;
    session.claimableCount = game.unclaimedKills;
    session.lastShot = {game.lastShot[0], game.lastShot[1], game.lastShot[2], game.lastShot[3]};
    // The sky follows the career's clock, so the caller must have set the clock before this call.
    session.SetSkyType(SkyTypeOfClock(session.career.clock));
}

bool LoadSavedGame(const std::string& path, bool fromPanel)
{
    SavedGame game;
    std::string error;
    // The file is parsed into a local, so a refused file leaves the session untouched.
    if (!ReadSavedGameFile(path, game, error))
    {
        LogSavedGameWarning(error);
        return false;
    }
    GameApp& app = *gGameApp;
    HuntSession& session = *gHuntSession;
    if (!game.inHunt)
    {
        if (fromPanel)
        {
            app.device->SetBackgroundColor(0xFF000000);
            session.SetActiveTool(nullptr);
            session.UnloadArea(true);
        }
        session.career = game.career;
        app.SetScreen(gHuntHubScreen);
        return true;
    }
    session.SetActiveTool(nullptr);
    app.device->SetBackgroundColor(0xFF000000);
    // The hunter lives exactly as long as a loaded area.
    if (session.hunter)
        session.UnloadArea(false);
    // The session becomes the current screen only at the end, once the area is loaded and the hunt
    // restored.
    app.SetScreen(nullptr);
    // This has to come before the load, which takes the map path from the session's career.
    session.career = game.career;
    const bool loaded = RunAreaLoad(
        [&]
        {
            session.LoadArea(session.career.mapPath, false);
            // Set again after LoadArea, so that the saved time holds whatever the load did to the
            // clock, and before RestoreHuntState derives the sky from it.
            session.career.clock = game.career.clock;
            RestoreHuntState(session, game);
        });
    if (!loaded)
        return false;
    // The casts give both branches one type, which the conditional operator needs for pointers to
    // different screen classes.
    session.returnScreen = session.career.challengeCareer ? static_cast<Screen*>(gChallengeHubScreen)
                                                          : static_cast<Screen*>(gHuntHubScreen);
    app.SetScreen(&session);
    return true;
}
