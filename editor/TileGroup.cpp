/*
 * Keeps tile groups in a singly linked list that owns them. Add allocates, Remove and Clear free,
 * and a pointer from Add, Find or First is good only until its group is freed.
 */
#include "TileGroup.h"

#include <algorithm>

TileGroup* TileGroupList::Add(int32_t width, int32_t height, std::vector<int32_t> ids)
{
    auto* group = new TileGroup{width, height, std::move(ids), head};
    head = group;
    return group;
}

void TileGroupList::Remove(TileGroup* group)
{
    // link points at the pointer that leads to the group, so unlinking the head needs no case of
    // its own.
    for (TileGroup** link = &head; *link; link = &(*link)->next)
        if (*link == group)
        {
            *link = group->next;
            delete group;
            return;
        }
}

TileGroup* TileGroupList::Find(int32_t tile) const
{
    for (TileGroup* group = head; group; group = group->next)
        if (std::find(group->ids.begin(), group->ids.end(), tile) != group->ids.end())
            return group;
    return nullptr;
}

void TileGroupList::Clear()
{
    while (head)
    {
        TileGroup* next = head->next;
        delete head;
        head = next;
    }
}
