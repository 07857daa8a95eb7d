#pragma once

#include "game/equipment/Tool.h"

#include <cstdint>
#include <span>

class Creature;
class qTerrainObject;

//! What one decoy or feeder is: its folder, the property line of its object kind, the noun
//! of its messages, its slot among the hunt's placed attractors and whom it pulls.
struct AttractorKind
{
    //! The folder of "icon.tga" under "GameData/Items/".
    const char* folder;
    //! The first word of the object kind's property line that marks it.
    const char* property;
    //! "decoy" or "feeder".
    const char* noun;
    int32_t slot;
    //! Species indexes pulled; empty when statusZero decides.
    std::span<const int32_t> species;
    //! Pulls every species of status 0 (neither protected nor varmint).
    bool statusZero;
    //! Squared reach in world units.
    float reach2;
    //! Feeders: pulls only creatures downwind of the object.
    bool windTest;
};

//! An item the hunter sets down ten units ahead and picks up again. While it stands the hunt
//! updates it every frame; every two seconds it pulls the animals of its species toward
//! itself. While any stands, calls and lures pull nobody.
class PlacedAttractor : public Tool
{
public:
    static constexpr uint32_t kPullMs = 2000;
    static constexpr float kPlaceAhead = 10.0f;
    static constexpr float kMinGroundNormalY = 0.95f;
    //! Squared distance within which another placed object refuses the place.
    static constexpr float kClearance2 = 100.0f;
    static constexpr float kPickUpReach = 200.0f;
    static constexpr int32_t kMessageMs = 3000;

    //! The area's object kind of the placed object; -1 until looked up.
    int32_t kindIndex = -1;
    //! The object standing in the world, or null (the terrain owns it).
    qTerrainObject* placed = nullptr;
    //! Device time (ms) of the placing, then of the last pull.
    int32_t lastPull = 0;

    //! The icon; nothing stands.
    void Load(qDevice* device);
    //! Nothing to let go of: the placed object belongs to the terrain.
    void Release() override {}
    //! Places the object, or picks it up when one stands; ends the tool.
    bool Activate() override;
    //! The pull, every two seconds.
    const Matrix4* Update(float seconds) override;

    //! Whether ground of the normal (normalised here; kept as it is at length 0) is flat
    //! enough to set the object on.
    static bool GroundAccepts(const Vector3& normal);
    //! Whether the creature passes the state, species and reach tests of a pull from q.
    bool Pulls(const Creature& creature, const Vector3& q) const;

    const AttractorKind& kind;

protected:
    explicit PlacedAttractor(const AttractorKind& kindOfTool);

private:
    void PickUp();
    void Place();
    //! The HUD message, the noun put in for %s (with a capital first letter when capitalised).
    void Message(const char* format, bool capitalised = false);
};

#define TESK_ATTRACTOR_TOOL(Name)                                                                                      \
    class Name final : public PlacedAttractor                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        Name();                                                                                                        \
    };
TESK_ATTRACTOR_TOOL(DeerDecoy)
TESK_ATTRACTOR_TOOL(TurkeyDecoy)
TESK_ATTRACTOR_TOOL(PronghornDecoy)
TESK_ATTRACTOR_TOOL(Feeder)
TESK_ATTRACTOR_TOOL(AllSpeciesFeeder)
#undef TESK_ATTRACTOR_TOOL
