// What a host hands the engine: fingers by the host's own ids, and frames of real time.

#include "Runtime/HostInput.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

class HostFingers : public ::testing::Test {
protected:
    void SetUp() override {
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            hear("began", touch);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { hear("moved", touch); };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { hear("ended", touch); };
        listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
            hear("cancelled", touch);
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }
    void TearDown() override { engine::Director::reset(); }

    void hear(const char* what, const engine::Touch* touch) {
        const engine::Vec2 at = touch->getLocation();
        heard.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " at " +
                        std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    }

    std::vector<std::string> heard;
};

// A finger that is down already, or that is not down, is left out of its event and handed back; the
// others of the event still count, and what is still down at the end is cancelled.
TEST_F(HostFingers, FingersOutOfTurnAreLeftOutAndTheRestGoOn) {
    quillon::Fingers fingers;
    EXPECT_TRUE(fingers.down({{1, {10, 20}}, {2, {30, 40}}}).empty());
    EXPECT_EQ(fingers.down({{1, {0, 0}}, {3, {5, 5}}}), std::vector<int>{1});
    EXPECT_EQ(fingers.up({{9, {0, 0}}}), std::vector<int>{9});
    EXPECT_EQ(fingers.move({{2, {31, 41}}, {9, {0, 0}}}), std::vector<int>{9});
    EXPECT_EQ(fingers.cancel({{8, {0, 0}}}), std::vector<int>{8});
    EXPECT_TRUE(fingers.up({{1, {11, 21}}}).empty());
    EXPECT_FALSE(fingers.isDown(1));
    EXPECT_TRUE(fingers.isDown(2));
    fingers.cancelAll();
    EXPECT_FALSE(fingers.isDown(2));
    EXPECT_FALSE(fingers.isDown(3));
    EXPECT_EQ(heard, (std::vector<std::string>{"began 1 at 10,20", "began 2 at 30,40", "began 3 at 5,5",
                                               "moved 2 at 31,41", "ended 1 at 11,21", "cancelled 2 at 31,41",
                                               "cancelled 3 at 5,5"}));
}

// Real time between frames reaches the main loop within 0 and a quarter of a second.
TEST(HostFrames, RealTimeIsHeldWithinTheLongestFrame) {
    const struct {
        double elapsed;
        double frame;
    } cases[] = {{-1.0, 0.0},
                 {0.0, 0.0},
                 {std::nan(""), 0.0},
                 {1.0 / 60.0, 1.0 / 60.0},
                 {0.25, 0.25},
                 {3600.0, 0.25},
                 {std::numeric_limits<double>::infinity(), 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(quillon::realFrameSeconds(c.elapsed), c.frame) << c.elapsed;
}

} // namespace
