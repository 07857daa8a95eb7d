/*
 * Runs the hunter's calls, lures and cover scent as a single behaviour driven by a table of kinds.
 * A use goes through Activate, which checks the time lock, puts the tool away, plays the sound,
 * and then either lowers the hunter's scent or walks the hunt's creatures. Pulls decides which
 * creatures are reached, and PassesWindTest adds a chance for the lures. Load has to run before
 * the first use, as it sets up the sound and the lock's starting time.
 */
#include "game/equipment/CallsAndLures.h"

#include "core/Random.h"
#include "core/TeskError.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/platform/Sound2D.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <string>

namespace
{
// Reaches are kept squared because Pulls compares them with a squared distance.
constexpr float kCallReach2 = 1000.0f * 1000.0f;
constexpr float kRattleReach2 = 750.0f * 750.0f;

// Contains every index of the whitetail and mule deer lists, and also 72, 73 and 92 to 95.
constexpr int32_t kDeerCallSpecies[] = {15, 16, 60, 61, 64, 65, 66, 67, 72, 73, 78, 79, 92, 93, 94, 95, 112, 113};
constexpr int32_t kWhitetailSpecies[] = {60, 61, 64, 65, 66, 67, 112, 113};
constexpr int32_t kMuleDeerSpecies[] = {15, 16, 78, 79};
constexpr int32_t kElkSpecies[] = {17, 18, 76, 77, 86, 87, 98, 99};
constexpr int32_t kBearSpecies[] = {23, 24, 62, 63, 102, 103, 120, 121};
constexpr int32_t kPronghornSpecies[] = {52, 53, 70, 71};
constexpr int32_t kMooseSpecies[] = {19, 20, 82, 83, 106, 107, 122, 123};
// Includes every index of the bear list, so bears answer to this call as well as to their lure.
constexpr int32_t kPredatorSpecies[] = {23, 24, 33, 34,  35,  36,  38,  62,  63,  88,  89, 90,
                                        91, 96, 97, 100, 101, 102, 103, 110, 111, 120, 121};
constexpr int32_t kTurkeySpecies[] = {31, 32};

// The three flags at the end of a row are windTest, rattles and coverScent. Cover scent needs no
// species or reach, because Activate returns before looking at creatures.
const CallKind kCoverScent{"CScent", "CScent.wav", {}, 0.0f, false, false, true};
const CallKind kDeerCall{"DeerCall", "DeerCall.wav", kDeerCallSpecies, kCallReach2, false, false, false};
// The species list is empty because a rattling tool asks the species' own rattles flag instead.
const CallKind kRattlingBag{"RattBag", "RattBag.wav", {}, kRattleReach2, false, true, false};
const CallKind kWhitetailLure{"WTLure", "WTLure.wav", kWhitetailSpecies, kCallReach2, true, false, false};
const CallKind kMuleDeerLure{"MDLure", "MDLure.wav", kMuleDeerSpecies, kCallReach2, true, false, false};
const CallKind kElkLure{"LureElk", "ElkLure.wav", kElkSpecies, kCallReach2, true, false, false};
const CallKind kBearLure{"LureBear", "BearLure.wav", kBearSpecies, kCallReach2, true, false, false};
const CallKind kPronghornCall{
    "CallPronghorn", "CallPronghorn.wav", kPronghornSpecies, kCallReach2, false, false, false};
const CallKind kMooseCall{"CallMoose", "CallMoose.wav", kMooseSpecies, kCallReach2, false, false, false};
const CallKind kElkCall{"CallElk", "CallElk.wav", kElkSpecies, kCallReach2, false, false, false};
const CallKind kPredatorCall{"CallPredator", "CallPredator.wav", kPredatorSpecies, kCallReach2, false, false, false};
const CallKind kTurkeyCall{"CallTurkey", "CallTurkey.wav", kTurkeySpecies, kCallReach2, false, false, false};
} // namespace

bool LockPassed(uint32_t now, int32_t since, uint32_t lockMs)
{
    // Unsigned subtraction: the difference stays right when the device clock wraps.
    return now - static_cast<uint32_t>(since) >= lockMs;
}

bool PassesWindTest(const Vector3& offset, const Vector3& wind)
{
    const float length = Length(offset);
    const Vector3 v = length != 0.0f ? offset * (1.0f / length) : offset;
    const float c = Dot(v, wind);
    // The random number runs in steps of 1/32000 from 0 to just below 1, so c = 0.5 passes about
    // half the time. Creatures upwind, across the wind or exactly at the hunter's place give c <=
    // 0 and fail without drawing a number.
    return c > 0.0f && static_cast<float>(Rand() % 32000) * 0.00003125f <= c;
}

// Works as a toggle: a second use on the same creature brings it back with health 100.
void FlipLife(Creature& creature)
{
    if (creature.GetHealth() > 0)
    {
        creature.SetHealth(0);
        creature.SetState(Creature::kDead, -1);
    }
    else
    {
        creature.SetHealth(100);
        creature.SetState(Creature::kTravelling, -1);
    }
}

CallTool::CallTool(const CallKind& kindOfTool) : kind(kindOfTool)
{
    allowsRunning = 1;
    movable = 1;
}

CallTool::~CallTool()
{
    CallTool::Release();
}

void CallTool::Load(qDevice* device)
{
    LoadIcon(device, (std::string("GameData/Items/") + kind.folder + "/icon.tga").c_str());
    // Loading again replaces the earlier sound instead of leaking it.
    delete sound;
    sound = new Sound2D;
    // On failure the Sound2D stays in the member, and Release or the destructor frees it.
    if (sound->Create(gGameApp->soundSystem, (std::string("Sound/") + kind.soundFile).c_str()) < 0)
        throw TeskError("Can't load %s", kind.soundFile);
    // LockPassed takes -1 as now + 1 ms elapsed, so the first use passes as soon as the clock
    // reaches kLockMs - 1.
    lastUse = -1;
}

void CallTool::Release()
{
    delete sound;
    sound = nullptr;
    Tool::Release();
}

bool CallTool::Pulls(const Creature& creature, const Vector3& hunterPosition) const
{
    const SpeciesInfo* species = creature.GetSpecies();
    if (!species)
        return false;
    if (kind.rattles && species->value < 0)
        return false;
    // Relies on the order of the state values: any state numbered above kTravelling ignores the
    // tool.
    if (creature.GetState() > Creature::kTravelling)
        return false;
    if (kind.rattles ? !species->rattles
                     : std::find(kind.species.begin(), kind.species.end(), species->index) == kind.species.end())
        return false;
    const Vector3 offset = creature.position - hunterPosition;
    // The reach itself is outside: an offset of (600, 0, 800) is exactly 1000 away and is not
    // pulled.
    return Dot(offset, offset) < kind.reach2;
}

// Returns false on every path and clears the active tool, so a call acts once and is never held in
// the hand.
bool CallTool::Activate()
{
    HuntSession& hunt = *gHuntSession;
    const uint32_t now = gGameApp->device->GetTime();
    if (!LockPassed(now, lastUse, kLockMs))
    {
        hunt.SetActiveTool(nullptr);
        return false;
    }
    // Written only once the lock has passed, so trying too early does not lengthen the wait.
    lastUse = static_cast<int32_t>(now);
    hunt.SetActiveTool(nullptr);
    // With no free sample handle the use still goes on.
    if (sound)
        sound->Play(100, 1);
    Hunter* hunter = hunt.hunter;
    if (!hunter)
        return false;
    if (kind.coverScent)
    {
        hunter->scent -= kScentDrop;
        return false;
    }
    const Vector3 wind = hunt.WindVector();
    for (qListNode<Creature>* node = hunt.creatures.head; node; node = node->next)
    {
        Creature& creature = *node->item;
        // Comes before the wind test, so random numbers are used up only for creatures the tool
        // could pull.
        if (!Pulls(creature, hunter->position))
            continue;
        if (kind.windTest && !PassesWindTest(creature.position - hunter->position, wind))
            continue;
        // Runs before Attract and does not skip it, so a creature just flipped is still attracted
        // below.
        if (hunt.deadlyLures)
            FlipLife(creature);
        // While any attractor is placed, calls play their sound but draw no creature.
        if (hunt.placedAttractorCount == 0)
            creature.Attract(1.0f, 1.0f);
    }
    return false;
}

// Each constructor below adds nothing beyond its row of the table, so a tool's reach, species or
// sound is changed there.
CoverScent::CoverScent() : CallTool(kCoverScent) {}
DeerCall::DeerCall() : CallTool(kDeerCall) {}
RattlingBag::RattlingBag() : CallTool(kRattlingBag) {}
WhitetailLure::WhitetailLure() : CallTool(kWhitetailLure) {}
MuleDeerLure::MuleDeerLure() : CallTool(kMuleDeerLure) {}
ElkLure::ElkLure() : CallTool(kElkLure) {}
BearLure::BearLure() : CallTool(kBearLure) {}
PronghornCall::PronghornCall() : CallTool(kPronghornCall) {}
MooseCall::MooseCall() : CallTool(kMooseCall) {}
ElkCall::ElkCall() : CallTool(kElkCall) {}
PredatorCall::PredatorCall() : CallTool(kPredatorCall) {}
TurkeyCall::TurkeyCall() : CallTool(kTurkeyCall) {}
