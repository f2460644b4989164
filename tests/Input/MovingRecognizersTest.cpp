#include "Input/PanGestureRecognizer.h"
#include "Input/PinchGestureRecognizer.h"
#include "Input/SwipeGestureRecognizer.h"
#include "TouchStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vec2;
using quillon::Gesture;
using quillon::GestureRecognizer;

namespace {

// One report as a recognizer handed it over.
struct Report {
    std::string kind;
    Vec2 location;
    Vec2 delta;
    int type = 0;
    float scale = 0.0f;
    int direction = 0;
};

// A touch listener on a node that counts the ends it hears.
struct EndWitness {
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener =
        engine::EventListenerTouchOneByOne::create();
    int ended = 0;

    explicit EndWitness(engine::Node& node) {
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++ended; };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                    &node);
    }
};

class MovingRecognizers : public inputtest::TouchStage {
protected:
    // Sets the three targets of a recognizer to write into reports.
    void record(GestureRecognizer& recognizer) {
        recognizer.setTargetForBegan([this](Gesture* gesture, GestureRecognizer*) { add("began", gesture); });
        recognizer.setTarget([this](Gesture* gesture, GestureRecognizer*) { add("moved", gesture); });
        recognizer.setTargetForEnded([this](Gesture* gesture, GestureRecognizer*) { add("ended", gesture); });
    }
    std::shared_ptr<quillon::PanGestureRecognizer> pan(bool swallow = false) {
        auto recognizer = std::make_shared<quillon::PanGestureRecognizer>();
        recognizer->init(swallow);
        record(*recognizer);
        node->addChild(recognizer);
        return recognizer;
    }
    std::shared_ptr<quillon::PinchGestureRecognizer> pinch() {
        auto recognizer = std::make_shared<quillon::PinchGestureRecognizer>();
        recognizer->init(false);
        record(*recognizer);
        node->addChild(recognizer);
        return recognizer;
    }
    std::shared_ptr<quillon::SwipeGestureRecognizer> swipe(int directions) {
        auto recognizer = quillon::SwipeGestureRecognizer::create();
        recognizer->setDirection(directions);
        record(*recognizer);
        node->addChild(recognizer);
        return recognizer;
    }
    // The node is large enough for two fingers far apart.
    void widen() {
        node->setPosition(0.0f, 0.0f);
        node->setContentSize({1136.0f, 640.0f});
    }
    // Two fingers down at the given points, the reports of that cleared.
    void twoDown(Vec2 first, Vec2 second) {
        down(first, 0);
        down(second, 1);
        reports.clear();
    }
    std::vector<std::string> kinds() const {
        std::vector<std::string> all;
        for (const Report& report : reports)
            all.push_back(report.kind);
        return all;
    }

    std::vector<Report> reports;

private:
    void add(const std::string& kind, Gesture* gesture) {
        Report report;
        report.kind = kind;
        report.location = gesture->location;
        if (auto* panned = dynamic_cast<quillon::PanGesture*>(gesture)) report.delta = panned->delta;
        if (auto* pinched = dynamic_cast<quillon::PinchGesture*>(gesture)) {
            report.type = pinched->type;
            report.scale = pinched->scale;
        }
        if (auto* swiped = dynamic_cast<quillon::SwipeGesture*>(gesture))
            report.direction = swiped->direction;
        reports.push_back(report);
    }
};

TEST_F(MovingRecognizers, PanReportsEachStepOfItsFinger) {
    auto recognizer = pan();
    down({150, 150});
    EXPECT_TRUE(reports.empty());

    down({210, 220});
    move({230, 215});
    move({260, 240});
    up({262, 241});
    ASSERT_EQ(kinds(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(reports[0].location, Vec2(210, 220));
    EXPECT_EQ(reports[0].delta, Vec2(0, 0));
    EXPECT_EQ(reports[1].delta, Vec2(20, -5));
    EXPECT_EQ(reports[2].location, Vec2(260, 240));
    EXPECT_EQ(reports[2].delta, Vec2(30, 25));
    EXPECT_EQ(reports[3].delta, Vec2(2, 1));
    EXPECT_FALSE(recognizer->getIsRecognizing());
}

TEST_F(MovingRecognizers, PanLeavesASecondFingerAlone) {
    auto recognizer = pan(true);
    EndWitness behind(*node);
    down({220, 220}, 0);
    down({240, 240}, 1);
    move({250, 250}, 1);
    up(1);
    // The second finger went to the node behind, the first is still followed.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"began"}));
    EXPECT_EQ(behind.ended, 1);
    move({225, 221}, 0);
    up(0);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(behind.ended, 1);
}

TEST_F(MovingRecognizers, PanEndStopsTheEventOnlyWhileTheRecordSaysSo) {
    auto recognizer = pan();
    EndWitness behind(*node);
    down({220, 220});
    up();
    EXPECT_EQ(behind.ended, 1);

    recognizer->setCancelsTouchesInView(true);
    down({220, 220});
    up();
    EXPECT_EQ(behind.ended, 1);

    recognizer->setTargetForEnded(
        [](Gesture* gesture, GestureRecognizer*) { gesture->cancelsTouchesInView = false; });
    down({220, 220});
    up();
    EXPECT_EQ(behind.ended, 2);
}

TEST_F(MovingRecognizers, PinchOpensAndClosesByTheRatioOfDistances) {
    struct Case {
        Vec2 first, second;
        int type;
        float scale;
    };
    // The fingers start 100 apart; the first steps, then the second steps the other way.
    const Case cases[] = {{{490, 300}, {610, 300}, quillon::PinchOpening, 1.2f},
                          {{510, 300}, {590, 300}, quillon::PinchClosing, 0.8f},
                          {{500, 305}, {600, 295}, quillon::PinchNeither, 1.005f}};
    widen();
    for (const Case& c : cases) {
        auto recognizer = pinch();
        twoDown({500, 300}, {600, 300});
        move(c.first, 0);
        // One finger has moved and the other not yet: no report.
        EXPECT_TRUE(reports.empty());
        move(c.second, 1);
        ASSERT_EQ(reports.size(), 1u) << c.type;
        EXPECT_EQ(reports[0].kind, "moved");
        EXPECT_EQ(reports[0].type, c.type);
        EXPECT_NEAR(reports[0].scale, c.scale, 1e-3) << c.type;
        EXPECT_EQ(reports[0].location, Vec2(0, 0));
        up(0);
        up(1);
        reports.clear();
        recognizer->removeFromParent();
    }
}

TEST_F(MovingRecognizers, PinchBeginsWithTheSecondFingerAndEndsWithEach) {
    widen();
    auto recognizer = pinch();
    // A lone finger: only its end.
    down({300, 300});
    up({300, 300});
    ASSERT_EQ(kinds(), (std::vector<std::string>{"ended"}));
    EXPECT_EQ(reports[0].scale, 1.0f);

    reports.clear();
    down({300, 300}, 0);
    EXPECT_TRUE(reports.empty());
    down({340, 300}, 1);
    ASSERT_EQ(kinds(), (std::vector<std::string>{"began"}));
    EXPECT_EQ(reports[0].location, Vec2(340, 300));
    EXPECT_TRUE(recognizer->getIsRecognizing());
    // A third finger is not claimed.
    down({400, 300}, 2);
    EXPECT_EQ(recognizer->getTouchCount(), 2);
    up(2);
    EXPECT_EQ(reports.size(), 1u);

    // Fingers 40 apart begin as 50 apart: opening to 60 is a ratio of 1.2.
    move({290, 300}, 0);
    move({350, 300}, 1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1].scale, 1.2f, 1e-4);
}

TEST_F(MovingRecognizers, PinchScaleCarriesOverToTheNextPinch) {
    widen();
    auto recognizer = pinch();
    twoDown({500, 300}, {600, 300});
    move({450, 300}, 0);
    move({650, 300}, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].scale, 2.0f, 1e-4);
    // The first finger lifts; the second stays and is the first of the next pinch.
    up(0);
    ASSERT_EQ(kinds(), (std::vector<std::string>{"moved", "ended"}));
    EXPECT_FALSE(recognizer->getIsRecognizing());
    EXPECT_EQ(recognizer->getTouchCount(), 1);
    EXPECT_NEAR(reports[1].scale, 2.0f, 1e-4);

    reports.clear();
    down({550, 300}, 2);
    ASSERT_EQ(kinds(), (std::vector<std::string>{"began"}));
    // The finger still down is the first entry: it moves right, the new one left.
    move({660, 300}, 1);
    move({540, 300}, 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1].scale, 2.4f, 1e-3);
}

TEST_F(MovingRecognizers, PinchNeedsOppositeStepsAboveTheThreshold) {
    widen();
    auto recognizer = pinch();
    twoDown({500, 300}, {600, 300});
    // Both right: the same way, nothing changes.
    move({510, 300}, 0);
    move({640, 300}, 1);
    EXPECT_TRUE(reports.empty());
    // Opposite on the y axis counts even while both go right.
    move({520, 290}, 0);
    move({650, 310}, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, quillon::PinchOpening);
    // The distance compared with is the one at the last report, not at the moves between.
    EXPECT_NEAR(reports[0].scale, Vec2(520, 290).distance({650, 310}) / 100.0f, 1e-4);
    up(0);
    up(1);

    reports.clear();
    recognizer->threshold = 8;
    twoDown({500, 300}, {600, 300});
    for (int step = 1; step <= 10; ++step) {
        move({500.0f - 5 * step, 300}, 0);
        move({600.0f + 5 * step, 300}, 1);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MovingRecognizers, PinchScaleStaysWithinItsLimits) {
    widen();
    auto recognizer = pinch();
    // From 50 apart to 600: twelve times as wide.
    twoDown({550, 300}, {600, 300});
    for (float step = 1; step <= 11; ++step) {
        move({550 - 25 * step, 300}, 0);
        move({600 + 25 * step, 300}, 1);
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().scale, 10.0f);
    up(0);
    up(1);
    EXPECT_EQ(reports.back().scale, 10.0f);

    recognizer->minScale = 0.5f;
    reports.clear();
    twoDown({300, 300}, {700, 300});
    move({310, 300}, 0);
    move({330, 300}, 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].scale, 0.5f);
}

TEST_F(MovingRecognizers, PinchWiderThanTheStageIsAbandoned) {
    widen();
    auto recognizer = pinch();
    recognizer->stageWidth = 400;
    twoDown({300, 300}, {600, 300});
    move({250, 300}, 0);
    move({700, 300}, 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(recognizer->getIsRecognizing());
    EXPECT_EQ(recognizer->getTouchCount(), 0);
    // Each finger still ends; a new pair makes a new pinch.
    up(0);
    up(1);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"ended", "ended"}));
    reports.clear();
    twoDown({300, 300}, {400, 300});
    EXPECT_TRUE(recognizer->getIsRecognizing());
}

TEST_F(MovingRecognizers, PinchLetsGoOfCancelledAndForgottenFingers) {
    widen();
    auto recognizer = pinch();
    twoDown({300, 300}, {400, 300});
    // The system cancels the second finger.
    engine::Touch second(1, {400, 300});
    dispatcher().dispatchTouches(engine::EventTouch::Code::Cancelled, {&second});
    EXPECT_EQ(recognizer->getTouchCount(), 1);
    EXPECT_FALSE(recognizer->getIsRecognizing());

    // The first finger's end was lost (input was off); its id comes back down with a new finger.
    engine::Touch again(0, {500, 300});
    dispatcher().dispatchTouches(engine::EventTouch::Code::Began, {&again});
    EXPECT_EQ(recognizer->getTouchCount(), 1);
    reports.clear();
    down({600, 300}, 3);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"began"}));
    dispatcher().dispatchTouches(engine::EventTouch::Code::Ended, {&again});
    up(3);
}

TEST_F(MovingRecognizers, SwipeTakesTheFirstDirectionThatGoesFarEnough) {
    struct Case {
        int allowed;
        Vec2 end;
        int reported;
    };
    const Case cases[] = {
        {15, {230, 240}, quillon::SwipeDirectionRight}, // right comes before up
        {quillon::SwipeDirectionUp, {230, 240}, 0},     // and is not allowed
        {15, {215, 210}, 0},                            // 15 points
        {15, {200, 200}, 0},                            // 20 points across and no further
        {15, {180, 200}, quillon::SwipeDirectionLeft},
        {15, {210, 225}, quillon::SwipeDirectionUp},
        {quillon::SwipeDirectionDown, {205, 180}, quillon::SwipeDirectionDown},
        {0, {260, 200}, 0},
    };
    node->setPosition(150.0f, 150.0f);
    for (const Case& c : cases) {
        reports.clear();
        auto recognizer = swipe(c.allowed);
        down({200, 200});
        move(c.end);
        up();
        if (c.reported == 0) {
            EXPECT_TRUE(reports.empty()) << c.allowed << " to " << c.end.x << ", " << c.end.y;
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.allowed << " to " << c.end.x << ", " << c.end.y;
            EXPECT_EQ(reports[0].direction, c.reported);
            EXPECT_EQ(reports[0].location, Vec2(200, 200));
        }
        EXPECT_FALSE(recognizer->getIsRecognizing());
        recognizer->removeFromParent();
    }
}

TEST_F(MovingRecognizers, SwipeWithinItsTimeAndOneFingerOnly) {
    auto recognizer = swipe(15);
    recognizer->maxDuration = 0.5f;
    down({210, 210});
    now += 0.6;
    up({260, 210});
    EXPECT_TRUE(reports.empty());
    down({210, 210});
    now += 0.5;
    up({260, 210});
    EXPECT_EQ(reports.size(), 1u);

    // A second finger is not claimed; the first one's end still counts.
    reports.clear();
    down({210, 210}, 0);
    down({220, 220}, 1);
    EXPECT_FALSE(recognizer->getIsRecognizing());
    up({290, 220}, 1);
    EXPECT_TRUE(reports.empty());
    up({210, 260}, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].direction, quillon::SwipeDirectionUp);
}

TEST_F(MovingRecognizers, SwipeThatCancelsStopsTheEnd) {
    auto recognizer = swipe(15);
    recognizer->setCancelsTouchesInView(true);
    EndWitness behind(*node);
    down({210, 210});
    up({215, 210});
    EXPECT_EQ(behind.ended, 1);
    down({210, 210});
    up({260, 210});
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(behind.ended, 1);
}

} // namespace
