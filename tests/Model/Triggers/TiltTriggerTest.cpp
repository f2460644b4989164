/*
 * Feeds x accelerations to tilt triggers and checks the angle at which they fire. A sample of 1
 * stands for 90 degrees, so 0.5 is 45; the trigger fires when the angle passes its threshold and
 * then holds a tilted flag until the angle comes back. The remaining tests cover the reading of
 * the threshold and sign, and the switch of the device's accelerometer, which is shared state that
 * has to be restored.
 */
#include "Engine/Scene/EventListener.h"
#include "Model/Triggers/QLShakeTrigger.h"
#include "Model/Triggers/QLTiltTrigger.h"
#include "TriggerStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::ValueMap;
using quillon::QLTiltTrigger;

namespace {

class TiltTriggers : public inputtest::TriggerStage {
protected:
    std::shared_ptr<QLTiltTrigger> placedTilt(ValueMap keys = {}) {
        keys["type"] = "tilt";
        auto trigger = make<QLTiltTrigger>(keys);
        place(trigger, *node);
        return trigger;
    }
    // Firings so far after each sample.
    std::vector<int> firingsAfter(const std::vector<double>& xs) {
        std::vector<int> counts;
        for (double x : xs) {
            sample(x);
            counts.push_back(static_cast<int>(fired.size()));
        }
        return counts;
    }
};

TEST_F(TiltTriggers, FiresPastFortyFiveDegreesAndAgainOnlyAfterComingBack) {
    auto trigger = placedTilt();
    // 54 degrees, still 54, 36 (back within), 54 the other way.
    EXPECT_EQ(firingsAfter({0.6, 0.6, 0.4, -0.6}), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_TRUE(trigger->getTilted());
    EXPECT_EQ(logged("tilt fired..."), 2);
}

TEST_F(TiltTriggers, ThresholdAndSign) {
    struct Case {
        const char* story;
        ValueMap keys;
        std::vector<double> xs;
        std::vector<int> firings;
    };
    // In degrees: 0.6 is 54, -0.9 is -81, 0.51 is 45.9, 0.8 is 72 and 0.9 is 81. Signed, -81 is
    // below 45 and stays quiet, while 0 is above -30 and fires at once. Absolute compares sizes,
    // so a threshold of -45 works as 45.
    const Case cases[] = {
        {"signed: only the positive side",
         {{"absolute", false}, {"threshold", 45}},
         {-0.6, -0.9, 0.6},
         {0, 0, 1}},
        {"signed below zero: lying flat is past it", {{"absolute", false}, {"threshold", -30}}, {0.0}, {1}},
        {"exactly at the threshold is not past it", {{"threshold", 45}}, {0.5, 0.51}, {0, 1}},
        {"the threshold's sign does not count when absolute", {{"threshold", -45}}, {0.6}, {1}},
        {"a threshold that is no number reads 0", {{"threshold", "steep"}}, {0.0, 0.01}, {0, 1}},
        {"read through the value language", {{"threshold", "80"}, {"absolute", "no"}}, {0.8, 0.9}, {0, 1}},
    };
    for (const Case& c : cases) {
        fired.clear();
        // A node for each case, removed at the end of the round, keeps the triggers of earlier
        // cases from adding firings to the count.
        auto target = addNode({0, 0});
        ValueMap keys = c.keys;
        keys["type"] = "tilt";
        place(make<QLTiltTrigger>(keys), *target);
        EXPECT_EQ(firingsAfter(c.xs), c.firings) << c.story;
        target->removeFromParent();
    }
}

TEST_F(TiltTriggers, AReadingArmsTheTriggerAgain) {
    const ValueMap map{{"type", "tilt"}, {"threshold", 30}};
    auto trigger = make<QLTiltTrigger>(map);
    place(trigger, *node);
    // 45 degrees is past the threshold of 30. The same sample is sent again later and can fire
    // only because the reading in between cleared the tilted flag.
    sample(0.5);
    ASSERT_TRUE(trigger->getTilted());
    trigger->parseAndUpdateFromValueMap(map);
    EXPECT_FALSE(trigger->getTilted());
    EXPECT_EQ(trigger->getAngularThreshold(), 30.0f);
    record(*trigger);
    sample(0.5);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TiltTriggers, HearsOnlyWhileItsNodeIsOnTheStage) {
    placedTilt();
    node->removeFromParent();
    sample(0.9);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TiltTriggers, PlacingSwitchesTheAccelerometerOn) {
    std::vector<bool> told;
    // The stage has switched the accelerometer off beforehand, so the first placing is a real
    // change. The second finds it on and must not tell the host again.
    engine::Device::setHost({{}, [&](bool enabled) { told.push_back(enabled); }});
    placedTilt();
    placedTilt();
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    // Told once, when it changed.
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // The host's function writes to the local `told`, and the stage's TearDown switches the
    // accelerometer once more, so the function has to be gone before this test returns.
    engine::Device::setHost({});
}

// Without the host's leave, tilt and shake triggers listen to nothing and switch nothing on; they
// still fire by name.
TEST_F(TiltTriggers, SensorTriggersNeedTheHostsAccelerometer) {
    // This has to come before the placing, where the triggers decide whether to listen.
    book().setSupportsAccelerometer(false);
    auto tilt = make<QLTiltTrigger>({{"type", "tilt"}, {"trigger_name", "tilt"}});
    auto shake = make<quillon::QLShakeTrigger>({{"type", "shake"}, {"trigger_name", "shake"}});
    place(tilt, *node);
    place(shake, *node);
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
    // 81 degrees on x and 3 on the other axes would fire both kinds if they listened. The empty
    // log shows that the shake trigger did not even see the samples.
    sample(0.9, 3.0, 3.0);
    sample(-0.9, -3.0, -3.0);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(logLines.size(), 0u);

    tilt->fire();
    shake->fire();
    EXPECT_EQ(fired, (std::vector<std::string>{"tilt", "shake"}));
}

} // namespace
