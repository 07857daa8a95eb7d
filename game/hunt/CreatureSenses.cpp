// What the creature senses of the hunter, and where it goes: arrival at a waypoint, the pick
// of the next one and the dry-path test over the terrain grid.
#include "game/hunt/Creature.h"

#include "core/Random.h"
#include "game/hunt/CreatureWorld.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/RandomUnit.h"
#include "props/MarkerProps.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Bounds the list PickDestination gathers; matching waypoints further down the registry are then
// not considered.
constexpr int32_t kMaxCandidates = 500;

//! trunc of a term, kept within what 64 bits hold so that huge noise cannot overflow.
int64_t Truncate(double value)
{
    // Only NaN differs from itself. It would pass through the clamp unchanged, and converting it
    // to an integer is undefined.
    if (!(value == value))
        return 0;
    constexpr double kLimit = 9.0e18;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

int32_t CapToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
} // namespace

// Adds up sight, hearing and smell into alarm, with d2 as the squared distance, then asks for
// flight or alert. Alarm starts again from zero on each call, so any memory of earlier values is
// up to UpdateAlert.
void Creature::Sense(float d2)
{
    alarm = 0;
    if (!species)
        return;
    Vector3 hunter;
    Matrix3 unused;
    HunterPlace(&hunter, &unused);
    Vector3 toHunter = hunter - position;
    const float length = Length(toHunter);
    // At zero distance the vector stays zero, which avoids a division by zero.
    if (length != 0.0f)
        toHunter *= 1.0f / length;

    // Summed in 64 bits: a rival's shot makes a noise of a million, which times a keen
    // hearing overflows an int.
    int64_t sum = 0;
    if (d2 < 90000.0f && HunterVisible)
    {
        float cone = species->viewCone;
        if (HunterCrouched())
            cone *= 0.5f;
        const Vector3 forward{orientation[6], orientation[7], orientation[8]};
        // Sight reaches 300 units and fades with the squared distance: at 150 units, (90000 -
        // 22500) / 90000 * 41 adds 30 after truncation.
        if (Dot(toHunter, forward) > cone)
            sum = Truncate((90000.0 - d2) * 0.000011111111 * 41.0);
    }
    if (d2 < 1000000.0f)
    {
        // Within 80 units noise counts in full, whatever the species' hearing. Beyond, it falls
        // with the square: at 160 units a quarter remains, times hearing. Past 1000 units nothing
        // is heard.
        if (d2 < 6400.0f)
            sum += NoiseLevel;
        else
            sum += Truncate(6400.0 / d2 * species->hearing * static_cast<double>(NoiseLevel));
    }
    const double range2 = static_cast<double>(species->smellRange) * species->smellRange;
    if (d2 < range2)
    {
        // Falls to zero at the edge of the smell range; at half the range three quarters are left.
        const int64_t scent =
            Truncate((range2 - d2) / range2 * species->smell * static_cast<double>(ScentLevel));
        const float wind = gHuntSession ? gHuntSession->windDirection : 0.0f;
        const Vector3 downwind{std::sin(wind), 0.0f, std::cos(wind)};
        // Wind scales the scent between 0.6 and 1.0: full when the hunter lies along the wind
        // vector as seen from the animal, 0.8 across it, 0.6 opposite.
        sum += Truncate(((Dot(downwind, toHunter) + 1.0) * 0.5 * 0.4 + 0.6) * static_cast<double>(scent));
    }
    // Stored before the invisibility check, so alarm is still up to date when no state is
    // requested.
    alarm = CapToInt(sum);
    if (HunterInvisible)
        return;
    const int64_t threshold = species->alarmThreshold;
    // With a threshold of 50, an alarm of 501 means flight at once and 51 to 500 an alert. The
    // 64-bit threshold keeps the multiplication from overflowing.
    if (alarm > 10 * threshold)
    {
        requestedState = kFleeing;
        SetChargingFrom(ShouldCharge());
    }
    else if (alarm > threshold && state != kAlert)
    {
        requestedState = kAlert;
        loudNoise = NoiseLevel >= 8000 ? 1 : 0;
    }
}

// True tells the caller to pick a new destination. False means either still on the way or arrived
// and staying, in which case requestedState has been set.
bool Creature::ReachedWaypoint()
{
    if (!waypoint || borderHit)
    {
        borderHit = 0;
        return true;
    }
    if (idleTimer == -1)
    {
        // Uses up the signal left by UpdateRising, so it counts as arrival only once.
        idleTimer = 0;
        return true;
    }
    const Vector3 at = WaypointPoint(waypoint);
    const float dx = at.x - position.x, dz = at.z - position.z;
    // The arrival radius varies from call to call, between sqrt(700) and sqrt(1300).
    if (dx * dx + dz * dz > (RandomUnit() - 0.5f) * 600.0f + 1000.0f)
        return false;
    const int32_t hour = gHuntSession ? gHuntSession->hour % 24 : 12;
    int32_t stayChance;
    // By day one arrival in five becomes a meal, around dawn and dusk four in five. The hours left
    // over, 20 to 4, match Night and send the animal to bed.
    if (hour >= 7 && hour <= 16)
        stayChance = 20;
    else if (hour == 5 || hour == 6 || (hour >= 17 && hour <= 19))
        stayChance = 80;
    else
    {
        idleTimer = 0;
        requestedState = kBedded;
        return false;
    }
    if (Rand() % 100 >= stayChance)
        return true;
    requestedState = kFeeding;
    idleTimer = (Rand() % 31 + 30) * 24000;
    return false;
}

// Starts a new leg at the present position. False means that there was no destination and a rest
// was requested instead.
bool Creature::PickDestination()
{
    legStart = position;
    std::vector<WaypointProp*> candidates;
    const int32_t id = species ? species->id : -1;
    // Only waypoints whose path equals the species id qualify, and the current one is left out so
    // that the animal moves on.
    for (qListNode<WaypointProp>* node = WaypointProp::registry.head;
         node && static_cast<int32_t>(candidates.size()) < kMaxCandidates; node = node->next)
        if (node->item->path == id && node->item != waypoint)
            candidates.push_back(node->item);
    const int32_t count = static_cast<int32_t>(candidates.size());
    if (count == 0)
    {
        // Nowhere else to go: a lone waypoint stays the destination; without any the
        // animal rests where it is, as on arrival.
        if (waypoint)
            return true;
        const int32_t hour = gHuntSession ? gHuntSession->hour % 24 : 12;
        if (hour < 5 || hour >= 20)
        {
            idleTimer = 0;
            requestedState = kBedded;
        }
        else
        {
            idleTimer = (Rand() % 31 + 30) * 24000;
            requestedState = kFeeding;
        }
        return false;
    }
    // Fisher-Yates shuffle: each place swaps with a random one from itself onward. The first dry
    // path found below is thus a random choice, not the first in the registry.
    for (int32_t j = 0; j < count; ++j)
        std::swap(candidates[j], candidates[j + Rand() % (count - j)]);
    qTerrain* terrain = CreatureTerrain();
    if (terrain)
    {
        int32_t fromColumn = 0, fromRow = 0;
        terrain->WorldToGrid(position.x, position.z, &fromColumn, &fromRow);
        for (WaypointProp* candidate : candidates)
        {
            int32_t toColumn = 0, toRow = 0;
            terrain->WorldToGrid(candidate->position[0], candidate->position[2], &toColumn, &toRow);
            if (IsPathClear(fromColumn, fromRow, toColumn, toRow))
            {
                waypoint = candidate;
                return true;
            }
        }
    }
    // Reached when no path is dry or there is no terrain: any candidate will do, so the animal
    // still has somewhere to go.
    waypoint = candidates[Rand() % count];
    return true;
}

// Walks the grid line between two cells and fails at the first one under water. Without terrain
// every path counts as clear.
bool Creature::IsPathClear(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow)
{
    qTerrain* terrain = CreatureTerrain();
    if (!terrain)
        return true;
    auto wet = [terrain](int32_t column, int32_t row)
    {
        Vector3 corner;
        terrain->GridToWorld(column, row, &corner);
        return terrain->GetWaterHeight(corner) > terrain->GetHeightAt(corner);
    };
    auto drowned = [&wet](int32_t column, int32_t row)
    {
        // All four corners must be under water, so a shore cell with one dry corner can still be
        // crossed.
        return wet(column, row) && wet(column + 1, row) && wet(column + 1, row + 1) && wet(column, row + 1);
    };
    // The longer axis advances every step, the error term decides the other.
    const int32_t dx = std::abs(toColumn - fromColumn), dz = std::abs(toRow - fromRow);
    const int32_t stepX = toColumn >= fromColumn ? 1 : -1, stepZ = toRow >= fromRow ? 1 : -1;
    const bool alongX = dx >= dz;
    const int32_t steps = alongX ? dx : dz, minor = alongX ? dz : dx;
    int32_t column = fromColumn, row = fromRow;
    // From (0,0) to (5,2) the error starts at 2 and loses 2 per step, gaining 5 back on each
    // sideways move: the cells are (0,0), (1,0), (2,1), (3,1), (4,2), (5,2).
    int32_t error = steps / 2;
    // Inclusive, so both end cells are tested; with equal ends the loop runs once.
    for (int32_t k = 0; k <= steps; ++k)
    {
        if (drowned(column, row))
            return false;
        (alongX ? column : row) += alongX ? stepX : stepZ;
        error -= minor;
        if (error < 0)
        {
            (alongX ? row : column) += alongX ? stepZ : stepX;
            error += steps;
        }
    }
    return true;
}
