/*
 * Drives short-lived objects through an owning list. AddChild puts each at the head, Update steps
 * them, and UpdateChildren draws them and deletes the finished ones; the destructor deletes the
 * rest.
 */
#include "game/hunt/ChildList.h"

ChildList::~ChildList()
{
    if (GetParent())
        Detach();
    DeleteAll();
}

const Matrix4* ChildList::Update(float seconds)
{
    for (qListNode<ChildObject>* node = objects.head; node; node = node->next)
        node->item->Update();
    return qFrame::Update(seconds);
}

bool ChildList::UpdateChildren(qDevice* device)
{
    for (qListNode<ChildObject>* node = objects.head; node;)
    {
        // Read before Draw, because a finished node is unlinked and cannot lead the walk on.
        qListNode<ChildObject>* next = node->next;
        if (!node->item->Draw(device))
        {
            ChildObject* finished = node->item;
            objects.Unlink(node);
            delete finished;
        }
        node = next;
    }
    return true;
}

void ChildList::AddChild(ChildObject* object)
{
    objects.AddHead(object);
}

void ChildList::DeleteAll()
{
    while (objects.head)
    {
        ChildObject* object = objects.head->item;
        objects.Unlink(objects.head);
        delete object;
    }
}
