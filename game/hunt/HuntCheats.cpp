// The hunt's cheat keys, live only while the typed code word has switched cheat mode on:
// seasons, test animals, teleports, cash, free flight, the terrain's view switches,
// invisibility, deadly lures, scenery animals, the clock, the time of day and a storm.

#include "core/Matrix4.h"
#include "game/equipment/Tool.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/PrecipitationEffect.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/RandomUnit.h"
#include "terrain/qTerrain.h"

#include <cstdio>
#include <cstring>

namespace
{
// A Windows virtual-key code. The function keys follow one another, so kF1 + 4 is F5.
constexpr int32_t kF1 = 112;
constexpr int32_t kDayMs = 86400000;
constexpr float kTwoPi = 6.2831853f;
constexpr float kSpawnDistance = 25.0f;
constexpr float kTeleportDistance = 25.0f;
constexpr float kAmbientDistance = 50.0f;
//! The longest creature list the 'P' key shows.
constexpr size_t kListLength = 255;

//! The times of day of Ctrl F1..F6 (F5 is the storm): milliseconds into the day and sky type.
constexpr struct
{
    // Example: 17700000 is 04:55. The last entry is longer than a day: 114900000 less 86400000
    // leaves 28500000, which is 07:55 on the following day.
    int32_t time;
    int32_t sky;
} kTimesOfDay[6] = {{17700000, 1}, {24900000, 2}, {64500000, 0}, {71700000, 2}, {0, 0}, {114900000, 2}};
// The zero-based number of F5. CheatKey tests it before the general F1 to F6 branch, so the fifth
// table entry only holds the place.
constexpr int32_t kStormKey = 4;
// 16:00 in milliseconds.
constexpr int32_t kStormTime = 57600000;

const char* const kSeasonMessages[3] = {"Scouting season.", "Early hunting season.", "Late hunting season."};

//! The hunter's forward axis in the world.
Vector3 Forward(const Hunter& hunter)
{
    return Vector3(hunter.world[8], hunter.world[9], hunter.world[10]);
}
} // namespace

// SecondKeySwitch calls this only in cheat mode, after the active tool has let the key through. It
// is one chain in which the first match wins, so a special case must stand before the range that
// contains it.
void HuntSession::CheatKey(int32_t key, bool ctrl)
{
    if (ctrl && key >= '1' && key <= '3')
    {
        // Key '2' sets season 1 and shows the second message. The season is stored before
        // ChangeSeason and SpawnAnimals run, and the hunt is paused around both.
        career.season = key - '1';
        huntPaused = 1;
        ChangeSeason();
        SpawnAnimals();
        huntPaused = 0;
        Message(kSeasonMessages[key - '1'], 7000);
        reenterNextFrame = 1;
    }
    else if (ctrl && (key == 'A' || key == 'D' || key == 'S') && creatures.head)
        SpawnTestAnimal(key == 'A' ? 1 : key == 'D' ? 6 : 4);
    else if (ctrl && (key == 'N' || key == 'R' || key == 'V') && creatures.head)
    {
        // The number is the species status that Teleport looks for. Each status has its own index,
        // so the three keys step through the creatures independently.
        const int32_t which = key == 'N' ? 0 : key == 'R' ? 1 : 2;
        Teleport(which, teleportIndexes[which]);
    }
    else if (ctrl && key == 'C')
    {
        career.cash = 50000;
        char text[64];
        std::snprintf(text, sizeof text, "You won the hunter's lottery! You now have $%d", 50000);
        Message(text, 7000);
    }
    else if (ctrl && key == 'F' && hunter)
    {
        // Leaving free flight goes to state 0, not to the state before it. A hunter in the fixed
        // state cannot enter it.
        if (hunter->motionState == Hunter::kFreeFlight)
            hunter->motionState = 0;
        else if (hunter->motionState != Hunter::kFixed)
        {
            SetActiveTool(nullptr);
            hunter->motionState = Hunter::kFreeFlight;
            hunter->SetViewMode(0, true);
        }
    }
    else if (ctrl && key == 'G' && terrain)
        terrain->drawTerrain = !terrain->drawTerrain;
    else if (!ctrl && key == 'O' && terrain)
        terrain->hideObjects = !terrain->hideObjects;
    else if (ctrl && key == 'Q')
    {
        if (terrain)
            terrain->showHidden = !terrain->showHidden;
        Creature::ShowObstacles = !Creature::ShowObstacles;
    }
    else if (ctrl && key == 'H')
    {
        cheatUnseen = !cheatUnseen;
        // The creatures' static flag is a copy of cheatUnseen; the two must change together.
        Creature::HunterInvisible = cheatUnseen;
        Message(cheatUnseen ? "You are now invisible" : "You are no longer invisible", 3000);
    }
    else if (ctrl && key == 'I' && hunter)
        hunter->hudVisible = !hunter->hudVisible;
    else if (ctrl && key == 'L')
    {
        deadlyLures = !deadlyLures;
        Message(deadlyLures ? "Lures are now deadly!" : "Lures are no longer deadly!", 3000);
    }
    else if (ctrl && key == 'M')
        career.clock += 300000;
    else if (ctrl && key == 'Z' && hunter)
        AddAmbientAnimal(Vector3(hunter->world[12], hunter->world[13], hunter->world[14]) +
                         Forward(*hunter) * kAmbientDistance);
    else if (ctrl && key == 'T')
    {
        // Any scale other than 1 goes back to 1, so the key cannot multiply it further.
        timeScale = timeScale == 1 ? 4 : 1;
        if (hunter)
            hunter->clockIndicatorTimer = 3000;
    }
    else if (ctrl && key == kF1 + kStormKey)
        StartStorm();
    else if (ctrl && key >= kF1 && key < kF1 + 6)
        SetTimeOfDay(kTimesOfDay[key - kF1].time, kTimesOfDay[key - kF1].sky);
}

// Shows one line for each species that has a template model and at least one creature: its name
// and the x and z of the creature nearest the hunter. Species without either are left out.
void HuntSession::ListNearestAnimals()
{
    Vector3 at;
    if (!HunterPosition(&at))
        return;
    std::string list;
    for (qListNode<SpeciesInfo>* kind = species.head; kind; kind = kind->next)
    {
        const SpeciesInfo* info = kind->item;
        if (!info->templateModel)
            continue;
        const Creature* nearest = nullptr;
        // Close to the largest float, so the first real distance replaces it.
        float best = 3.4e38f;
        for (qListNode<Creature>* node = creatures.head; node; node = node->next)
        {
            const Creature* creature = node->item;
            // Species are matched by index, not by pointer.
            if (!creature->species || creature->species->index != info->index)
                continue;
            const Vector3 offset = creature->position - at;
            // The squared distance is enough to find the nearest.
            const float distance = Dot(offset, offset);
            if (distance < best)
            {
                best = distance;
                nearest = creature;
            }
        }
        if (!nearest)
            continue;
        char line[160];
        std::snprintf(line, sizeof line, "%s: %.0f,%.0f\n", info->name, static_cast<double>(nearest->position.x),
                      static_cast<double>(nearest->position.z));
        // Only whole lines are added. The first that would pass 255 characters ends the list, so
        // species later in the order are dropped.
        if (list.size() + std::strlen(line) > kListLength)
            break;
        list += line;
    }
    // An empty list is sent too and replaces whatever message stands.
    Message(list.c_str(), 5000);
}

// Each press takes the next species after the last one tried, because cheatSpawnIndex outlives the
// call. The rivals' species and those without a template model are passed over.
void HuntSession::SpawnTestAnimal(int32_t state)
{
    if (!hunter || !species.head)
        return;
    int32_t count = 0;
    for (qListNode<SpeciesInfo>* node = species.head; node; node = node->next)
        ++count;
    // At most one round of the list: a list without a spawnable species spawns nothing.
    SpeciesInfo* chosen = nullptr;
    for (int32_t tries = 0; tries < count && !chosen; ++tries)
    {
        // The list may have shrunk since the last press, so the stored index is checked before the
        // walk.
        if (cheatSpawnIndex < 0 || cheatSpawnIndex >= count)
            cheatSpawnIndex = 0;
        qListNode<SpeciesInfo>* node = species.head;
        for (int32_t i = 0; i < cheatSpawnIndex; ++i)
            node = node->next;
        // Advanced before the test, so skipped species count as tried and the next press starts
        // beyond the chosen one. With three species, 2 is followed by 0.
        cheatSpawnIndex = (cheatSpawnIndex + 1) % count;
        if (node->item->index != kRivalIndex && node->item->templateModel)
            chosen = node->item;
    }
    if (!chosen)
        return;
    auto* creature = new Creature;
    // A creature that fails to load has no parent and is in no list yet, so deleting it is enough.
    if (!creature->Load(chosen))
    {
        delete creature;
        return;
    }
    creature->Turn(RandomUnit() * kTwoPi);
    Vector3 place =
        Vector3(hunter->world[12], hunter->world[13], hunter->world[14]) + Forward(*hunter) * kSpawnDistance;
    // The traced ground replaces the height; without a terrain the height along the hunter's
    // forward axis stays.
    if (terrain)
        place.y = terrain->TraceGround(place, nullptr, nullptr);
    creature->position = place;
    creature->SetParent(world);
    creatures.AddHead(creature);
    // The state comes last, when the creature has its position, parent and list entry.
    creature->SetState(state, -1);
}

// Searches the creature list in a circle from index for a species of the given status and puts the
// hunter near the first match. The index then moves past it, so repeated calls visit each match in
// turn. Example: of five creatures, with start 3 and the only match at 0, the third step finds it
// and index becomes 1.
void HuntSession::Teleport(int32_t status, int32_t& index)
{
    if (!hunter)
        return;
    int32_t count = 0;
    for (qListNode<Creature>* node = creatures.head; node; node = node->next)
        ++count;
    // Brings back an index that has run off the end: after a match in the last place it equals
    // count, and after a failed search it is start + count. Both begin again at 0.
    if (index < 0 || index >= count)
        index = 0;
    const int32_t start = index;
    qListNode<Creature>* node = creatures.head;
    for (int32_t i = 0; i < start; ++i)
        node = node->next;
    const Creature* found = nullptr;
    int32_t at = start;
    for (int32_t step = 0; step < count; ++step)
    {
        const Creature* creature = node->item;
        at = (start + step) % count;
        if (creature->species && creature->species->status == status)
        {
            found = creature;
            break;
        }
        // The node wraps to the head at the same step at which the modulo wraps the number, so
        // both name the same creature.
        node = node->next ? node->next : creatures.head;
    }
    if (found)
    {
        // The hunter is set back 25 units against his own view direction, so the animal ends up in
        // front of him.
        Vector3 place = found->position - Forward(*hunter) * kTeleportDistance;
        // The floor is looked up from 5 units above the place, and the hunter is put 5 units above
        // that floor.
        if (terrain)
            place.y = terrain->GetFloorHeight(place + Vector3(0.0f, 5.0f, 0.0f)) + 5.0f;
        hunter->position = place;
        index = at + 1;
    }
    else
        index = start + count;
}

void HuntSession::SetTimeOfDay(int32_t time, int32_t type)
{
    // Keeps the day and replaces the time: day 2 with 17700000 gives 172800000 + 17700000 =
    // 190500000.
    career.clock = GetDayOfWeek() * kDayMs + time;
    if (terrain)
        terrain->SetTimeOfDay(type);
    skyType = type;
    skyBlend = 1.0f;
    if (precipitation)
        precipitation->Disable();
}

// Starts no rain itself. It moves the clock and sky to the storm's hour, switches off what is
// falling, and leaves a chance of 100, an armed roll and the forced flag for the session's weather
// to act on.
void HuntSession::StartStorm()
{
    if (precipitation)
        precipitation->Disable();
    career.clock = GetDayOfWeek() * kDayMs + kStormTime;
    if (terrain)
        terrain->SetTimeOfDay(0);
    // Current and target sky are made equal, so no change between them is left pending.
    skyType = targetSkyType = 0;
    dailyChance = 100;
    weatherRollArmed = 1;
    forcedStorm = 1;
    skyBlend = 1.0f;
    if (precipitation)
        precipitation->Disable();
}
