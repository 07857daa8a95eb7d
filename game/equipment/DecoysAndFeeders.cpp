/*
 * Sets down, picks up and runs the objects that draw animals. Activate switches between Place and
 * PickUp and then gives up the active-tool slot, while Update does the pulling later. The member
 * placed joins them: while it is null Update does nothing and the next use places. The concrete
 * tools differ only in the AttractorKind they hand to the shared base.
 */
#include "game/equipment/DecoysAndFeeders.h"

#include "game/equipment/AreaObjects.h"
#include "game/equipment/CallsAndLures.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/GameApp.h"
#include "props/qTerrainObject.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Kept squared so that Pulls can compare without a square root: 750 units become 562500.
constexpr float kDecoyReach2 = 750.0f * 750.0f;
constexpr float kFeederReach2 = 1000.0f * 1000.0f;

constexpr int32_t kDeerDecoySpecies[] = {60, 61, 64, 65, 66, 67, 72, 73, 78, 79, 92, 93, 94, 95, 112, 113};
constexpr int32_t kTurkeySpecies[] = {31, 32};
constexpr int32_t kPronghornSpecies[] = {52, 53, 70, 71};
constexpr int32_t kFeederSpecies[] = {15,  16,  31,  32,  60,  61,  64,  65,  66,  67,  72,  73, 76, 77,
                                      78,  79,  82,  83,  84,  85,  86,  87,  92,  93,  94,  95, 98, 99,
                                      104, 105, 106, 107, 112, 113, 114, 115, 122, 123, 124, 125};

// Each tool keeps a reference to its kind, so these must outlive the tools; at namespace scope
// they do.
const AttractorKind kDeerDecoy{"Decoy", "DECOY", "decoy", 0, kDeerDecoySpecies, false, kDecoyReach2, false};
const AttractorKind kTurkeyDecoy{"DecoyTurkey", "DECOYTURKEY", "decoy", 1, kTurkeySpecies, false, kDecoyReach2, false};
const AttractorKind kPronghornDecoy{
    "DecoyPronghorn", "DECOYPRONGHORN", "decoy", 2, kPronghornSpecies, false, kDecoyReach2, false};
const AttractorKind kFeeder{"Feeder", "FEEDER", "feeder", 3, kFeederSpecies, false, kFeederReach2, true};
const AttractorKind kAllSpeciesFeeder{"FeederAll", "FEEDERALL", "feeder", 4, {}, true, kFeederReach2, true};

// An object without an instance counts as standing at the origin.
Vector3 PositionOf(const qTerrainObject* object)
{
    const AreaInstance* at = object->instance;
    return at ? Vector3(at->x, at->y, at->z) : Vector3();
}

//! The index of the terrain's first library entry with a property line beginning with key; -1.
int32_t FindKindIndex(const qTerrain* terrain, const char* key)
{
    // A null terrain ends the loop before its first step, which gives -1.
    for (int32_t i = 0; terrain && i < terrain->libraryCount; ++i)
        if (FindObjectProperty(terrain->library[i], key))
            return i;
    return -1;
}
} // namespace

PlacedAttractor::PlacedAttractor(const AttractorKind& kindOfTool) : kind(kindOfTool)
{
    allowsRunning = 1;
    movable = 1;
}

void PlacedAttractor::Load(qDevice* device)
{
    LoadIcon(device, (std::string("GameData/Items/") + kind.folder + "/icon.tga").c_str());
    // Only forgets the object; taking it out of the terrain is PickUp's work. The kind index is
    // looked up again at the next use.
    placed = nullptr;
    kindIndex = -1;
}

// The format must hold exactly one %s, which receives the noun. The cast to unsigned char is
// needed because toupper is undefined for negative char values.
void PlacedAttractor::Message(const char* format, bool capitalised)
{
    HuntSession& hunt = *gHuntSession;
    std::string noun = kind.noun;
    if (capitalised)
        noun[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(noun[0])));
    std::snprintf(hunt.hudMessage, sizeof hunt.hudMessage, format, noun.c_str());
    hunt.hudMessageTime = kMessageMs;
}

bool PlacedAttractor::Activate()
{
    HuntSession& hunt = *gHuntSession;
    // Looked up at the first use and then kept; a failed search leaves -1, so the next use
    // searches again.
    if (kindIndex == -1)
        kindIndex = FindKindIndex(AreaTerrain(), kind.property);
    if (kindIndex == -1)
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    if (placed)
        PickUp();
    else
        Place();
    hunt.SetActiveTool(nullptr);
    return false;
}

void PlacedAttractor::PickUp()
{
    HuntSession& hunt = *gHuntSession;
    const Vector3 hunterPosition = hunt.hunter ? hunt.hunter->position : Vector3();
    // Measured in all three axes; at exactly 200 units the object can still be picked up.
    if (Length(PositionOf(placed) - hunterPosition) > kPickUpReach)
    {
        Message("You are too far away from the %s to pick it up");
        return;
    }
    if (qTerrain* terrain = AreaTerrain())
        terrain->RemoveObject(placed);
    placed = nullptr;
    Message("%s picked up", true);
    // The count and the slot undo what Place set; the two methods must change them together.
    --hunt.placedAttractorCount;
    hunt.placedAttractors[kind.slot] = nullptr;
    // Every pull ends, those of the other attractors too: they take theirs up again at
    // their next step.
    for (qListNode<Creature>* node = hunt.creatures.head; node; node = node->next)
    {
        Creature& creature = *node->item;
        if (creature.GetSpecies() && creature.GetSpecies()->value >= 0 && creature.GetState() <= Creature::kTravelling)
            creature.Attract(0.0f, 1.0f);
    }
}

void PlacedAttractor::Place()
{
    HuntSession& hunt = *gHuntSession;
    qTerrain* terrain = AreaTerrain();
    if (!hunt.hunter || !terrain)
        return;
    const Hunter& hunter = *hunt.hunter;
    // Row 2 of the orientation serves as the direction ahead. Its vertical part moves only the
    // start of the ground trace, as p.y is replaced by the ground height afterwards.
    const Vector3 ahead(hunter.orientation.at(2, 0), hunter.orientation.at(2, 1), hunter.orientation.at(2, 2));
    Vector3 p = hunter.position + ahead * kPlaceAhead;
    TerrainRayHit ground;
    const float height = terrain->TraceGround(p, &ground, nullptr);
    // Off the map the trace gives no normal, which refuses the place the same way.
    if (height == kNoHit || !GroundAccepts(ground.normal))
    {
        Message("This is not a valid place to put the %s");
        return;
    }
    p.y = height;
    // Clearance is 10 units, compared squared. An object 6 and 8 units away along two axes gives
    // 36 + 64 = 100, which is not below the limit, so the place is accepted.
    for (const qTerrainObject* other = terrain->objects; other; other = other->next)
    {
        const Vector3 d = PositionOf(other) - p;
        if (Dot(d, d) < kClearance2)
        {
            Message("This is not a valid place to put the %s");
            return;
        }
    }
    placed = terrain->PlaceObject(kindIndex, p, IdentityMatrix3, 1.0f);
    // On failure the slot, the count and the message stay untouched, so the tool remains ready to
    // place.
    if (!placed)
        return;
    Message("%s placed, use the item again to pick it up", true);
    // Starting the clock here puts the first pull at least two seconds after the placing.
    lastPull = static_cast<int32_t>(gGameApp->device->GetTime());
    hunt.placedAttractors[kind.slot] = this;
    ++hunt.placedAttractorCount;
}

// Only the direction matters, hence the division by length. A normal of (1, 4, 0) gives y = 4 /
// 4.12 = 0.97 and is accepted; (3, 4, 0) gives 0.8 and is refused. A zero normal keeps y at 0 and
// is refused too.
bool PlacedAttractor::GroundAccepts(const Vector3& normal)
{
    const float length = Length(normal);
    const Vector3 n = length != 0.0f ? normal * (1.0f / length) : normal;
    return n.y >= kMinGroundNormalY;
}

bool PlacedAttractor::Pulls(const Creature& creature, const Vector3& q) const
{
    const SpeciesInfo* species = creature.GetSpecies();
    if (!species || creature.GetState() > Creature::kTravelling)
        return false;
    // The kind picks one of two tests: the species' status, or membership in the kind's list.
    if (kind.statusZero ? species->status != kSpeciesGame
                        : std::find(kind.species.begin(), kind.species.end(), species->index) == kind.species.end())
        return false;
    const Vector3 d = creature.position - q;
    // The limit itself is outside: for a decoy, 450 and 600 units along two axes give 562500,
    // equal to reach2, and the creature is not pulled.
    return Dot(d, d) < kind.reach2;
}

const Matrix4* PlacedAttractor::Update(float)
{
    HuntSession& hunt = *gHuntSession;
    const uint32_t now = gGameApp->device->GetTime();
    if (!placed || !LockPassed(now, lastPull, kPullMs))
        return nullptr;
    // Counts from the actual frame, not from the planned time: a pull 2016 ms after the last one
    // puts the next at least 2000 ms after that, and late frames are not made up for.
    lastPull = static_cast<int32_t>(now);
    const Vector3 q = PositionOf(placed);
    const Vector3 wind = hunt.WindVector();
    for (qListNode<Creature>* node = hunt.creatures.head; node; node = node->next)
    {
        Creature& creature = *node->item;
        if (!Pulls(creature, q))
            continue;
        if (kind.windTest && !PassesWindTest(creature.position - q, wind))
            continue;
        // Flipped after the tests, so those judged the creature's state before the flip.
        if (hunt.deadlyLures)
            FlipLife(creature);
        // A pull that does not wear off, toward the object.
        creature.Attract(1.0f, 0.0f);
        creature.SetAttractPoint(q.x, q.y, q.z);
    }
    return nullptr;
}

DeerDecoy::DeerDecoy() : PlacedAttractor(kDeerDecoy) {}
TurkeyDecoy::TurkeyDecoy() : PlacedAttractor(kTurkeyDecoy) {}
PronghornDecoy::PronghornDecoy() : PlacedAttractor(kPronghornDecoy) {}
Feeder::Feeder() : PlacedAttractor(kFeeder) {}
AllSpeciesFeeder::AllSpeciesFeeder() : PlacedAttractor(kAllSpeciesFeeder) {}
