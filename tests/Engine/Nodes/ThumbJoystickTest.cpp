/*
 * Checks the joystick by feeding it points and touches directly and reading back its state, with
 * no scene or renderer. The table of cases goes straight to updateVelocity; the touch test goes
 * through onTouchBegan and onTouchEnded, where the stick first decides whether the finger is its
 * own. Outside the dead radius, a velocity is the position divided by the radius of 100 that
 * stick() sets up. Modes are set before the point arrives, since they decide how it is read.
 */
#include "Engine/Nodes/ThumbJoystick.h"
#include "Engine/Scene/Event.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

constexpr float radius = 100.0f;

// The box is 200 x 200, twice the radius each way. A new stick for each case keeps modes and dead
// radius from carrying over.
std::shared_ptr<ThumbJoystick> stick() {
    auto made = std::make_shared<ThumbJoystick>();
    made->initWithRect({{0.0f, 0.0f}, {2.0f * radius, 2.0f * radius}});
    return made;
}

struct Case {
    const char* what;
    bool square, dPad;
    Vec2 touch;
    Vec2 position, velocity;
    // Counter-clockwise from +x, taken from the touch and not from the clamped position: the
    // square case expects atan2(50, 300) = 9.46 degrees, where (100, 50) would give 26.57. The
    // d-pad rounds to the nearest quarter turn, so 359 becomes 360 and not 0.
    float degrees;
};

// Points of the stick's own space, its centre the origin.
TEST(ThumbJoystick, TurnsAPointIntoPositionVelocityAndDirection) {
    const Case cases[] = {
        {"inside, round", false, false, {30.0f, 40.0f}, {30.0f, 40.0f}, {0.3f, 0.4f}, 53.130104f},
        {"beyond the rim, round: on the rim",
         false,
         false,
         {300.0f, 400.0f},
         {60.0f, 80.0f},
         {0.6f, 0.8f},
         53.130104f},
        {"beyond the rim, square: each axis on its own",
         true,
         false,
         {300.0f, 50.0f},
         {100.0f, 50.0f},
         {1.0f, 0.5f},
         9.462322f},
        {"just below +x", false, false, {50.0f, -0.87275f}, {50.0f, -0.87275f}, {0.5f, -0.0087275f}, 359.0f},
        {"d-pad at 30 degrees", false, true, {43.30127f, 25.0f}, {100.0f, 0.0f}, {1.0f, 0.0f}, 0.0f},
        {"d-pad at 50 degrees", false, true, {32.139f, 38.302f}, {0.0f, 100.0f}, {0.0f, 1.0f}, 90.0f},
        {"d-pad just below +x: the full turn",
         false,
         true,
         {50.0f, -0.87275f},
         {100.0f, 0.0f},
         {1.0f, 0.0f},
         360.0f},
        {"within the d-pad's dead radius", false, true, {6.0f, 6.0f}, {6.0f, 6.0f}, {0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto joystick = stick();
        joystick->setIsSquare(c.square);
        // The d-pad brings a dead radius of 10 with it: (6, 6) is about 8.5 from the centre, so
        // that case keeps its position but has no velocity.
        joystick->setIsDPad(c.dPad);
        joystick->updateVelocity(c.touch);
        EXPECT_NEAR(joystick->getStickPosition().x, c.position.x, 1e-3f);
        EXPECT_NEAR(joystick->getStickPosition().y, c.position.y, 1e-3f);
        EXPECT_NEAR(joystick->getVelocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(joystick->getVelocity().y, c.velocity.y, 1e-5f);
        EXPECT_NEAR(joystick->getDegrees(), c.degrees, 1e-3f);
    }
}

TEST(ThumbJoystick, DPadSetsADeadRadiusOfTenThatStaysWhenItGoesOff) {
    const auto joystick = stick();
    // Set before the switch, the 30 is overwritten and does not come back.
    joystick->setDeadRadius(30.0f);
    joystick->setIsDPad(true);
    EXPECT_FLOAT_EQ(joystick->getDeadRadius(), 10.0f);
    EXPECT_TRUE(joystick->getHasDeadzone());
    joystick->setIsDPad(false);
    EXPECT_FLOAT_EQ(joystick->getDeadRadius(), 10.0f);
}

// A touch in the corner of the box but outside the circle is the round stick's to refuse; the square one
// takes it. Release puts an auto-centred stick back, and leaves another where the finger was.
TEST(ThumbJoystick, ClaimsTouchesOnItsAreaAndLetsGoOnRelease) {
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "square" : "round");
        const auto joystick = stick();
        joystick->setIsSquare(square);
        int began = 0, ended = 0;
        joystick->setTargetForBegan([&] { ++began; });
        joystick->setTargetForEnded([&] { ++ended; });
        Touch corner(0, {90.0f, 90.0f});
        // (90, 90) is about 127 from the centre, yet within 100 on each axis.
        EXPECT_EQ(joystick->onTouchBegan(&corner), square);
        Touch outside(1, {101.0f, 0.0f});
        EXPECT_FALSE(joystick->onTouchBegan(&outside));
        // The touch at x = 101 is refused in both modes, so the square stick still counts only the
        // corner.
        EXPECT_EQ(began, square ? 1 : 0);
    }
    const auto joystick = stick();
    Touch finger(0, {20.0f, 0.0f});
    ASSERT_TRUE(joystick->onTouchBegan(&finger));
    joystick->onTouchEnded(&finger);
    EXPECT_EQ(joystick->getVelocity(), Vec2(0.0f, 0.0f));
    joystick->setAutoCenter(false);
    ASSERT_TRUE(joystick->onTouchBegan(&finger));
    joystick->onTouchEnded(&finger);
    // 20 / 100: without auto-centring the release keeps the last velocity.
    EXPECT_FLOAT_EQ(joystick->getVelocity().x, 0.2f);
}

// A stick without an area gives no velocity rather than dividing by nothing.
TEST(ThumbJoystick, AStickWithoutAnAreaGivesNoVelocity) {
    auto joystick = std::make_shared<ThumbJoystick>();
    joystick->initWithRect({});
    joystick->setIsSquare(true);
    joystick->updateVelocity({5.0f, 5.0f});
    EXPECT_EQ(joystick->getVelocity(), Vec2(0.0f, 0.0f));
}

} // namespace
