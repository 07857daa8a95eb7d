#include "qFrame/qFrame.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

qFrame::~qFrame()
{
    Detach();
    while (qListNode<qFrame>* node = children.head)
    {
        qFrame* child = node->item;
        if (child && child->parent == this)
            child->Detach();
        // A node the child's Detach did not take away is dropped here, so the loop always ends.
        if (children.head == node)
        {
            if (child && child->parent == this)
                child->parent = nullptr;
            children.Unlink(node);
        }
    }
}

const Matrix4* qFrame::Update(float)
{
    Matrix4 m;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m.at(r, c) = orientation.at(r, c);
        m.at(r, 3) = 0.0f;
    }
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
    // diag(scale, 1) × local: the axis rows are scaled, the translation row is not.
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m.at(r, c) *= scale[r];
    local = m;
    world = parent ? local * parent->world : local;
    return &world;
}

void qFrame::UpdateTree(float timeStep)
{
    Update(timeStep);
    for (qListNode<qFrame>* cur = children.head; cur;)
    {
        if (cur->item == nullptr)
        {
            std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", "cur->data != 0", "Src/qFrame", 61);
            std::abort();
        }
        // Taken first, so a child that detaches itself while updating does not end the walk.
        qListNode<qFrame>* next = cur->next;
        cur->item->UpdateTree(timeStep);
        cur = next;
    }
}

void qFrame::SetParent(qFrame* newParent)
{
    if (newParent == parent)
        return;
    if (!newParent)
    {
        Detach();
        return;
    }
    // A frame under itself would make UpdateTree recurse without end.
    for (const qFrame* f = newParent; f; f = f->parent)
        if (f == this)
            return;
    if (parent)
        parent->children.Remove(this);
    parent = newParent;
    parent->children.AddHead(this);
}

void qFrame::Detach()
{
    if (!parent)
        return;
    parent->children.Remove(this);
    parent = nullptr;
}

qFrame* qFrame::FindChild(const char* childName) const
{
    if (!childName)
        return nullptr;
    for (qListNode<qFrame>* node = children.head; node; node = node->next)
        if (node->item && strncasecmp(node->item->name, childName, kNameSize) == 0)
            return node->item;
    return nullptr;
}
