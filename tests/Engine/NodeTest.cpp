/*
 * Checks how a Node sorts its children and finds them by tag, with the Director reset after each
 * test so that nothing kept there reaches the next.
 */
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::reset(); }
};

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, -1, 11);
    parent->addChild(c, 1, 12);
    parent->addChild(d, 0, 13);
    parent->sortAllChildren();
    std::vector<int> tags;
    for (auto& child : parent->getChildren()) tags.push_back(child->getTag());
    EXPECT_EQ(tags, (std::vector<int>{11, 13, 10, 12}));
    // Setting the z order that a already has still counts as a new arrival, so the tags now sort
    // as 11, 13, 12, 10.
    a->setLocalZOrder(1); // arrives anew: now after c
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().back().get(), a.get());
}

TEST_F(NodeTest, ChildByTagFollowsTagChangesAndRemoval) {
    auto parent = Node::create();
    auto a = Node::create();
    parent->addChild(a, 0, 5);
    EXPECT_EQ(parent->getChildByTag(5), a.get());
    a->setTag(6);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildByTag(6), a.get());
    // The test's own shared pointer keeps a alive past its removal, so its cleared parent can be
    // read.
    parent->removeChild(a.get());
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
}
