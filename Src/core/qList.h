#pragma once

#include <cstdint>

//! One link of a qList: allocated apart from its item, which it never owns.
template <class T> struct qListNode
{
    qListNode* next = nullptr;
    qListNode* prev = nullptr;
    T* item = nullptr;
};

//! The engine's doubly linked list of item pointers. The list owns its nodes and never
//! its items. New items go in at the head, so every walk meets the newest item first.
//! The same item may be held by several nodes; each operation acts on the first node
//! (from the head) that holds it.
template <class T> class qList
{
public:
    qListNode<T>* head = nullptr;
    qListNode<T>* tail = nullptr;
    int32_t count = 0;

    qList() = default;
    qList(const qList&) = delete;
    qList& operator=(const qList&) = delete;

    //! Frees every node; the items survive.
    ~qList()
    {
        while (head)
            Unlink(head);
    }

    //! Inserts item at the head and returns its new node.
    qListNode<T>* AddHead(T* item)
    {
        auto* node = new qListNode<T>;
        node->next = head;
        node->item = item;
        if (head)
            head->prev = node;
        else
            tail = node;
        head = node;
        ++count;
        return node;
    }

    //! Unlinks and frees the first node holding item; nothing when none does. The item is not deleted.
    void Remove(T* item)
    {
        if (qListNode<T>* node = Find(item))
            Unlink(node);
    }

    //! The first node holding item, or null.
    qListNode<T>* Find(T* item) const
    {
        for (qListNode<T>* node = head; node; node = node->next)
            if (node->item == item)
                return node;
        return nullptr;
    }

    //! The item index places from the head (0 = head); null when index is negative or not below the count.
    T* GetAt(int32_t index) const
    {
        if (index < 0 || index >= count)
            return nullptr;
        qListNode<T>* node = head;
        for (; node && index > 0; --index)
            node = node->next;
        return node ? node->item : nullptr;
    }

    //! Unlinks and frees node, which must belong to this list.
    void Unlink(qListNode<T>* node)
    {
        if (node->prev)
            node->prev->next = node->next;
        else
            head = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail = node->prev;
        --count;
        delete node;
    }
};
