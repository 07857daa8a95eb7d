#pragma once

#include "TransitionGroup.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

//! What the transition group window edits, apart from its widgets: the current group of
//! the list and, per slot, the entry shown.
class TransitionEditing
{
public:
    explicit TransitionEditing(TransitionGroupList& groups) : groups(groups) {}

    //! The window opens: the first group becomes current.
    void Show();
    //! Renames every group "%d to %d" after its first tiles and returns the names in list
    //! order.
    std::vector<std::string> RefreshNames();
    //! A group with tile 0 as entry 0 of every slot and nothing else, appended and made
    //! current; every slot shows entry 0.
    void New();
    //! Removes the current group; the next one, or else the first, becomes current.
    void Delete();
    //! Appends a copy of the current group and makes it current.
    void Copy();
    //! The group at the list position becomes current; every slot shows entry 0.
    void Choose(int32_t index);
    //! The slot shows the next or previous entry, within 0..19.
    void SpinUp(int32_t slot);
    void SpinDown(int32_t slot);
    //! The texture picker's answer for the slot's shown entry: -1 nothing, 0 empty (never
    //! entry 0), tile + 1 that tile.
    void Pick(int32_t slot, int32_t answer);

    TransitionGroup* Current() const { return current; }
    //! The current group's position in the list, -1 without one.
    int32_t CurrentIndex() const;
    //! The entry the slot shows.
    int32_t Entry(int32_t slot) const { return entries[slot]; }
    //! The tile the slot shows, -1 for an empty entry or without a group.
    int32_t TileAt(int32_t slot) const;

private:
    TransitionGroupList& groups;
    TransitionGroup* current = nullptr;
    std::array<int32_t, TransitionGroup::kSlots> entries{};
};
