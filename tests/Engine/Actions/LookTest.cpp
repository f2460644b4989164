/*
 * Checks the actions that change how a node looks: fades, tints, blinking, visibility and flips.
 * Timed actions are sampled halfway and at the end, while instants need a single frame. Flips go
 * through the Flippable interface, which FlippableNode implements by recording the flags; on a
 * plain node a flip leaves one log line instead.
 */
#include "Stage.h"

#include "Engine/Core/Log.h"

#include <string>
#include <vector>

using namespace engine;

class Looks : public test::ActionStage {};

namespace {

class FlippableNode : public Node, public Flippable {
public:
    void setFlippedX(bool flipped) override { flippedX = flipped; }
    void setFlippedY(bool flipped) override { flippedY = flipped; }
    bool isFlippedX() const override { return flippedX; }
    bool isFlippedY() const override { return flippedY; }
    bool flippedX = false, flippedY = false;
};

} // namespace

TEST_F(Looks, FadesAndTintsHalfWayAndAtTheEnd) {
    struct Case {
        std::string name;
        std::shared_ptr<FiniteTimeAction> action;
        int halfway, end;
        std::function<int(const Node&)> read;
    };
    // The readers widen the byte channels to int, so that they compare with the expected ints and
    // print as numbers when a check fails.
    const auto opacity = [](const Node& n) { return int{n.getOpacity()}; };
    const auto red = [](const Node& n) { return int{n.getColor().r}; };
    const auto green = [](const Node& n) { return int{n.getColor().g}; };
    // The nodes start white and opaque. Fading to 55 passes 255 - 100 = 155 halfway; a full fade
    // passes 127.5, which rounds to 128. Tinting red by -50 passes 230, and adding 300 to a green
    // of 255 stays at 255 rather than wrapping round the byte.
    const std::vector<Case> cases{
        {"fade to", FadeTo::create(1.0f, 55), 155, 55, opacity},
        {"fade out", FadeOut::create(1.0f), 128, 0, opacity},
        {"fade in", FadeIn::create(1.0f), 128, 255, opacity},
        {"tint to", TintTo::create(1.0f, {0, 200, 0}), 128, 0, red},
        {"tint by, down", TintBy::create(1.0f, -50, 0, 0), 230, 205, red},
        {"tint by, stops at 255", TintBy::create(1.0f, 0, 300, 0), 255, 255, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        // A new node is already opaque, so fading in shows nothing unless the opacity is first put
        // to 0.
        if (c.name == "fade in") n->setOpacity(0);
        n->runAction(c.action);
        frame(0.5f);
        EXPECT_EQ(c.read(*n), c.halfway);
        frame(0.5f);
        EXPECT_EQ(c.read(*n), c.end);
    }
}

TEST_F(Looks, BlinkHidesTheGivenNumberOfTimesAndEndsAsItBegan) {
    node->runAction(Blink::create(1.0f, 3));
    int hidings = 0;
    bool wasVisible = true;
    for (int i = 0; i < 60; ++i) {
        frame();
        // Counts changes from visible to hidden, not hidden frames, so a hiding that lasts several
        // frames counts once. The 60 frames cover the whole second of the action.
        if (wasVisible && !node->isVisible()) ++hidings;
        wasVisible = node->isVisible();
    }
    EXPECT_EQ(hidings, 3);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Looks, InstantsChangeTheNodeAtOnce) {
    // Both instants take effect within one frame: the sequence does not spend a frame on each.
    node->runAction(Sequence::create(Hide::create(), Place::create({5.0f, 6.0f})));
    frame();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5.0f, 6.0f));
    node->runAction(ToggleVisibility::create());
    frame();
    EXPECT_TRUE(node->isVisible());
    node->runAction(Hide::create()->reverse());
    frame();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(Looks, FlipsReachNodesThatCanBeFlippedAndLogOnOthers) {
    auto sprite = std::make_shared<FlippableNode>();
    scene->addChild(sprite);
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true)));
    frame();
    EXPECT_TRUE(sprite->flippedX);
    EXPECT_TRUE(sprite->flippedY);
    // The reverse of a flip sets the opposite flag rather than restoring what the node had before.
    sprite->runAction(FlipX::create(true)->reverse());
    frame();
    EXPECT_FALSE(sprite->flippedX);

    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so the previous sink has to be put back
    // before the test returns.
    auto previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    node->runAction(FlipX::create(true));
    frame();
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}
