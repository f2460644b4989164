/*
 * Feeds acceleration samples to shake triggers and checks which of them fire. A sample beyond 2 on
 * some axis is a shake; a firing attempt marks the next shake to be skipped, and that mark is the
 * state the tests follow. Samples are dispatched synchronously, so the recorder and the log can be
 * read after each one.
 */
#include "Model/Triggers/QLShakeTrigger.h"
#include "TriggerStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using quillon::QLShakeTrigger;
using testing::HasSubstr;

namespace {

class ShakeTriggers : public inputtest::TriggerStage {
protected:
    std::shared_ptr<QLShakeTrigger> placedShake(engine::Node& on) {
        auto trigger = make<QLShakeTrigger>({{"type", "shake"}});
        place(trigger, on);
        return trigger;
    }
};

TEST_F(ShakeTriggers, EveryOtherShakenSampleFires) {
    placedShake(*node);
    std::vector<int> firings;
    // The first 2.5 fires and the second is skipped; 0.1 is calm; the fourth sample fires and the
    // fifth is skipped, which gives the counts 1, 1, 1, 2, 2.
    for (double x : {2.5, 2.5, 0.1, 2.5, 2.5}) {
        sample(x);
        firings.push_back(static_cast<int>(fired.size()));
    }
    EXPECT_EQ(firings, (std::vector<int>{1, 1, 1, 2, 2}));
    // Every shaken sample is told with its values; the calm one is not.
    EXPECT_EQ(logged("x: 2.50; y: 0.00; z: -1.00; timestamp: 1000.00;"), 4);
    EXPECT_EQ(logged("x: 0.10"), 0);
    EXPECT_EQ(logged("shaked shaked..."), 2);
}

TEST_F(ShakeTriggers, BeyondTwoGOnAnyAxis) {
    struct Case {
        double x, y, z;
        bool shaken;
    };
    // The limit itself is not beyond it, and each axis is judged alone: (-2, 2, -2) has a length
    // of about 3.46 and still is no shake.
    const Case cases[] = {
        {2.0, 0.0, 0.0, false}, {-2.0, 2.0, -2.0, false}, {2.01, 0.0, 0.0, true}, {-2.5, 0.0, 0.0, true},
        {0.0, 2.5, 0.0, true},  {0.0, -2.5, 0.0, true},   {0.0, 0.0, 3.0, true},  {0.0, 0.0, -3.0, true},
    };
    for (const Case& c : cases) {
        fired.clear();
        auto target = addNode({0, 0});
        placedShake(*target);
        sample(c.x, c.y, c.z);
        EXPECT_EQ(fired.size(), c.shaken ? 1u : 0u) << c.x << ", " << c.y << ", " << c.z;
        // The manager still holds the trigger, so taking its node off the scene is what keeps it
        // from hearing the next case's sample.
        target->removeFromParent();
    }
}

TEST_F(ShakeTriggers, TheSkippedSampleIsKeptUntilSetUp) {
    auto trigger = placedShake(*node);
    sample(3.0);
    EXPECT_TRUE(trigger->getSkipNextSample());
    // Without this call the second sample would be the skipped one and the count would stay at 1.
    trigger->setup();
    EXPECT_FALSE(trigger->getSkipNextSample());
    sample(3.0);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(ShakeTriggers, ARefusedFiringStillTakesItsTurn) {
    auto trigger = make<QLShakeTrigger>({{"type", "shake"}, {"trigger_name", "s"}, {"max_fire_number", 1}});
    place(trigger, *node);
    // Sample 1 fires, 2 is skipped, 3 is refused by the limit of 1, and 4 is skipped because the
    // refusal also took its turn. That leaves one refusal in the log, with the values of sample 4
    // after it.
    for (int i = 0; i < 4; ++i)
        sample(2.5);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(logged("trigger name: s, can not be fired"), 1);
    EXPECT_THAT(logLines.back(), HasSubstr("x: 2.50"));
}

} // namespace
