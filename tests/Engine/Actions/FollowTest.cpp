/*
 * Checks that a Follow action moves a layer so that a node on it stays in the middle of the
 * window, within an optional world rectangle. The fixture puts a hero on a layer on the stage's
 * scene; the tests move the hero, run a frame and read the layer's position or the hero's place on
 * screen.
 */
#include "Stage.h"

using namespace engine;
using test::expectNear;

class Following : public test::ActionStage {
protected:
    // The base SetUp() must come first, since it creates the scene that the layer is added to.
    void SetUp() override {
        ActionStage::SetUp();
        layer = Layer::create();
        scene->addChild(layer);
        hero = Node::create();
        layer->addChild(hero);
    }
    // The hero's position is in the layer's coordinates, so it is the layer that has to convert
    // it.
    Vec2 heroOnScreen() const { return layer->convertToWorldSpace(hero->getPosition()); }
    Vec2 centre() const {
        const Size window = Director::getInstance().getWinSize();
        return {window.width / 2.0f, window.height / 2.0f};
    }

    std::shared_ptr<Layer> layer;
    std::shared_ptr<Node> hero;
};

TEST_F(Following, KeepsTheFollowedNodeCentred) {
    hero->setPosition(800.0f, 500.0f);
    layer->runAction(Follow::create(hero));
    frame();
    expectNear(heroOnScreen(), centre());
    hero->setPosition(-300.0f, 40.0f);
    frame();
    expectNear(heroOnScreen(), centre());
}

TEST_F(Following, StaysWithinTheWorld) {
    const Size window = Director::getInstance().getWinSize();
    // This world is two windows wide and one high, so the layer's x may run from -width to 0 while
    // its y is pinned to 0.
    layer->runAction(Follow::create(hero, {0.0f, 0.0f, window.width * 2.0f, window.height}));
    hero->setPosition(window.width * 2.0f - 10.0f, 500.0f);
    frame();
    // Centring the hero would need x = width / 2 - (2 * width - 10), which lies beyond -width, so
    // the layer stops at the edge.
    expectNear(layer->getPosition(), {-window.width, 0.0f});
    hero->setPosition(100.0f, 100.0f);
    frame();
    expectNear(layer->getPosition(), {0.0f, 0.0f});
    hero->setPosition(window.width, 100.0f);
    frame();
    // Here x = -width / 2 is within the limits, so the hero is centred across but keeps its height
    // of 100.
    expectNear(heroOnScreen(), {centre().x, 100.0f});
}

TEST_F(Following, EndsWhenTheFollowedNodeLeavesTheStage) {
    layer->runAction(Follow::create(hero));
    frame();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
    hero->removeFromParent(); // still held here, but off the stage
    frame();
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}
