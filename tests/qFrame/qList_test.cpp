#include "core/qList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Item
{
    int value;
};

std::vector<int> Walk(const qList<Item>& list)
{
    std::vector<int> values;
    const qListNode<Item>* last = nullptr;
    for (const qListNode<Item>* node = list.head; node; node = node->next)
    {
        EXPECT_EQ(node->prev, last);
        values.push_back(node->item->value);
        last = node;
    }
    EXPECT_EQ(list.tail, last);
    EXPECT_EQ(list.count, int32_t(values.size()));
    return values;
}
} // namespace

TEST(qList, NewItemsComeFirst)
{
    Item a{1}, b{2}, c{3};
    qList<Item> list;
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.AddHead(&a)->item, &a);
    list.AddHead(&b);
    list.AddHead(&c);
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.GetAt(0), &c);
    EXPECT_EQ(list.GetAt(2), &a);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.Find(&b), list.head->next);
}

TEST(qList, RemoveTakesOnlyTheFirstNodeHoldingTheItem)
{
    Item a{1}, b{2}, c{3}, absent{9};
    qList<Item> list;
    list.AddHead(&a);
    list.AddHead(&b);
    list.AddHead(&a);
    list.AddHead(&c);

    list.Remove(&absent);
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 1, 2, 1}));
    EXPECT_EQ(list.Find(&absent), nullptr);

    list.Remove(&a); // the node nearer the head
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 2, 1}));
    list.Remove(&c); // the head
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 1}));
    list.Remove(&a); // the tail
    EXPECT_EQ(Walk(list), (std::vector<int>{2}));
    list.Remove(&b); // the last one
    EXPECT_EQ(Walk(list), (std::vector<int>{}));
    EXPECT_EQ(list.head, nullptr);
    list.AddHead(&c);
    EXPECT_EQ(Walk(list), (std::vector<int>{3}));
}

TEST(qList, OwnsItsNodesAndNeverItsItems)
{
    // The items live on the heap: deleting them through the list would be a double free,
    // and a node left behind would be a leak; the sanitizers report either.
    auto* a = new Item{1};
    auto* b = new Item{2};
    {
        auto* list = new qList<Item>;
        list->AddHead(a);
        list->AddHead(b);
        list->AddHead(a);
        delete list;
    }
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(b->value, 2);
    delete a;
    delete b;
}
