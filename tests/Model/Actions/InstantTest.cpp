/*
 * Checks the instant action, which shows, hides, toggles, flips, places or removes a node in one
 * step, or does so repeatedly when a delay is given. Most tests put a mirrorable node with a known
 * look on the book layer, run an action made from a map, play some frames and compare the look.
 * The fixture keeps hold of that node, so it can still be examined after an action has taken it
 * off the stage.
 */
#include "KindStage.h"

#include "Engine/Actions/Flippable.h"

#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A node that can be drawn mirrored.
class Mirror : public engine::Node, public engine::Flippable {
public:
    void setFlippedX(bool flipped) override { flippedX_ = flipped; }
    void setFlippedY(bool flipped) override { flippedY_ = flipped; }
    bool isFlippedX() const override { return flippedX_; }
    bool isFlippedY() const override { return flippedY_; }

private:
    bool flippedX_ = false;
    bool flippedY_ = false;
};

// The defaults are chosen so that a change shows: x starts flipped because the flipx case ends
// unflipped, y starts the other way round, and (1, 1) is not a position that any place case
// produces.
struct Look {
    bool visible = true;
    bool flippedX = true;
    bool flippedY = false;
    engine::Vec2 position{1.0f, 1.0f};
    bool onStage = true;
};

class InstantActions : public kindtest::KindStage {
protected:
    // A mirror on the book layer as tag 8, looking as given.
    std::shared_ptr<Mirror> mirror(const Look& look = {}) {
        // Takes the previous mirror off first, so that tag 8 stays unique on the layer when a test
        // asks for several in turn.
        if (mirror_) mirror_->removeFromParent();
        mirror_ = std::make_shared<Mirror>();
        mirror_->setVisible(look.visible);
        mirror_->setFlippedX(look.flippedX);
        mirror_->setFlippedY(look.flippedY);
        mirror_->setPosition(look.position);
        bookLayer->addChild(mirror_, 0, 8);
        return mirror_;
    }
    static void expectLook(const Mirror& node, const Look& expected, const std::string& what) {
        EXPECT_EQ(node.isVisible(), expected.visible) << what << ": visible";
        EXPECT_EQ(node.isFlippedX(), expected.flippedX) << what << ": flipped x";
        EXPECT_EQ(node.isFlippedY(), expected.flippedY) << what << ": flipped y";
        kindtest::expectNear(node.getPosition(), expected.position, what + ": position");
        EXPECT_EQ(node.getParent() != nullptr, expected.onStage) << what << ": on the stage";
    }
    // Starts from the default look and alters only what a case is about. The parameter is a plain
    // function pointer, so the lambdas passed in cannot capture anything.
    static Look with(void (*change)(Look&)) {
        Look look;
        change(look);
        return look;
    }

    std::shared_ptr<Mirror> mirror_;
};

// The stage is 1136 x 500, its bottom edge at 0.
TEST_F(InstantActions, EachVariationChangesTheNodeAtOnce) {
    struct Case {
        ValueMap map;
        Look before;
        Look after;
    };
    // The two empty maps show that a missing variation toggles visibility. For place, a coordinate
    // not given falls to the middle of the stage, and xy wins over x and y: 0.7 gives 0.7 * 1136 =
    // 795.2 and 0.7 * 500 = 350.
    const Case cases[] = {
        {{}, {}, with([](Look& l) { l.visible = false; })},
        {{}, with([](Look& l) { l.visible = false; }), {}},
        {{{"variation", "show"}}, with([](Look& l) { l.visible = false; }), {}},
        {{{"variation", "hide"}}, {}, with([](Look& l) { l.visible = false; })},
        {{{"variation", "removeself"}}, {}, with([](Look& l) { l.onStage = false; })},
        {{{"variation", "flipx"}}, {}, with([](Look& l) { l.flippedX = false; })},
        {{{"variation", "flipy"}, {"flip", "yes"}}, {}, with([](Look& l) { l.flippedY = true; })},
        {{{"variation", "place"}}, {}, with([](Look& l) {
             l.position = {568.0f, 250.0f};
         })},
        {{{"variation", "place"}, {"position", ValueMap{{"x", 0.1}, {"y", 0.2}, {"xy", 0.7}}}},
         {},
         with([](Look& l) {
             l.position = {795.2f, 350.0f};
         })},
        {{{"variation", "place"}, {"position", ValueMap{{"x", "left"}}}}, {}, with([](Look& l) {
             l.position = {0.0f, 250.0f};
         })},
        // Names are compared exactly.
        {{{"variation", "Hide"}}, {}, {}},
        {{{"variation", "flip"}}, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto node = mirror(cases[i].before);
        ValueMap map = cases[i].map;
        map["type"] = "instant";
        run(map, node.get());
        wait(1.0f / 60.0f);
        expectLook(*node, cases[i].after, "case " + std::to_string(i));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "case " << i;
    }
    // The log is not cleared between cases, so this covers them all: even the unknown names are
    // passed over silently.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(InstantActions, AVariationReadOnceStaysForLaterRunsThatNameNone) {
    auto node = mirror();
    auto action = make({{"type", "instant"}, {"variation", "{which}"}});
    // Set after the action was made, so the name in braces has to be resolved at the run, not at
    // creation.
    state().variables().setGlobalVariables({{"which", ValueVector{"hide"}}});
    action->runAction(bookLayer.get(), node.get());
    wait(1.0f / 60.0f);
    EXPECT_FALSE(node->isVisible());

    // A separate action that names no variation. It toggles the hidden node back to visible, where
    // a "hide" carried over from the first action would leave it hidden.
    auto bare = make({{"type", "instant"}});
    bare->runAction(bookLayer.get(), node.get());
    wait(1.0f / 60.0f);
    EXPECT_TRUE(node->isVisible());
}

// With a delay, "repeat" 0 repeats for ever and a negative one plays once: the opposite of the timed
// kinds.
TEST_F(InstantActions, ADelayedChangeRepeatsByItsOwnRule) {
    struct Case {
        ValueMap map;
        std::vector<bool> visibleEachTwoSeconds; // at 1, 3, 5, 7 and 9 seconds
        bool stillRunning;
    };
    // Toggles fall at 2, 4, 6 seconds and so on. With repeat 3 the node is hidden at 2, shown at
    // 4, hidden at 6 and then stays so. A repeat that is not a number, such as "all", plays once.
    const Case cases[] = {
        {{{"variation", "togglevisibility"}, {"delay", 2}}, {true, false, true, false, true}, true},
        {{{"variation", "togglevisibility"}, {"delay", 2}, {"repeat", -1}},
         {true, false, false, false, false},
         false},
        {{{"variation", "togglevisibility"}, {"delay", 2}, {"repeat", 3}},
         {true, false, true, false, false},
         false},
        {{{"variation", "togglevisibility"}, {"delay", 2}, {"repeat", "all"}},
         {true, false, false, false, false},
         false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto node = mirror();
        ValueMap map = cases[i].map;
        map["type"] = "instant";
        run(map, node.get());
        // The first second moves the samples midway between toggles, so rounding to whole frames
        // cannot tip a result. The last check then comes at 1 + 5 * 2 = 11 seconds.
        wait(1.0f);
        for (bool visible : cases[i].visibleEachTwoSeconds) {
            EXPECT_EQ(node->isVisible(), visible) << "case " << i;
            wait(2.0f);
        }
        EXPECT_EQ(node->getNumberOfRunningActions() > 0, cases[i].stillRunning) << "case " << i;
    }
}

TEST_F(InstantActions, HideWithADelayHidesAgainAfterEveryDelay) {
    auto node = mirror();
    run({{"type", "instant"}, {"variation", "hide"}, {"delay", 2}}, node.get());
    wait(1.9f);
    EXPECT_TRUE(node->isVisible());
    wait(0.2f);
    EXPECT_FALSE(node->isVisible());
    // Shown again by hand, because a second hide at 4 seconds would not be noticeable on a node
    // that is still hidden.
    node->setVisible(true);
    wait(2.0f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(InstantActions, WithoutADelayRepeatAndReverseAreIgnored) {
    auto node = mirror(with([](Look& l) { l.visible = false; }));
    run({{"type", "instant"}, {"variation", "show"}, {"repeat", 5}, {"reverse", true}}, node.get());
    wait(1.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Run hands over the book layer, so tag 11 is found there while tag 9 on the head-up layer is not.
// A tag that is not found does not fall back to node 7, which stays visible, and nothing is
// logged.
TEST_F(InstantActions, TargetTagLooksOnlyAmongTheGivenLayersChildren) {
    auto onHud = engine::Node::create();
    hudLayer->addChild(onHud, 0, 9);
    auto onBook = engine::Node::create();
    bookLayer->addChild(onBook, 0, 11);
    run({{"type", "instant"}, {"variation", "hide"}, {"target_tag", 9}});
    run({{"type", "instant"}, {"variation", "hide"}, {"target_tag", 11}});
    run({{"type", "instant"}, {"variation", "hide"}, {"target_tag", 404}});
    wait(1.0f / 60.0f);
    EXPECT_TRUE(onHud->isVisible());
    EXPECT_FALSE(onBook->isVisible());
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(logLines.empty());
}

// The given action_tag 42 is not put on the running action, so stopping by that tag leaves it in
// place. Code that must end such a repeating change has to go through the flag.
TEST_F(InstantActions, NoActionTagButTheTransformFlagStopsARepeatingChange) {
    run({{"type", "instant"}, {"delay", 1}, {"action_tag", 42}});
    EXPECT_EQ(node->getActionByTag(42), nullptr);
    node->stopActionByTag(42);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionsByFlags(quillon::transformActionFlag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    wait(3.0f);
    EXPECT_TRUE(node->isVisible());
}

} // namespace
