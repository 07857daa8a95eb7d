// The child list: objects finished at their draw go in that walk, the rest with the list.
#include "game/hunt/ChildList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! Records its updates, draws and deletion in a shared log; finishes at draw number drawsLeft.
class LoggedObject : public ChildObject
{
public:
    LoggedObject(std::vector<std::string>& log, std::string name, int drawsLeft)
        : log(log), name(std::move(name)), drawsLeft(drawsLeft)
    {
    }
    ~LoggedObject() override { log.push_back("delete " + name); }
    void Update() override { log.push_back("update " + name); }
    bool Draw(qDevice*) override
    {
        log.push_back("draw " + name);
        return --drawsLeft > 0;
    }

private:
    std::vector<std::string>& log;
    std::string name;
    int drawsLeft;
};
} // namespace

TEST(ChildListTest, FinishedObjectsAreDeletedInTheWalkThatFindsThem)
{
    std::vector<std::string> log;
    auto* list = new ChildList;
    qFrame parent;
    list->SetParent(&parent);
    list->AddChild(new LoggedObject(log, "a", 2));
    list->AddChild(new LoggedObject(log, "b", 1));
    list->AddChild(new LoggedObject(log, "c", 5));
    list->Update(0.1f);
    EXPECT_TRUE(list->UpdateChildren(nullptr));
    EXPECT_EQ(log,
              (std::vector<std::string>{"update c", "update b", "update a", "draw c", "draw b", "delete b", "draw a"}));
    log.clear();
    EXPECT_TRUE(list->UpdateChildren(nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"draw c", "draw a", "delete a"}));
    EXPECT_EQ(list->Objects().count, 1);

    log.clear();
    delete list;
    EXPECT_EQ(log, (std::vector<std::string>{"delete c"}));
    EXPECT_EQ(parent.GetChildCount(), 0);
}
