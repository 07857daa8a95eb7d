/*
 * Keeps the editing state behind the transition group window: a pointer to the current group in a
 * list owned elsewhere, and the entry number each slot shows. Show picks the starting group,
 * Choose, New, Copy and Delete move the pointer, and Pick writes to the tile that the slot's entry
 * number points at. The current group may be null, so the editing methods check it first. Slot
 * numbers are used as indexes unchecked and must lie in 0..13.
 */
#include "TransitionEditing.h"

#include <algorithm>

void TransitionEditing::Show()
{
    current = groups.First();
}

std::vector<std::string> TransitionEditing::RefreshNames()
{
    std::vector<std::string> names;
    for (TransitionGroup* group = groups.First(); group; group = group->next)
    {
        group->name = group->FirstTilesName();
        names.push_back(group->name);
    }
    return names;
}

void TransitionEditing::New()
{
    TransitionGroup::Slots tiles;
    for (auto& slot : tiles)
    {
        slot.fill(-1);
        // A first entry other than -1 in each slot, slot 5 included, puts the new group in its
        // full form.
        slot[0] = 0;
    }
    current = groups.Add(tiles, "0 to 0");
    entries.fill(0);
}

void TransitionEditing::Delete()
{
    if (!current)
        return;
    // Read before Remove, which frees the current group.
    TransitionGroup* next = current->next;
    groups.Remove(current);
    current = next ? next : groups.First();
}

void TransitionEditing::Copy()
{
    if (current)
        current = groups.Add(current->tiles, current->name);
}

void TransitionEditing::Choose(int32_t index)
{
    if (TransitionGroup* chosen = groups.At(index))
        current = chosen;
    // Runs even when the index names no group: the current group then stays, but its slots go back
    // to entry 0.
    entries.fill(0);
}

void TransitionEditing::SpinUp(int32_t slot)
{
    if (current)
        entries[slot] = std::min(entries[slot] + 1, TransitionGroup::kEntries - 1);
}

void TransitionEditing::SpinDown(int32_t slot)
{
    if (current)
        entries[slot] = std::max(entries[slot] - 1, 0);
}

void TransitionEditing::Pick(int32_t slot, int32_t answer)
{
    if (!current || answer < 0)
        return;
    const int32_t entry = entries[slot];
    if (answer == 0)
    {
        // Entry 0 can't be emptied, because a -1 there would end the scan of transition slots or
        // change the group's form.
        if (entry != 0)
            current->tiles[slot][entry] = -1;
        return;
    }
    // Answers are shifted by one to leave 0 for empty, so answer 6 stores tile 5.
    current->tiles[slot][entry] = answer - 1;
}

int32_t TransitionEditing::CurrentIndex() const
{
    int32_t index = 0;
    for (TransitionGroup* group = groups.First(); group; group = group->next, ++index)
        if (group == current)
            return index;
    return -1;
}

int32_t TransitionEditing::TileAt(int32_t slot) const
{
    return current ? current->tiles[slot][entries[slot]] : -1;
}
