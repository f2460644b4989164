/*
 * Checks the stage geometry worked out for a window, and the values a BookManager starts with and
 * hands out. The geometry tests call Stage directly with given windows, while the others go
 * through the shared director, from which a BookManager takes its window size and whose scheduler
 * holds the time scale. The stage is fixed at construction, but full-window positions use the
 * window height at the time of the call.
 */
#include "Runtime/BookManager.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillon;
using engine::Size;
using engine::Vec2;

namespace {
// Each test makes its own book state, and lets it go before the director.
class BookManagerTest : public ::testing::Test {
protected:
    // The books are locals of the test bodies and are already destroyed when this runs. The reset
    // then drops the design size and time scale that a test set on the shared director.
    void TearDown() override { engine::Director::reset(); }
};

// One row of the table: a window with the stage height and the bottom edge expected for it, both
// in window points.
struct Window {
    Size window;
    float stageHeight;
    float originY;
};

class StageGeometry : public ::testing::TestWithParam<Window> {};
} // namespace

TEST_P(StageGeometry, IsTheWindowsWidthAndNineSixteenthsOfItHalfAPointLow) {
    // The height is the width times 9/16, and the origin is half of what the window has left over,
    // less 0.5. For 1136 x 852 that is 639 and (852 - 639) / 2 - 0.5 = 106.
    const auto [window, stageHeight, originY] = GetParam();
    const Stage stage = Stage::forWindow(window);
    EXPECT_FLOAT_EQ(stage.size.width, window.width);
    EXPECT_NEAR(stage.size.height, stageHeight, 1e-3);
    EXPECT_FLOAT_EQ(stage.originY, originY);
    // The corners of the stage, and its top edge in window points.
    EXPECT_EQ(stage.toWindow({0.0f, 0.0f}, false, window.height), Vec2(0.0f, originY));
    // The flag false makes these fractions of the stage and not of the window: in an 852-point
    // window the stage's top edge is at 106 + 639 = 745.
    const Vec2 top = stage.toWindow({1.0f, 1.0f}, false, window.height);
    EXPECT_FLOAT_EQ(top.x, window.width);
    EXPECT_NEAR(top.y, originY + stageHeight, 1e-3);
}

// All rows share one width and so one stage height, which leaves the origin to vary with the
// window height: positive in a tall window, -0.5 at exactly 16:9 and (524 - 639) / 2 - 0.5 = -58
// in the widest.
INSTANTIATE_TEST_SUITE_P(Windows, StageGeometry,
                         ::testing::Values(Window{{1136, 852}, 639, 106}, Window{{1136, 640}, 639, 0},
                                           Window{{1136, 639}, 639, -0.5f},
                                           // Wider than 16:9: the stage runs past the window's edges.
                                           Window{{1136, 524}, 639, -58}),
                         [](const auto& info) {
                             // Yields names such as 1136x852. GoogleTest wants suffixes that are
                             // unique and made of letters, digits and underscores, so the sizes
                             // are cast to whole numbers, and a second row with the same window
                             // would clash.
                             return std::to_string(static_cast<int>(info.param.window.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.window.height));
                         });

TEST(StagePositions, FullWindowFractionsSpanTheWholeWindowHeight) {
    const Stage stage = Stage::forWindow({1136, 852});
    // The stage's middle is 106 + 639 / 2 = 425.5, the window's is 852 / 2 = 426; the half point
    // is the stage's downward shift.
    EXPECT_EQ(stage.toWindow({0.5f, 0.5f}, false, 852), Vec2(568.0f, 425.5f));
    EXPECT_EQ(stage.toWindow({0.5f, 0.5f}, true, 852), Vec2(568.0f, 426.0f));
}

TEST_F(BookManagerTest, TakesItsStageFromTheWindowWhenMadeAndKeepsIt) {
    // Without a surface the window is the design size, 1136 x 640.
    const BookManager book;
    EXPECT_NEAR(book.getBookSize().height, 639.0f, 1e-3);
    // In the 640-point window the stage's origin is 0, so the middle is simply half of 639.
    const Vec2 centre = book.getAbsolutePosition({0.5f, 0.5f}, false);
    EXPECT_FLOAT_EQ(centre.x, 568.0f);
    EXPECT_NEAR(centre.y, 319.5f, 1e-3);
    // The full-window form reads the window height when it is asked.
    EXPECT_FLOAT_EQ(book.getAbsolutePosition({0.0f, 1.0f}, true).y, 640.0f);
    // The window grows under an existing book: the full-window position follows it to 852.
    engine::Director::getInstance().setDesignResolutionSize(1136, 852);
    EXPECT_FLOAT_EQ(book.getAbsolutePosition({0.0f, 1.0f}, true).y, 852.0f);
    EXPECT_NEAR(book.getBookSize().height, 639.0f, 1e-3);
}

TEST_F(BookManagerTest, AFreshInstanceHoldsTheInitialValues) {
    // The scheduler outlives any one book, so a scale left by an earlier book would speed up the
    // next. Making a book has to put it back to 1.
    engine::Director::getInstance().getScheduler().setTimeScale(3.0f);
    const BookManager book;
    EXPECT_FLOAT_EQ(engine::Director::getInstance().getScheduler().getTimeScale(), 1.0f);

    EXPECT_EQ(book.getBookID(), "");
    EXPECT_EQ(book.getAssetsPath(), "");
    EXPECT_EQ(book.getResourcesRootPath(), "");
    EXPECT_EQ(book.getBook(), nullptr);
    EXPECT_TRUE(book.getSupportsAccelerometer());
    EXPECT_TRUE(book.getNarrationEnabled());
    EXPECT_FLOAT_EQ(book.getGlobalEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(book.getGlobalBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(book.getHasBackgroundMusic());
    EXPECT_FALSE(book.getSkeletonsEnabled());
    EXPECT_EQ(book.getSkeletonsBufferSize(), 512);

    EXPECT_FALSE(book.getPhysicsEnabled());
    EXPECT_EQ(book.getPhysicsGravity(), Vec2(0.0f, 0.0f));
    EXPECT_TRUE(book.getPhysicsAllowSleeping());
    EXPECT_FALSE(book.getPhysicsContinuous());
    EXPECT_TRUE(book.getPhysicsAutoClearForces());
    EXPECT_FALSE(book.getPhysicsSubStepping());
    EXPECT_TRUE(book.getPhysicsWarmStarting());
    EXPECT_FLOAT_EQ(book.getPhysicsTimeStepFactor(), 1.0f);
    EXPECT_EQ(book.getPhysicsPositionIterations(), 3);
    EXPECT_EQ(book.getPhysicsVelocityIterations(), 8);
    EXPECT_TRUE(book.getPhysicsBodiesToRemove().empty());

    EXPECT_EQ(book.getCameraFollowTag(), 0);
    EXPECT_FLOAT_EQ(book.getBookTime(), 0.0f);
    EXPECT_FLOAT_EQ(book.getBookMaxTime(), -1.0f);
    EXPECT_FLOAT_EQ(book.getCurrentSceneTime(), 0.0f);
    EXPECT_EQ(book.getLastTouch(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(book.variables().getGlobalVariables().empty());
    EXPECT_TRUE(book.getSceneShader().empty());
    EXPECT_FALSE(book.getLocalShader());
    EXPECT_EQ(book.getBookLayer(), nullptr);
    EXPECT_EQ(book.getHudLayer(), nullptr);
}

TEST_F(BookManagerTest, GettersHandOutCopiesThatChangeNothingUntilStoredBack) {
    BookManager book;
    book.variables().setGlobalVariables({{"score", {engine::Value(1)}}});
    book.setSceneShader({{"vertex", engine::Value("a.vsh")}});

    auto variables = book.variables().getGlobalVariables();
    // The copies are edited in three ways, by changing an entry, adding one and emptying the map,
    // and none of them may reach the book.
    variables["score"][0] = engine::Value(2);
    variables["lives"] = {engine::Value(3)};
    auto shader = book.getSceneShader();
    shader.clear();
    EXPECT_EQ(book.variables().getGlobalVariables().at("score")[0].asInt(), 1);
    EXPECT_EQ(book.variables().getGlobalVariables().count("lives"), 0u);
    EXPECT_EQ(book.getSceneShader().size(), 1u);

    // Storing the edited map is what makes the change count: the score goes from 1 to 2.
    book.variables().setGlobalVariables(variables);
    EXPECT_EQ(book.variables().getGlobalVariables().at("score")[0].asInt(), 2);
}

TEST_F(BookManagerTest, TheGlobalTimeScaleIsTheSchedulers) {
    BookManager book;
    book.setGlobalTimeScale(0.25f);
    // Read from the scheduler itself, since that is where the setter must write.
    EXPECT_FLOAT_EQ(engine::Director::getInstance().getScheduler().getTimeScale(), 0.25f);
}
