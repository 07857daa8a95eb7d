#pragma once

#include <cstdint>

class Tool;
class qDevice;

// The item ids 0..76, the class each makes and the single global instance of each id; the
// tools Hunter::Setup makes for every hunt, with their global instances. Classes join the
// tables as they are built: an id whose class is not there makes nothing.

constexpr int32_t kItemIdCount = 77;
//! The canteen: made again on every factory call, so the factory refills it.
constexpr int32_t kCanteenItem = 14;
constexpr int32_t kRadioItem = 4;

//! Constructs a tool of the id's class and runs its loader; the loader's TeskError passes
//! through and nothing is left behind.
using ItemMaker = Tool* (*)(qDevice* device, int32_t id);

struct ItemClass
{
    //! Null: the id names no class, or its class is not built.
    ItemMaker make = nullptr;
    //! Weapons and the canteen: destroyed and made anew on every factory call.
    bool remadeEachCall = false;
};

//! The class of the id; an empty one outside 0..76.
ItemClass ItemClassOf(int32_t id);
//! The id's current instance; null outside 0..76, for ids naming no class and before it is
//! made. Makes nothing.
Tool* GetItemInstance(int32_t id);
//! The instance the item factory puts into a slot: made (and loaded) when missing, made
//! anew for weapons and the canteen, else the existing one. Null for an id that makes
//! nothing. Throws the loader's TeskError.
Tool* ProvideItemInstance(qDevice* device, int32_t id);

//! The tools Hunter::Setup makes, in the order it makes them.
enum class SetupTool
{
    EscMenuPanel,
    BuyTagsPanel,
    ConversationPanel,
    SleepPanel,
    SaveGamePanel,
    LoadGamePanel,
    Boat,
    Atv,
    Truck,
    Snowmobile,
    TrackFinder,
    TrophyDisplay,
    Target5,
    Target25,
    Target50,
    Target95,
    TargetIn,
    TargetOut,
    Lodge,
    Scope4X,
    Scope6X,
    Count
};

//! The tool's current instance, or null.
Tool* GetSetupTool(SetupTool which);
//! Makes the tool anew (destroying the one there) and loads it; null when its class is not
//! built. Throws the loader's TeskError.
Tool* MakeSetupTool(qDevice* device, SetupTool which);

//! Puts a tool made elsewhere in the Setup tool's place, destroying the one there; the table
//! owns it from now on.
Tool* PlaceSetupTool(SetupTool which, Tool* tool);
//! Puts a tool made elsewhere in the id's place, destroying the one there; the table owns it
//! from now on. Null outside 0..76 (the tool is then not taken).
Tool* PlaceItemInstance(int32_t id, Tool* tool);

//! Takes the tool out of every place of the hunt that can point at it (slots, the active and
//! dragged tool, placed attractors, the hunter's vehicle), then deletes it. Null does nothing.
void DestroyTool(Tool* tool);
//! Destroys the id's instance and clears its pointer.
void DestroyItemInstance(int32_t id);
//! Destroys every item and Setup tool instance and clears the pointers (teardown).
void DestroyAllTools();
