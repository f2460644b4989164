/*
 * Checks the velocity and growth actions, which write a motion onto a book object instead of
 * animating a node. The fixture opens a book of one page, and an object on that page is matched by
 * tag with the node that the action runs on. A test makes an action from a map, runs it and reads
 * the object straight away, without playing a frame.
 */
#include "KindStage.h"

#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"

#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class Thing : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override { return engine::Node::create(); }
};

// An open book whose current page holds the objects.
class MotionActions : public kindtest::KindStage {
protected:
    void SetUp() override {
        KindStage::SetUp();
        auto book = std::make_shared<quillon::QLBook>(state());
        book->setPages({page});
        state().setBook(book);
    }
    // Objects go to the end of the page's list, so the order of calls decides which of two equal
    // tags comes first.
    std::shared_ptr<Thing> addObject(int tag) {
        auto object = std::make_shared<Thing>(state());
        object->setTag(tag);
        page->objects.push_back(object);
        return object;
    }

    // The initialiser may call state() because the base class, and the book state with it, is
    // constructed before this member.
    std::shared_ptr<quillon::QLPage> page = std::make_shared<quillon::QLPage>(state());
};

// The stage is 1136 x 500.
TEST_F(MotionActions, HandTheObjectOfTheNodeItsVelocityOrGrowthAtOnce) {
    struct Case {
        ValueMap map;
        engine::Vec2 velocity;
        engine::Vec2 growth;
        bool logged;
    };
    // No case sets 9, so a leftover shows: an action that gives only x must bring y from 9 to 0,
    // and the quantity it does not concern must stay at 9.
    const engine::Vec2 before{9.0f, 9.0f};
    // Velocity comes in fractions of the stage, so x 0.1 becomes 0.1 * 1136 = 113.6 and y 0.5
    // becomes 0.5 * 500 = 250. Growth is taken unscaled.
    const Case cases[] = {
        {{{"type", "velocity"}, {"velocity", ValueMap{{"x", 0.1}, {"y", 0}}}}, {113.6f, 0.0f}, before, false},
        {{{"type", "velocity"}, {"velocity", ValueMap{{"y", 0.5}}}}, {0.0f, 250.0f}, before, false},
        {{{"type", "velocity"}, {"velocity", ValueMap{{"xy", 0}}}}, {0.0f, 0.0f}, before, false},
        // The polar form of an object's own velocity is not read here.
        {{{"type", "velocity"}, {"velocity", ValueMap{{"radial", 0.3}, {"angle", 90}}}}, {}, before, false},
        // A malformed action stops the motion.
        {{{"type", "velocity"}}, {}, before, true},
        {{{"type", "growth"}, {"growth", ValueMap{{"xy", 0.5}}}}, before, {0.5f, 0.5f}, false},
        {{{"type", "growth"}, {"growth", ValueMap{{"x", 0.2}}}}, before, {0.2f, 0.0f}, false},
        {{{"type", "growth"}, {"growth", ValueMap{{"xy", 0}}}}, before, {}, false},
        {{{"type", "growth"}}, before, {}, true},
    };
    auto object = addObject(7);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        object->setVelocity(before);
        object->setGrowth(before);
        logLines.clear();
        // The insert below skips keys that are already present, so it cannot replace the type or
        // the value under test.
        ValueMap map = c.map;
        // None of these postpones, repeats or reverses anything.
        map.insert({{"delay", 2}, {"duration", 5}, {"repeat", 3}, {"reverse", true}, {"action_tag", 4}});
        run(map);
        const std::string what = "case " + std::to_string(i);
        kindtest::expectNear(object->getVelocity(), c.velocity, what + " velocity");
        kindtest::expectNear(object->getGrowth(), c.growth, what + " growth");
        EXPECT_EQ(loggedLines("key not found"), c.logged ? 1 : 0) << what;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << what;
    }
}

// One draw shared by x and y would keep them equal in all 20 runs and the count at 0; a single
// unequal pair is enough to pass.
TEST_F(MotionActions, XyGivesEachCoordinateADrawOfItsOwn) {
    auto object = addObject(7);
    auto action = make({{"type", "growth"}, {"growth", ValueMap{{"xy", "0::1"}}}});
    int uneven = 0;
    for (int i = 0; i < 20; ++i) {
        action->runAction(bookLayer.get(), node.get());
        uneven += object->getGrowth().x != object->getGrowth().y ? 1 : 0;
    }
    EXPECT_GT(uneven, 0);
}

// A node and an object with tag 9 both exist, so a lookup by target_tag would find something to
// change. Run on node 7, the action gives the first object 0.5 * 1136 = 568 and leaves the others
// at zero.
TEST_F(MotionActions, OnlyTheFirstObjectWithTheNodesTagChanges) {
    auto first = addObject(7);
    auto second = addObject(7);
    auto other = addObject(9);
    auto otherNode = engine::Node::create();
    bookLayer->addChild(otherNode, 0, 9);
    // The action's own target tag does not pick the object: the node it is run on does.
    run({{"type", "velocity"}, {"velocity", ValueMap{{"x", 0.5}}}, {"target_tag", 9}});
    kindtest::expectNear(first->getVelocity(), {568.0f, 0.0f}, "first");
    kindtest::expectNear(second->getVelocity(), {}, "second");
    kindtest::expectNear(other->getVelocity(), {}, "other");

    // Without a node, or with no object of its tag, nothing changes.
    make({{"type", "velocity"}, {"velocity", ValueMap{{"x", 0.1}}}})->runAction(nullptr, nullptr);
    // This node's tag matches no object. Had the first object been changed by mistake, it would
    // read 113.6 instead of 568.
    auto stray = engine::Node::create();
    bookLayer->addChild(stray, 0, 404);
    run({{"type", "velocity"}, {"velocity", ValueMap{{"x", 0.1}}}}, stray.get());
    kindtest::expectNear(first->getVelocity(), {568.0f, 0.0f}, "first, unchanged");
}

TEST_F(MotionActions, WithoutAnOpenBookNothingChanges) {
    auto object = addObject(7);
    state().setBook(nullptr);
    run({{"type", "growth"}, {"growth", ValueMap{{"xy", 1}}}});
    kindtest::expectNear(object->getGrowth(), {}, "growth");
}

// The velocity comes after a 5 second delay and a 1 second move, yet it is set once run returns,
// before any frame.
TEST_F(MotionActions, InASequenceTheValueIsSetWhenTheSequenceIsBuilt) {
    auto object = addObject(7);
    run({{"type", "sequence"},
         {"delay", 5},
         {"actions",
          ValueVector{ValueMap{{"type", "move_by"}, {"duration", 1}, {"delta", ValueMap{{"x", 0.1}}}},
                      ValueMap{{"type", "velocity"}, {"velocity", ValueMap{{"x", 0.1}}}}}}});
    kindtest::expectNear(object->getVelocity(), {113.6f, 0.0f}, "velocity before the sequence plays");
}

} // namespace
