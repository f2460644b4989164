/*
 * Drives tap and long press recognizers with simulated fingers and checks what they report, when
 * they give up and which touch events still reach another listener on the same node. The fixture
 * hangs a recognizer on the stage's node, and its target appends the reported location to a shared
 * list, so a test reads the outcome from the size and content of that list. Tap time limits are
 * exercised by moving the hand-set clock, while long presses fire from the frames that wait runs,
 * which leave that clock where it is.
 */
#include "Input/LongPressGestureRecognizer.h"
#include "Input/TapGestureRecognizer.h"
#include "TouchStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

class Recognizers : public inputtest::TouchStage {
protected:
    // A tap recognizer on the node, recording where it reported.
    std::shared_ptr<quillon::TapGestureRecognizer> tapRecognizer(unsigned taps = 1) {
        auto recognizer = quillon::TapGestureRecognizer::create();
        recognizer->setNumberOfTapsRequired(taps);
        // The target writes through this, so it must not be called once the fixture is gone; the
        // stage lets go of the node and scene in TearDown, before reports is destroyed.
        recognizer->setTarget([this](quillon::Gesture* gesture, quillon::GestureRecognizer*) {
            reports.push_back(gesture->location);
        });
        node->addChild(recognizer);
        return recognizer;
    }
    std::shared_ptr<quillon::LongPressGestureRecognizer> pressRecognizer() {
        auto recognizer = quillon::LongPressGestureRecognizer::create();
        recognizer->setTarget([this](quillon::Gesture* gesture, quillon::GestureRecognizer*) {
            reports.push_back(gesture->location);
        });
        node->addChild(recognizer);
        return recognizer;
    }

    // Recognizers alive on the node at the same time share this list, so a test that makes several
    // has to clear it and remove the old one between cases.
    std::vector<Vec2> reports;
};

TEST_F(Recognizers, FrameIsTheParentsBoundingBoxWhereTheTouchBegins) {
    auto recognizer = tapRecognizer();
    // The box spans 200 to 300 both ways, so (150, 150) misses it. Once the node stands at (100,
    // 100) the box spans 100 to 200 and the same point hits, without touching the recognizer.
    EXPECT_EQ(recognizer->getFrame(), engine::Rect(200, 200, 100, 100));
    tap({150, 150});
    EXPECT_TRUE(reports.empty());

    node->setPosition(100.0f, 100.0f);
    tap({150, 150});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Vec2(150, 150));
    // Edges included.
    tap({200, 200});
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Recognizers, OneTapReportsWhereItBeganWithinTheDistance) {
    struct Case {
        Vec2 end;
        bool reports;
    };
    // The ends lie 0, 20, 25 and 25 points from the start at (250, 250): 20 still makes a tap, 25
    // does not.
    const Case cases[] = {{{250, 250}, true}, {{270, 250}, true}, {{275, 250}, false}, {{250, 225}, false}};
    for (const Case& c : cases) {
        reports.clear();
        auto recognizer = tapRecognizer();
        down({250, 250});
        now += 0.1;
        up(c.end);
        EXPECT_EQ(reports.size(), c.reports ? 1u : 0u) << c.end.x << ", " << c.end.y;
        if (c.reports && !reports.empty()) {
            EXPECT_EQ(reports[0], Vec2(250, 250));
        }
        EXPECT_EQ(recognizer->getCurrentTapCount(), 0);
        EXPECT_FALSE(recognizer->getIsRecognizing());
        // Left on the node, this recognizer would also report the next case's tap, and that case
        // would count two reports instead of one.
        recognizer->removeFromParent();
    }
}

TEST_F(Recognizers, DoubleTapCountsOnlyNearbyTaps) {
    auto recognizer = tapRecognizer(2);
    tap({220, 220});
    EXPECT_EQ(recognizer->getCurrentTapCount(), 1);
    // 30 points from where the first ended: this tap starts a new sequence.
    tap({250, 220});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(recognizer->getCurrentTapCount(), 1);
    // Within 20 points of that one: reported where the second tap began.
    tap({265, 230});
    // The offset from (250, 220) is 15 across and 10 up, about 18 points, so this tap completes
    // the pair and the count goes back to 0.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Vec2(265, 230));
    EXPECT_EQ(recognizer->getCurrentTapCount(), 0);
}

TEST_F(Recognizers, TimeLimitsAreSecondsAndLargeByDefault) {
    auto recognizer = tapRecognizer();
    tap({250, 250}, 10.0);
    EXPECT_EQ(reports.size(), 1u);

    // The 10 second hold above passed under the default limit. With 0.3 set, a hold of 0.4 fails
    // and one of 0.3 still counts.
    recognizer->maxDuration = 0.3f;
    tap({250, 250}, 0.4);
    EXPECT_EQ(reports.size(), 1u);
    tap({250, 250}, 0.3);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Recognizers, LateSecondTapStartsAgain) {
    auto recognizer = tapRecognizer(2);
    recognizer->maxDurationBetweenTaps = 0.4f;
    tap({250, 250});
    // The pause of 0.5 exceeds 0.4, so the tap after it becomes the first of a new pair instead of
    // being lost; the third tap, 0.3 later, completes that pair.
    now += 0.5;
    tap({250, 250});
    EXPECT_TRUE(reports.empty());
    now += 0.3;
    tap({250, 250});
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Recognizers, NoTapsRequiredNeverReports) {
    // Zero is not taken to mean one: three taps in a row still report nothing.
    tapRecognizer(0);
    for (int i = 0; i < 3; ++i)
        tap({250, 250});
    EXPECT_TRUE(reports.empty());
}

TEST_F(Recognizers, SecondFingerDuringTheFirstTapEndsTheSequence) {
    auto recognizer = tapRecognizer(2);
    inputtest::Witness behind(*node);
    down({250, 250}, 0);
    down({260, 260}, 1);
    EXPECT_FALSE(recognizer->getIsRecognizing());
    // The node behind hears both fingers: the recognizer does not swallow, and claimed only the first.
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began", "began"}));
    up(1);
    // The first finger's own end still counts as a tap.
    up(0);
    EXPECT_EQ(recognizer->getCurrentTapCount(), 1);
}

TEST_F(Recognizers, CancellingTapStopsTheEndedTouchThere) {
    auto recognizer = tapRecognizer();
    // The recognizer is a child of the node this listener sits on, so it handles the touch first
    // and can keep the end from getting here.
    inputtest::Witness behind(*node);
    tap({250, 250});
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began", "ended"}));

    behind.heard.clear();
    recognizer->setCancelsTouchesInView(true);
    tap({250, 250});
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began"}));

    // A call-back may let the event pass on.
    behind.heard.clear();
    // The record carries the recognizer's setting into the call and is consulted again afterwards,
    // so clearing it here lets the end through although the recognizer itself still cancels.
    recognizer->setTarget([](quillon::Gesture* gesture, quillon::GestureRecognizer*) {
        gesture->cancelsTouchesInView = false;
    });
    tap({250, 250});
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Recognizers, TapThatFailsDoesNotStopTheEvent) {
    auto recognizer = tapRecognizer();
    recognizer->setCancelsTouchesInView(true);
    inputtest::Witness behind(*node);
    down({250, 250});
    // 40 points is too far for a tap, and cancelling applies only to a tap that is recognized, so
    // the listener still hears the end.
    up({290, 250});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Recognizers, LongPressReportsWhereTheFingerIsWhenTheTimeIsUp) {
    // With the default duration the press is due after more than 0.3 and at most 0.6 seconds of
    // frames, so the small step in between is what the report must show.
    pressRecognizer();
    down({250, 250});
    wait(0.3);
    move({255, 252});
    wait(0.3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Vec2(255, 252));
    up();
    wait(1.0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Recognizers, LongPressNeedsTheFingerDownAndNear) {
    auto recognizer = pressRecognizer();
    // Lifted before the time.
    down({250, 250});
    wait(0.4);
    up();
    wait(0.5);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(recognizer->getIsRecognizing());

    // Moved away and held.
    down({250, 250});
    move({280, 250});
    // The finger is 30 points off when the time is up, which ends the recognition while it is
    // still down.
    wait(0.6);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(recognizer->getIsRecognizing());
    up();

    // Away and back before the time is up.
    down({250, 250});
    move({280, 250});
    wait(0.2);
    // Going too far does not end the press by itself, since the distance is judged when the time
    // is up. Here the finger is back 5 points from its start (4 across, 3 up) and the 0.2 and 0.4
    // seconds add up to a full press.
    move({254, 253});
    wait(0.4);
    EXPECT_EQ(reports.size(), 1u);
    up();
}

TEST_F(Recognizers, LongPressSwallowsAndTimesOnePressAtATime) {
    auto recognizer = pressRecognizer();
    recognizer->setMinimumPressDuration(1.0f);
    inputtest::Witness behind(*node);
    down({250, 250}, 0);
    EXPECT_TRUE(behind.heard.empty());
    // A second finger stops the press and is not claimed.
    down({260, 260}, 1);
    EXPECT_FALSE(recognizer->getIsRecognizing());
    EXPECT_EQ(behind.heard, (std::vector<std::string>{"began"}));
    wait(1.5);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Recognizers, StoppingALongPressCancelsItsTimer) {
    auto recognizer = pressRecognizer();
    down({250, 250});
    wait(0.2);
    // The 0.2 seconds before and 0.6 after would complete a press, so an empty list shows that the
    // timer went with the stop.
    recognizer->stopGestureRecognition();
    wait(0.6);
    EXPECT_TRUE(reports.empty());
    up();
    // Cleaning the node up also stops the timer.
    down({250, 250});
    recognizer->cleanup();
    wait(0.6);
    EXPECT_TRUE(reports.empty());
}

} // namespace
