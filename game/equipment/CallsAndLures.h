#pragma once

#include "game/equipment/Tool.h"

#include <cstdint>
#include <span>

class Creature;
class Sound2D;

//! What one call, lure, scent or rattling bag is: its folder and sound, whom it pulls, how
//! far, and whether the wind has to carry it.
struct CallKind
{
    //! The folder of "icon.tga" under "GameData/Items/".
    const char* folder;
    //! The sound file under "Sound/".
    const char* soundFile;
    //! Species indexes pulled; empty for the scent and the rattling bag.
    std::span<const int32_t> species;
    //! Squared reach in world units; 0 for the scent.
    float reach2;
    //! Lures: pulls only creatures downwind of the hunter.
    bool windTest;
    //! The rattling bag: pulls every species in season with its rattles flag.
    bool rattles;
    //! The cover scent: lowers the hunter's scent instead of pulling.
    bool coverScent;
};

//! A single-use item that plays its sound and pulls nearby animals of its species toward
//! the hunter, at most once every two seconds of device time. Clicking it in the HUD makes
//! it the active tool only for the length of its Activate.
class CallTool : public Tool
{
public:
    static constexpr uint32_t kLockMs = 2000;
    static constexpr float kScentDrop = 20.0f;

    //! The tool's sound, owned.
    Sound2D* sound = nullptr;
    //! Device time (ms) of the last accepted use; -1 after loading.
    int32_t lastUse = -1;

    ~CallTool() override;
    //! The icon and the sound; throws TeskError "Can't load <file>" when the sound does not load.
    void Load(qDevice* device);
    void Release() override;
    //! The use: ends the tool at once; within the lock nothing happens.
    bool Activate() override;

    //! Whether the creature passes every test of the use, before the wind's draw.
    bool Pulls(const Creature& creature, const Vector3& hunterPosition) const;

    const CallKind& kind;

protected:
    explicit CallTool(const CallKind& kindOfTool);
};

//! Whether a creature at the offset from the source passes the wind test: the unit offset
//! (kept as it is at length 0) along the wind must be positive and at least the draw
//! (Rand() mod 32000) / 32000.
bool PassesWindTest(const Vector3& offset, const Vector3& wind);
//! The deadly-lures cheat: a living creature dies where it stands, a dead one comes back
//! travelling at full health.
void FlipLife(Creature& creature);
//! Whether the device clock has moved on by at least lockMs since since, across its wrap.
bool LockPassed(uint32_t now, int32_t since, uint32_t lockMs);

#define TESK_CALL_TOOL(Name)                                                                                           \
    class Name final : public CallTool                                                                                 \
    {                                                                                                                  \
    public:                                                                                                            \
        Name();                                                                                                        \
    };
TESK_CALL_TOOL(CoverScent)
TESK_CALL_TOOL(DeerCall)
TESK_CALL_TOOL(RattlingBag)
TESK_CALL_TOOL(WhitetailLure)
TESK_CALL_TOOL(MuleDeerLure)
TESK_CALL_TOOL(ElkLure)
TESK_CALL_TOOL(BearLure)
TESK_CALL_TOOL(PronghornCall)
TESK_CALL_TOOL(MooseCall)
TESK_CALL_TOOL(ElkCall)
TESK_CALL_TOOL(PredatorCall)
TESK_CALL_TOOL(TurkeyCall)
#undef TESK_CALL_TOOL
