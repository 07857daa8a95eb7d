/*
 * Edits the singly linked list of selected vertices through a reference to its head, so the
 * caller's pointer follows each change and ends null when the list empties.
 */
#include "VertexSelection.h"

void FreeVertexSelection(VertexSelection*& list)
{
    while (list)
    {
        VertexSelection* next = list->next;
        delete list;
        list = next;
    }
}

void ToggleVertices(VertexSelection*& list, const std::vector<GridCell>& vertices)
{
    for (const GridCell& vertex : vertices)
    {
        VertexSelection** link = &list;
        while (*link && !((*link)->column == vertex.column && (*link)->row == vertex.row))
            link = &(*link)->next;
        // The search stops at the matching link or at the null tail link, so removal and appending
        // both write through link.
        if (*link)
        {
            VertexSelection* selected = *link;
            *link = selected->next;
            delete selected;
        }
        else
            *link = new VertexSelection{vertex.column, vertex.row, nullptr};
    }
}
