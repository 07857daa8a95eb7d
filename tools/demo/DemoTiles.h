#pragma once

#include <array>
#include <cstdint>

// The demo area's tile numbers. Grass is the base ground of the one transition group, sand
// and mud its second ground; the twelve transition tiles follow the group's slots 2 to 13.
namespace DemoTiles
{
constexpr uint16_t kGrass = 0;
constexpr uint16_t kGrassVariation = 1;
constexpr uint16_t kSand = 2;
constexpr uint16_t kSandVariation = 3;
constexpr uint16_t kFirstTransition = 4; //!< slot s (2..13) is tile kFirstTransition + s - 2
constexpr uint16_t kRock = 16;
constexpr uint16_t kForestFloor = 17;
constexpr uint16_t kMud = 18;
constexpr uint16_t kMeadow = 19;
//! A paved square of 2 x 2 tiles, numbered row by row, placed as one tile group.
constexpr uint16_t kFirstPaving = 20;
constexpr int kPavingColumns = 2;
constexpr int kPavingRows = 2;
constexpr int kCount = 24;

constexpr int kSlots = 14;
constexpr int kEntries = 20;
constexpr int kFirstTransitionSlot = 2;

//! Which neighbours hold second ground in a transition slot: the sides (left, above,
//! right, below) and, for the corner slots, the one diagonal.
struct SlotShape
{
    bool left, above, right, below;
    bool aboveLeft, aboveRight, belowRight, belowLeft;
};

//! The shape of transition slot 2..13.
SlotShape ShapeOfSlot(int slot);

//! The group's slots: slot, entry -> tile or -1.
using TransitionSlots = std::array<std::array<int32_t, kEntries>, kSlots>;
TransitionSlots GrassToSandGroup();

//! The transition slot for the neighbours of a base-ground cell (each true when that
//! neighbour is second ground), in the order the editor's Generate Transitions tests
//! them; -1 when none applies.
int TransitionSlotFor(bool left, bool above, bool right, bool below, bool aboveLeft, bool aboveRight, bool belowRight,
                      bool belowLeft);
} // namespace DemoTiles
