// The book's and the page's physics settings as the world receives them, played through the player: a
// number that the world cannot take is left out with one line in the log, its default stands, and the
// settings beside it hold.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsSettingsPlay : public PlayerRun {};

int linesWith(const Result& run, const std::string& text) {
    int found = 0;
    for (const auto& line : run.errLines())
        found += line.find(text) != std::string::npos ? 1 : 0;
    return found;
}

// The book pulls down at 4 m/s² but gives its x pull, its time-step factor and its iteration counts as
// what no world can take; the second page's own settings are all unusable. Each page shows the settings
// that stand and a ball that falls by them.
TEST_F(PhysicsSettingsPlay, UnusableSettingsAreLoggedOnceAndTheirDefaultsStand) {
    const ValueMap bookSettings{{"enabled", true},
                                {"gravity", ValueMap{{"x", "nan"}, {"y", -4}}},
                                {"time_step_factor", "inf"},
                                {"velocity_iterations", "1000000000"},
                                {"position_iterations", 5000}};
    const ValueMap pageSettings{{"enabled", true},
                                {"gravity", ValueMap{{"xy", "1e38"}}},
                                {"time_step_factor", "1e30"},
                                {"velocity_iterations", 1001},
                                {"position_iterations", "-inf"}};
    const auto page = [](ValueMap keys = {}) {
        return pageOf({ball(1, "0 0 255", 0.5f, 0.5f, 0.5f),
                       rectangle(2, "200 200 200", 0.1f, 0.1f, 0.05f, {global("next")})},
                      std::move(keys));
    };
    const auto book = writeBook(
        "settings", bookOf({page(), page({{"physics", pageSettings}})}, {{"physics", bookSettings}}));
    std::string read = "frames 30\n";
    for (const char* setting : {"gravity_x", "gravity_y", "physics_time_step_factor",
                                "physics_velocity_iterations", "physics_position_iterations"})
        read += std::string("print <") + setting + ">\n";
    read += ask(1, "physics_body_linear_velocity_y") + ask(1, "physics_body_position_x");
    const LeakChecks on;
    const auto run = play(book, "wait-page\n" + read + "tap 0.1 0.1\nwait-page\n" + read);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 14u) << run.out;
    const auto settings = [&](std::size_t first) {
        std::string all;
        for (std::size_t i = first; i < first + 5; ++i)
            all += answers[i] + (i + 1 < first + 5 ? " " : "");
        return all;
    };
    EXPECT_EQ(settings(0), "0.000000 -4.000000 1.000000 8 3");
    EXPECT_NEAR(number(answers[5]), -2.0f, 1e-3f) << "30 steps of 1/60 s at 4 m/s²";
    EXPECT_NEAR(number(answers[6]), metresX(0.5f), 1e-4f);
    EXPECT_EQ(settings(7), "0.000000 0.000000 1.000000 8 3");
    EXPECT_EQ(number(answers[12]), 0.0f);
    EXPECT_NEAR(number(answers[13]), metresX(0.5f), 1e-4f);

    EXPECT_EQ(linesWith(run, "physics: gravity is not a finite number; refused"), 1);
    EXPECT_EQ(linesWith(run, "physics: gravity 1e+38 is beyond the limit"), 1) << "\"xy\" is one value";
    for (const char* setting : {"time_step_factor", "velocity_iterations", "position_iterations"}) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(linesWith(run, std::string("physics: ") + setting), 2)
            << "once for the book, once for the page";
    }
}

} // namespace
