#include "SceneFixtures.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace engine;
using namespace scenetest;

using NodeTest = SceneTest;

// The children stand in drawing order as soon as they arrive, not only once a frame has been drawn: what
// reads them between frames meets the same order whether frames are drawn or not.
TEST_F(NodeTest, ChildrenStandByZOrderThenArrivalWithoutADraw) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, -1, 11);
    parent->addChild(c, 1, 12);
    parent->addChild(d, 0, 13);
    const auto tags = [&] {
        std::vector<int> in;
        for (auto& child : parent->getChildren())
            in.push_back(child->getTag());
        return in;
    };
    EXPECT_EQ(tags(), (std::vector<int>{11, 13, 10, 12}));
    a->setLocalZOrder(1); // arrives anew: now after c
    EXPECT_EQ(tags(), (std::vector<int>{11, 13, 12, 10}));
    c->setLocalZOrder(-2);
    d->setLocalZOrder(5);
    EXPECT_EQ(tags(), (std::vector<int>{12, 11, 10, 13}));
    EXPECT_EQ(parent->getChildByTag(12), c.get());
}

// Children that arrive in any order of z-order, with removals and new z-orders between the readings:
// every reading, and every removal, meets the list in drawing order, as a list kept sorted would be.
TEST_F(NodeTest, ChildrenAddedInAnyZOrderReadInDrawingOrderBetweenChanges) {
    auto parent = Node::create();
    std::vector<std::shared_ptr<Node>> expected; // kept in drawing order by hand
    const auto place = [&](const std::shared_ptr<Node>& child) {
        const auto at = std::upper_bound(expected.begin(), expected.end(), child->getLocalZOrder(),
                                         [](int z, const auto& c) { return z < c->getLocalZOrder(); });
        expected.insert(at, child);
    };
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 25; ++i) {
            auto child = Node::create();
            parent->addChild(child, static_cast<int>(random() % 9) - 2, round * 100 + i);
            place(child);
        }
        // A removal and a new z-order in the middle of what has arrived since the last reading.
        auto gone = expected[random() % expected.size()];
        parent->removeChild(gone.get());
        EXPECT_EQ(gone->getParent(), nullptr);
        expected.erase(std::find(expected.begin(), expected.end(), gone));
        auto moved = expected[random() % expected.size()];
        expected.erase(std::find(expected.begin(), expected.end(), moved));
        moved->setLocalZOrder(static_cast<int>(random() % 9) - 2);
        place(moved);
        if (round % 3 == 0) {
            ASSERT_EQ(parent->getChildren(), expected) << "round " << round;
        }
    }
    EXPECT_EQ(parent->getChildren(), expected);
    for (const auto& child : expected)
        EXPECT_EQ(parent->getChildByTag(child->getTag()), child.get());
}

TEST_F(NodeTest, VisitDrawsNegativeZBehindTheParentAndSkipsHiddenBranches) {
    auto journal = makeJournal();
    auto root = drawRecorder("root", journal);
    auto front = drawRecorder("front", journal);
    auto back = drawRecorder("back", journal);
    auto behind = drawRecorder("behind", journal);
    auto frontChild = drawRecorder("front.child", journal);
    auto frontBehind = drawRecorder("front.behind", journal);
    auto hidden = drawRecorder("hidden", journal);
    auto hiddenChild = drawRecorder("hidden.child", journal);
    root->addChild(front, 2);
    root->addChild(back, 0);
    root->addChild(behind, -3);
    root->addChild(hidden, 1);
    front->addChild(frontChild, 0);
    front->addChild(frontBehind, -1);
    hidden->addChild(hiddenChild);
    hidden->setVisible(false);

    Renderer renderer;
    root->visit(renderer, Mat4(1.0f));
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"behind", "root", "back", "front.behind", "front", "front.child"}));
}

TEST_F(NodeTest, ChildByTagFollowsTagChangesAndRemoval) {
    auto parent = Node::create();
    auto a = Node::create();
    parent->addChild(a, 0, 5);
    EXPECT_EQ(parent->getChildByTag(5), a.get());
    a->setTag(6);
    EXPECT_EQ(parent->getChildByTag(5), nullptr);
    EXPECT_EQ(parent->getChildByTag(6), a.get());
    parent->removeChild(a.get());
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefusedAndLogged) {
    auto first = Node::create(), second = Node::create(), child = Node::create();
    first->addChild(child);
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_EQ(logLines.size(), 1u);
}

// A child whose exit adds a sibling: removing all children ends, and keeps what was added meanwhile.
class AddsSiblingOnExit : public Node {
public:
    void onExit() override {
        Node::onExit();
        if (getParent()) getParent()->addChild(Node::create(), 0, 99);
    }
};

TEST_F(NodeTest, RemoveAllChildrenSurvivesExitCallbacksThatAddChildren) {
    auto scene = stage();
    auto layer = Node::create();
    scene->addChild(layer);
    layer->addChild(std::make_shared<AddsSiblingOnExit>());
    layer->addChild(std::make_shared<AddsSiblingOnExit>());
    layer->removeAllChildren();
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    for (auto& child : layer->getChildren())
        EXPECT_EQ(child->getTag(), 99);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeBranchAndPauseIt) {
    auto scene = stage();
    auto parent = Node::create(), child = Node::create();
    parent->addChild(child);
    int runs = 0;
    child->schedule([&](float) { ++runs; }, 0.0f, "tick");
    frames(2);
    EXPECT_EQ(runs, 0); // off the stage: waits

    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    frames(2);
    EXPECT_EQ(runs, 2);

    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    frames(2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(child->isScheduled("tick")); // kept without cleanup, and resumed on the next enter
    scene->addChild(parent);
    frames(1);
    EXPECT_EQ(runs, 3);
}

TEST_F(NodeTest, ARotationSkewTurnsOneAxisAloneUntilTheNextRotation) {
    auto node = Node::create();
    node->setRotation(30);
    node->setRotationSkewX(90); // the y axis turns clockwise to +x; the x axis keeps its 30 degrees
    const Vec2 up = node->convertToWorldSpace({0, 1});
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    const Vec2 across = node->convertToWorldSpace({1, 0});
    EXPECT_NEAR(across.x, std::cos(degreesToRadians(30)), 1e-4f);
    EXPECT_NEAR(across.y, -std::sin(degreesToRadians(30)), 1e-4f);
    node->setRotationSkewY(-90); // the x axis turns to +y
    EXPECT_NEAR(node->convertToWorldSpace({1, 0}).y, 1.0f, 1e-4f);
    // A rotation turns both axes together again.
    node->setRotation(0);
    EXPECT_NEAR(node->convertToWorldSpace({0, 1}).x, 0.0f, 1e-4f);
    EXPECT_NEAR(node->convertToWorldSpace({1, 0}).y, 0.0f, 1e-4f);
}

TEST_F(NodeTest, TransformsFollowPositionAnchorScaleAndClockwiseRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90); // clockwise, y up: +x turns into -y
    auto child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setScale(2.0f);
    child->setPosition(10, 0);
    parent->addChild(child);

    const Vec2 centre = child->convertToWorldSpace({10, 5});
    EXPECT_NEAR(centre.x, 100.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 40.0f, 1e-4f);
    const Vec2 corner = child->convertToWorldSpace({20, 5}); // 10 points right of the anchor, scaled
    EXPECT_NEAR(corner.x, 100.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 20.0f, 1e-4f);
    const Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 20.0f, 1e-4f);
    EXPECT_NEAR(back.y, 5.0f, 1e-4f);
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, -10.0f, 1e-4f);
    EXPECT_NEAR(box.size.width, 40.0f, 1e-4f);
}
