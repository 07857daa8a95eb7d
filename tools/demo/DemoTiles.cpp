/*
 * Holds the rules that tie a transition slot to the sides where second ground lies.
 * TransitionSlotFor goes from neighbours to slot and ShapeOfSlot from slot to neighbours, so the
 * two must be changed together. GrassToSandGroup lists the tiles in each slot.
 */
#include "DemoTiles.h"

namespace DemoTiles
{
SlotShape ShapeOfSlot(int slot)
{
    switch (slot)
    {
    case 2:
        return {false, false, false, false, false, false, true, false};
    case 3:
        return {false, false, false, false, false, false, false, true};
    case 4:
        return {false, false, false, false, false, true, false, false};
    case 5:
        return {false, false, false, false, true, false, false, false};
    case 6:
        return {false, false, true, false, false, false, false, false};
    case 7:
        return {false, false, false, true, false, false, false, false};
    case 8:
        return {true, false, false, false, false, false, false, false};
    case 9:
        return {false, true, false, false, false, false, false, false};
    case 10:
        return {true, true, false, false, false, false, false, false};
    case 11:
        return {false, true, true, false, false, false, false, false};
    case 12:
        return {true, false, false, true, false, false, false, false};
    case 13:
        return {false, false, true, true, false, false, false, false};
    default:
        return {};
    }
}

TransitionSlots GrassToSandGroup()
{
    TransitionSlots slots;
    for (auto& slot : slots)
        slot.fill(-1);
    // Every entry of the two grounds is filled, so the map's outside (which reads as -1)
    // never counts as second ground.
    const int32_t base[] = {kGrass, kGrassVariation};
    const int32_t second[] = {kSand, kSandVariation, kMud};
    for (int e = 0; e < kEntries; ++e)
    {
        // The grounds repeat through all 20 entries: grass tiles 0, 1, 0, 1 and second ground 2,
        // 3, 18, 2 and so on.
        slots[0][e] = base[e % 2];
        slots[1][e] = second[e % 3];
    }
    for (int s = kFirstTransitionSlot; s < kSlots; ++s)
        slots[s][0] = kFirstTransition + s - kFirstTransitionSlot;
    return slots;
}

// Tests run from two touching sides to one side to a lone diagonal, because a later test also fits
// the earlier cases. Left, above and right together give 10; left and right alone give 8, since no
// slot covers opposite sides.
int TransitionSlotFor(bool left, bool above, bool right, bool below, bool aboveLeft, bool aboveRight, bool belowRight,
                      bool belowLeft)
{
    if (left && above)
        return 10;
    if (above && right)
        return 11;
    if (right && below)
        return 13;
    if (below && left)
        return 12;
    if (left)
        return 8;
    if (above)
        return 9;
    if (right)
        return 6;
    if (below)
        return 7;
    if (aboveLeft)
        return 5;
    if (aboveRight)
        return 4;
    if (belowRight)
        return 2;
    if (belowLeft)
        return 3;
    return -1;
}
} // namespace DemoTiles
