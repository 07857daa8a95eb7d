/*
 * Implements the tile lookups within one transition group and the singly linked list that owns the
 * groups. Add allocates a group and Remove and Clear free it, so a pointer to a group is valid
 * only until one of those takes it out. Lookups walk from the head and return the earliest match.
 */
#include "TransitionGroup.h"

#include <algorithm>

bool TransitionGroup::SlotContains(int32_t slot, int32_t tile) const
{
    const auto& entries = tiles[slot];
    return std::find(entries.begin(), entries.end(), tile) != entries.end();
}

int32_t TransitionGroup::TransitionSlotEnd() const
{
    // With first entries in slots 2 and 3 but -1 in slot 4 the result is 4, and later slots are
    // ignored even if filled. With slot 2 unused it is 2, an empty range.
    int32_t slot = 2;
    while (slot < kSlots && tiles[slot][0] != -1)
        ++slot;
    return slot;
}

bool TransitionGroup::IsTransitionTile(int32_t tile) const
{
    const int32_t end = TransitionSlotEnd();
    for (int32_t slot = 2; slot < end; ++slot)
        if (SlotContains(slot, tile))
            return true;
    return false;
}

std::string TransitionGroup::FirstTilesName() const
{
    return std::to_string(tiles[0][0]) + " to " + std::to_string(tiles[1][0]);
}

TransitionGroup* TransitionGroupList::Add(const TransitionGroup::Slots& tiles, const std::string& name)
{
    auto* group = new TransitionGroup{tiles, name.substr(0, TransitionGroup::kNameLength), nullptr};
    // Walking the links instead of the groups lets an empty list and a tail append share one path,
    // since head is itself a link.
    TransitionGroup** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = group;
    return group;
}

void TransitionGroupList::Remove(TransitionGroup* group)
{
    for (TransitionGroup** link = &head; *link; link = &(*link)->next)
        if (*link == group)
        {
            *link = group->next;
            delete group;
            return;
        }
}

TransitionGroup* TransitionGroupList::Find(int32_t tile) const
{
    // Searches all 14 slots, the two grounds included, unlike IsTransitionTile.
    for (TransitionGroup* group = head; group; group = group->next)
        for (int32_t slot = 0; slot < TransitionGroup::kSlots; ++slot)
            if (group->SlotContains(slot, tile))
                return group;
    return nullptr;
}

TransitionGroup* TransitionGroupList::At(int32_t index) const
{
    TransitionGroup* group = head;
    for (; group && index > 0; --index)
        group = group->next;
    // A negative index skips the loop and fails this test. In a list of two groups, index 2 ends
    // on the null after the tail.
    return index == 0 ? group : nullptr;
}

int32_t TransitionGroupList::Count() const
{
    int32_t count = 0;
    for (TransitionGroup* group = head; group; group = group->next)
        ++count;
    return count;
}

void TransitionGroupList::Clear()
{
    while (head)
    {
        // Saved first because the delete takes the link with it.
        TransitionGroup* next = head->next;
        delete head;
        head = next;
    }
}
