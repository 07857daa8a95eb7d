/*
 * Exercises the frame hierarchy: linking and unlinking, child lookup, matrix building and the
 * recursive update. Tests link frames with SetParent, set orientation, position and scale, then
 * call Update for one frame or UpdateTree for a whole subtree and read local and world back. A
 * frame's world depends on its parent's world, so the order in which frames are updated matters.
 * NamedFrame writes its name to a shared vector on each Update, which turns that order into a list
 * of strings to compare.
 */
#include "qFrame/qFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A frame that notes the order in which UpdateTree reaches it.
struct NamedFrame : qFrame
{
    // Borrowed, and null when the test doesn't care about order; the vector must outlive the
    // updates.
    std::vector<std::string>* log = nullptr;

    NamedFrame(const char* frameName, std::vector<std::string>* updates = nullptr) : log(updates)
    {
        // A longer name is cut at kNameSize - 1 characters. The last byte isn't written here, so
        // its terminating zero has to come from qFrame's own initialisation.
        std::strncpy(name, frameName, kNameSize - 1);
    }
    const Matrix4* Update(float timeStep) override
    {
        // Noted before the base update, so the list shows when a frame was entered.
        if (log)
            log->push_back(name);
        return qFrame::Update(timeStep);
    }
};

// Orientation of a quarter turn about +y: x goes to -z, z goes to +x.
Matrix3 QuarterTurnY()
{
    Matrix3 m;
    // Row k is where axis k ends up, since vectors multiply from the left: row 0, (0, 0, -1), is
    // the image of x.
    const float rows[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k)
        m[k] = rows[k];
    return m;
}

void ExpectMatrix(const Matrix4& m, std::initializer_list<float> expected)
{
    int k = 0;
    // Elements are compared in storage order up to the end of the list, so a shorter list would
    // leave the rest unchecked.
    for (float e : expected)
    {
        EXPECT_NEAR(m[k], e, 1e-6f) << "element " << k;
        ++k;
    }
}
} // namespace

TEST(qFrame, DefaultsAreAnUnnamedIdentityRoot)
{
    qFrame f;
    EXPECT_STREQ(f.name, "");
    EXPECT_EQ(f.userText, nullptr);
    EXPECT_EQ(f.GetParent(), nullptr);
    EXPECT_EQ(f.GetChildCount(), 0);
    EXPECT_EQ(f.scale, Vector3(1, 1, 1));
    EXPECT_EQ(f.position, Vector3());
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(f.world[k], IdentityMatrix4[k]);
        EXPECT_EQ(f.local[k], IdentityMatrix4[k]);
    }
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(f.orientation[k], IdentityMatrix3[k]);
}

TEST(qFrame, ChildrenAreListedNewestFirst)
{
    qFrame root;
    NamedFrame a("A"), b("B"), c("C");
    a.SetParent(&root);
    b.SetParent(&root);
    c.SetParent(&root);
    EXPECT_EQ(root.GetChildCount(), 3);
    // Each SetParent inserts at the head, so C, attached last, has index 0.
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(root.GetChild(1), &b);
    EXPECT_EQ(root.GetChild(2), &a);
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(a.GetParent(), &root);
}

TEST(qFrame, FindChildLooksAtDirectChildrenWithoutRegardToCase)
{
    qFrame root;
    NamedFrame wheel("wheel"), body("Body"), bolt("bolt");
    wheel.SetParent(&root);
    body.SetParent(&root);
    bolt.SetParent(&wheel);
    EXPECT_EQ(root.FindChild("WHEEL"), &wheel);
    EXPECT_EQ(root.FindChild("body"), &body);
    EXPECT_EQ(root.FindChild("BOLT"), nullptr); // a grandchild
    // Neither a prefix nor a longer word matches: the comparison covers the whole name.
    EXPECT_EQ(root.FindChild("whee"), nullptr);
    EXPECT_EQ(root.FindChild("wheels"), nullptr);
    EXPECT_EQ(root.FindChild(nullptr), nullptr);

    // A name filling the whole field, as a model file may store it, still compares safely.
    NamedFrame full("");
    // Leaves no terminating zero in the field, so the lookup must stop at kNameSize by itself.
    std::memset(full.name, 'n', qFrame::kNameSize);
    full.SetParent(&root);
    const std::string longName(qFrame::kNameSize, 'N');
    EXPECT_EQ(root.FindChild(longName.c_str()), &full);
}

TEST(qFrame, SetParentMovesToTheHeadOfTheNewParent)
{
    qFrame first, second;
    NamedFrame a("A"), b("B");
    a.SetParent(&first);
    b.SetParent(&first);
    a.SetParent(&first); // unchanged: no second node
    EXPECT_EQ(first.GetChildCount(), 2);
    EXPECT_EQ(first.GetChild(0), &b);

    NamedFrame c("C");
    c.SetParent(&second);
    // Moving takes A out of the first list as well as putting it ahead of C in the second.
    a.SetParent(&second);
    EXPECT_EQ(first.GetChildCount(), 1);
    EXPECT_EQ(first.GetChild(0), &b);
    EXPECT_EQ(second.GetChild(0), &a);
    EXPECT_EQ(a.GetParent(), &second);

    a.Detach();
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(second.GetChildCount(), 1);
    a.Detach(); // a root: nothing
    EXPECT_EQ(second.GetChildCount(), 1);

    c.SetParent(nullptr); // as Detach
    EXPECT_EQ(c.GetParent(), nullptr);
    EXPECT_EQ(second.GetChildCount(), 0);
}

TEST(qFrame, AFrameCannotHangUnderItself)
{
    qFrame root, child, grandchild;
    child.SetParent(&root);
    grandchild.SetParent(&child);
    child.SetParent(&child);
    // Would close the loop root, child, grandchild, root. The request is ignored and the existing
    // links stay as they were.
    root.SetParent(&grandchild);
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(grandchild.GetChildCount(), 0);
    root.UpdateTree(0.0f); // ends
}

TEST(qFrame, LocalMatrixFromOrientationPositionAndScale)
{
    qFrame f;
    f.orientation = QuarterTurnY();
    f.position = {5, 6, 7};
    EXPECT_EQ(f.Update(0.1f), &f.world);
    // Each orientation row is padded with a 0, and the position fills elements 12 to 14.
    ExpectMatrix(f.local, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1});
    ExpectMatrix(f.world, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1});

    f.scale = {2, 1, 1}; // the first row doubles, the translation stays
    f.Update(0.1f);
    ExpectMatrix(f.local, {0, 0, -2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 1});

    f.scale = {1, 3, 0.5f};
    f.Update(0.1f);
    // Element 2 is back from -2 to -1: Update rebuilds the matrix from the fields and doesn't
    // build on the previous result.
    ExpectMatrix(f.local, {0, 0, -1, 0, 0, 3, 0, 0, 0.5f, 0, 0, 0, 5, 6, 7, 1});
}

TEST(qFrame, WorldIsLocalTimesTheParentsWorld)
{
    qFrame parent, child;
    child.SetParent(&parent);
    parent.orientation = QuarterTurnY();
    parent.position = {10, 0, 0};
    parent.scale = {2, 2, 2};
    child.position = {1, 2, 3};

    // The parent's world matrix is used as last computed.
    child.Update(0.0f);
    // The parent's fields are set but its world is still the identity, so the child shows its own
    // translation alone.
    ExpectMatrix(child.world, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});

    parent.UpdateTree(0.0f);
    // (1, 2, 3) scaled by 2, turned (x to -z, z to +x), then moved by (10, 0, 0).
    ExpectMatrix(child.world, {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 16, 4, -2, 1});
    // The steps are (2, 4, 6) after scaling, (6, 4, -2) after the turn and (16, 4, -2) after the
    // move.
    const Vector3 p = TransformPoint({0, 0, 0}, child.world);
    EXPECT_EQ(p, Vector3(16, 4, -2));
}

TEST(qFrame, UpdateTreeWalksParentsFirstAndNewestChildFirst)
{
    std::vector<std::string> order;
    NamedFrame root("root", &order), a("a", &order), b("b", &order), a1("a1", &order), a2("a2", &order);
    a.SetParent(&root);
    b.SetParent(&root);
    a1.SetParent(&a);
    a2.SetParent(&a);
    root.UpdateTree(0.0f);
    // Depth first: a's own children follow it at once, and a2 precedes a1 because it was attached
    // later.
    EXPECT_EQ(order, (std::vector<std::string>{"root", "b", "a", "a2", "a1"}));
}

TEST(qFrame, AChildThatLeavesDuringTheWalkDoesNotEndIt)
{
    struct Leaving : NamedFrame
    {
        using NamedFrame::NamedFrame;
        const Matrix4* Update(float t) override
        {
            const Matrix4* m = NamedFrame::Update(t);
            // Removes the node the walk is standing on, so UpdateTree must have fetched the next
            // one before calling Update.
            Detach();
            return m;
        }
    };
    std::vector<std::string> order;
    NamedFrame root("root", &order), last("last", &order);
    Leaving leaving("leaving", &order);
    // Attached first so that it comes after the leaving frame in the list and is still to be
    // visited.
    last.SetParent(&root);
    leaving.SetParent(&root);
    root.UpdateTree(0.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "leaving", "last"}));
    EXPECT_EQ(root.GetChildCount(), 1);
}

TEST(qFrame, DestroyingAParentLeavesItsChildrenAsRoots)
{
    qFrame grandparent, a, b;
    // On the heap so that it can go while its parent and its children are still alive.
    auto* parent = new qFrame;
    parent->SetParent(&grandparent);
    a.SetParent(parent);
    b.SetParent(parent);
    parent->position = {1, 2, 3};
    a.position = {10, 0, 0};
    grandparent.UpdateTree(0.0f);
    const Matrix4 last = a.world;

    delete parent;
    EXPECT_EQ(grandparent.GetChildCount(), 0);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), nullptr);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(a.world[k], last[k]);
    // 10 from the child plus 1 from the parent: losing the parent keeps the last computed world
    // until the next Update.
    EXPECT_EQ(TransformPoint({0, 0, 0}, a.world), Vector3(11, 2, 3));

    a.Update(0.0f); // now a root: its world is its local matrix
    EXPECT_EQ(TransformPoint({0, 0, 0}, a.world), Vector3(10, 0, 0));
}

TEST(qFrameDeathTest, UpdateTreeRefusesAnEmptyChildNode)
{
    qFrame root;
    root.children.AddHead(nullptr);
    EXPECT_DEATH(root.UpdateTree(0.0f), "cur->data != 0");
    // The death test ran its statement in a child process, so the empty node is still here and is
    // taken out before root is destroyed.
    root.children.Remove(nullptr);
}
