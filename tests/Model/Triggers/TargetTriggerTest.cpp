/*
 * Moves a node around a page layer and checks when a target trigger regards it as arrived. The
 * tests call the trigger's update themselves, so nothing happens between two calls and only the
 * trigger passed in is evaluated. A trigger fires on entering the radius, stays quiet while inside
 * and is armed again by leaving or by being placed anew.
 */
#include "Engine/Scene/Scene.h"
#include "Model/Triggers/QLTargetTrigger.h"
#include "TriggerStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::ValueMap;
using engine::Vec2;

namespace {

// A page layer with a child tagged 5 at (500, 300), and a node that the trigger watches.
class TargetTriggers : public inputtest::TriggerStage {
protected:
    void SetUp() override {
        TriggerStage::SetUp();
        layer = engine::Layer::create();
        scene->addChild(layer);
        auto target = engine::Node::create();
        target->setTag(5);
        target->setPosition(500.0f, 300.0f);
        layer->addChild(target);
        mover = engine::Node::create();
        layer->addChild(mover);
    }
    std::shared_ptr<quillon::QLTargetTrigger> watching(ValueMap target) {
        auto trigger = make<quillon::QLTargetTrigger>({{"type", "target"}, {"target", target}});
        place(trigger, *mover);
        return trigger;
    }
    // The mover at the point, then one frame's update from the owner and one from the page.
    void at(Vec2 point, quillon::QLTargetTrigger& trigger) {
        mover->setPosition(point);
        // Both updates see the same position, so an arrival must count once however many updates a
        // frame brings.
        trigger.updateOnLayer(*layer, 0.0f);
        trigger.updateOnLayer(*layer, 0.0f);
    }

    std::shared_ptr<engine::Layer> layer;
    std::shared_ptr<engine::Node> mover;
};

TEST_F(TargetTriggers, EachArrivalNearTheTaggedChildFiresOnce) {
    // The stage is 639 points high: the default radius is 31.95 points.
    ASSERT_EQ(book().getBookSize().height, 639.0f);
    auto trigger = watching({{"tag", 5}});
    EXPECT_TRUE(trigger->isTargetTrigger());
    // Exactly 31.95 points away is not yet an arrival. At 470 the distance is 30 and the trigger
    // fires; 480 and 500 remain inside. The move to 400 arms it again, and (510, 290), about 14.1
    // points away, is the second arrival.
    at({500.0f - 0.05f * 639.0f, 300}, *trigger);
    EXPECT_TRUE(fired.empty());
    at({470, 300}, *trigger);
    at({480, 300}, *trigger);
    at({500, 300}, *trigger);
    EXPECT_EQ(fired.size(), 1u);
    at({400, 300}, *trigger);
    at({510, 290}, *trigger);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(logged("target trigger fired..."), 2);
}

TEST_F(TargetTriggers, TheTagDecidesThenThePositionThenTheScale) {
    const engine::Size stage = book().getBookSize();
    struct Case {
        const char* story;
        ValueMap target;
        Vec2 moverAt;
        float scale;
        bool fires;
    };
    // Half of the height is 319.5, so this point is 1 off the true centre and well within the
    // default radius.
    const Vec2 centre{stage.width / 2, 320.5f};
    // In the first case the mover stands where the position would fire, which shows that the tag
    // alone decides even when no child has it. For scales the radius is a difference: 2.05 is 0.05
    // from 2 and fires, 2.15 is 0.15 away and does not. With a radius that is no number even a
    // distance of 0 does not fire.
    const Case cases[] = {
        {"a tag that no child carries hides the position",
         {{"tag", 9}, {"position", ValueMap{{"xy", 0.5}}}},
         centre,
         1.0f,
         false},
        {"the stage centre", {{"position", ValueMap{{"xy", 0.5}}}}, centre, 1.0f, true},
        {"a missing y is 0", {{"position", ValueMap{{"x", 0.5}}}}, {stage.width / 2, 1.0f}, 1.0f, true},
        {"within 0.1 of the scale", {{"scale", ValueMap{{"xy", 2}}}, {"radius", 0.1}}, {}, 2.05f, true},
        {"not within it", {{"scale", ValueMap{{"xy", 2}}}, {"radius", 0.1}}, {}, 2.15f, false},
        {"no target at all", {{"radius", 10}}, {500, 300}, 1.0f, false},
        {"a radius that is no number", {{"tag", 5}, {"radius", "wide"}}, {500, 300}, 1.0f, false},
    };
    for (const Case& c : cases) {
        fired.clear();
        // The mover is shared by all cases, so each one writes its scale before the trigger looks
        // at it.
        mover->setScale(c.scale);
        auto trigger = watching(c.target);
        at(c.moverAt, *trigger);
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u) << c.story;
    }
}

TEST_F(TargetTriggers, PlacedAgainItReadsItsTargetAnewAndIsArmed) {
    auto trigger = watching({{"tag", 5}});
    at({500, 300}, *trigger);
    // A wrong tag is set on purpose: placing must bring back the 5 from the map. The mover has not
    // left the target, so the second firing also proves that placing arms the trigger.
    trigger->setTargetTag(0);
    place(trigger, *mover);
    EXPECT_EQ(trigger->getTargetTag(), 5);
    at({500, 300}, *trigger);
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
