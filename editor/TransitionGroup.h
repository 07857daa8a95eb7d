#pragma once

#include <array>
#include <cstdint>
#include <string>

//! A rule blending a base ground into a second ground: 14 slots of 20 entries, each a tile
//! number or -1 for none. Slot 0 holds the base ground, slot 1 the second ground, slots 2
//! to 13 the tiles for the neighbour cases. The group is in its full form (twelve cases)
//! when slot 5 has a first entry, else in its three-tile form (slots 2 to 4).
struct TransitionGroup
{
    static constexpr int32_t kSlots = 14;
    static constexpr int32_t kEntries = 20;
    //! Longest name kept.
    static constexpr size_t kNameLength = 255;
    using Slots = std::array<std::array<int32_t, kEntries>, kSlots>;

    //! tiles[slot][entry].
    Slots tiles{};
    std::string name;
    TransitionGroup* next = nullptr;

    bool FullForm() const { return tiles[5][0] != -1; }
    //! Whether any entry of the slot is the tile (-1 finds an empty entry).
    bool SlotContains(int32_t slot, int32_t tile) const;
    //! One past the last transition slot in use: scans of slots 2 to 13 stop at the first
    //! whose first entry is -1.
    int32_t TransitionSlotEnd() const;
    //! Whether the tile is an entry of a transition slot in use.
    bool IsTransitionTile(int32_t tile) const;
    //! "%d to %d": the first tiles of slots 0 and 1.
    std::string FirstTilesName() const;
};

//! The map's transition groups, in the order they were added.
class TransitionGroupList
{
public:
    TransitionGroupList() = default;
    ~TransitionGroupList() { Clear(); }
    TransitionGroupList(const TransitionGroupList&) = delete;
    TransitionGroupList& operator=(const TransitionGroupList&) = delete;

    //! A new group at the tail holding copies of the slots and the name (cut to
    //! kNameLength).
    TransitionGroup* Add(const TransitionGroup::Slots& tiles, const std::string& name);
    //! Unlinks and frees the group; nothing for a group not in the list.
    void Remove(TransitionGroup* group);
    //! The first group with the tile in any slot, or null.
    TransitionGroup* Find(int32_t tile) const;
    //! The group at the position, or null.
    TransitionGroup* At(int32_t index) const;
    int32_t Count() const;
    void Clear();
    TransitionGroup* First() const { return head; }

private:
    TransitionGroup* head = nullptr;
};
