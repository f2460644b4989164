/*
 * Passes maps to configurePhysicsFromValueMap and reads the settings back through the getters.
 * Each call sets the whole group: a key that is left out returns to its default instead of keeping
 * the value of an earlier call. Values may be flags, numbers, text or variables in braces, and
 * gravity is a map of its own inside the outer one.
 */
#include "Runtime/BookStateFixture.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

class PhysicsSettings : public booktest::BookStateTest {
protected:
    // Leaves out the enabled flag because its callers expect different answers: false after an
    // empty map, true after a map with that key alone.
    void expectDefaultsBesidesEnabled() {
        EXPECT_EQ(book().getPhysicsGravity(), Vec2(0.0f, 0.0f));
        EXPECT_TRUE(book().getPhysicsAllowSleeping());
        EXPECT_FALSE(book().getPhysicsContinuous());
        EXPECT_TRUE(book().getPhysicsAutoClearForces());
        EXPECT_FALSE(book().getPhysicsSubStepping());
        EXPECT_TRUE(book().getPhysicsWarmStarting());
        EXPECT_FLOAT_EQ(book().getPhysicsTimeStepFactor(), 1.0f);
        EXPECT_EQ(book().getPhysicsPositionIterations(), 3);
        EXPECT_EQ(book().getPhysicsVelocityIterations(), 8);
    }
    // Every value differs from its default, so a key that is ignored cannot pass unnoticed. The
    // kinds are mixed as well, with flags and counts given as booleans, numbers and text.
    static ValueMap everyKeyChanged() {
        return {{"enabled", Value(true)},          {"gravity", ValueMap{{"x", Value(1)}, {"y", Value(-10)}}},
                {"allow_sleeping", Value(false)},  {"continuous", Value("yes")},
                {"auto_clear_forces", Value("0")}, {"sub_stepping", Value(1)},
                {"warm_starting", Value(false)},   {"time_step_factor", Value(0.5)},
                {"position_iterations", Value(6)}, {"velocity_iterations", Value("12")}};
    }
};

TEST_F(PhysicsSettings, EveryKeyFillsItsSetting) {
    book().configurePhysicsFromValueMap(everyKeyChanged());
    EXPECT_TRUE(book().getPhysicsEnabled());
    EXPECT_EQ(book().getPhysicsGravity(), Vec2(1.0f, -10.0f));
    EXPECT_FALSE(book().getPhysicsAllowSleeping());
    // Flags accept more than booleans: "yes" and 1 read as true, and "0" reads as false.
    EXPECT_TRUE(book().getPhysicsContinuous());
    EXPECT_FALSE(book().getPhysicsAutoClearForces());
    EXPECT_TRUE(book().getPhysicsSubStepping());
    EXPECT_FALSE(book().getPhysicsWarmStarting());
    EXPECT_FLOAT_EQ(book().getPhysicsTimeStepFactor(), 0.5f);
    EXPECT_EQ(book().getPhysicsPositionIterations(), 6);
    EXPECT_EQ(book().getPhysicsVelocityIterations(), 12);
}

TEST_F(PhysicsSettings, AMissingKeyPutsItsSettingBack) {
    book().configurePhysicsFromValueMap(everyKeyChanged());
    // The call before moved every setting off its default, so this one has something to put back.
    book().configurePhysicsFromValueMap({});
    EXPECT_FALSE(book().getPhysicsEnabled());
    expectDefaultsBesidesEnabled();

    book().configurePhysicsFromValueMap(everyKeyChanged());
    book().configurePhysicsFromValueMap({{"enabled", Value(true)}});
    EXPECT_TRUE(book().getPhysicsEnabled());
    expectDefaultsBesidesEnabled();
}

TEST_F(PhysicsSettings, GravityTakesXAndYOrOneValueForBoth) {
    // The first row shows that "xy" wins over both single keys: x 1, y -10 and xy 5 give (5, 5).
    // In the other rows an axis that is not named is 0.
    const std::vector<std::pair<ValueMap, Vec2>> cases{
        {{{"x", Value(1)}, {"y", Value(-10)}, {"xy", Value(5)}}, {5.0f, 5.0f}},
        {{{"y", Value(-9.8)}}, {0.0f, -9.8f}},
        {{{"x", Value("{wind}")}}, {2.0f, 0.0f}},
        {{}, {0.0f, 0.0f}},
    };
    // The rows above hold "{wind}" as plain text. It is resolved when the settings are configured,
    // so setting the variable here, before the loop, is early enough.
    setVariable("wind", {Value(2)});
    for (const auto& [gravity, expected] : cases) {
        book().configurePhysicsFromValueMap({{"gravity", Value(gravity)}});
        EXPECT_FLOAT_EQ(book().getPhysicsGravity().x, expected.x);
        EXPECT_FLOAT_EQ(book().getPhysicsGravity().y, expected.y);
    }
    // Gravity that is not a map is no gravity.
    book().configurePhysicsFromValueMap({{"gravity", Value("0 -10")}});
    EXPECT_EQ(book().getPhysicsGravity(), Vec2(0.0f, 0.0f));
}

TEST_F(PhysicsSettings, ValuesGoThroughTheValueLanguage) {
    // Set to 4, unlike the default of 8 velocity iterations, so a reference that was not resolved
    // would show. The name "on" is left unset for the flag below.
    setVariable("steps", {Value(4)});
    book().configurePhysicsFromValueMap({{"enabled", Value("{on}")},
                                         {"velocity_iterations", Value("{steps}")},
                                         {"position_iterations", Value("2::2")}});
    EXPECT_FALSE(book().getPhysicsEnabled()); // an unknown variable reads as false
    EXPECT_EQ(book().getPhysicsVelocityIterations(), 4);
    EXPECT_EQ(book().getPhysicsPositionIterations(), 2);
}

} // namespace
