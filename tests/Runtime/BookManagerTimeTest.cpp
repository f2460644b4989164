/*
 * Checks how advanceBookTime moves the book and scene clocks and when it logs their launches.
 */
#include "Runtime/BookStateFixture.h"

#include <gtest/gtest.h>

namespace {

using BookTime = booktest::BookStateTest;

TEST_F(BookTime, BothClocksAdvanceByTheFrameTime) {
    book().advanceBookTime(0.25f);
    book().advanceBookTime(0.5f);
    EXPECT_FLOAT_EQ(book().getBookTime(), 0.75f);
    EXPECT_FLOAT_EQ(book().getCurrentSceneTime(), 0.75f);
    book().setCurrentSceneTime(0.0f);
    book().advanceBookTime(0.25f);
    EXPECT_FLOAT_EQ(book().getBookTime(), 1.0f);
    EXPECT_FLOAT_EQ(book().getCurrentSceneTime(), 0.25f);
}

TEST_F(BookTime, EachClockLogsItsLaunchWhileItStandsAtZero) {
    book().advanceBookTime(0.0f);
    book().advanceBookTime(0.1f);
    book().advanceBookTime(0.1f);
    // Each clock is looked at before the frame time is added: the first two calls find it at 0,
    // the third at 0.1, hence two lines.
    EXPECT_EQ(logged("LAUNCHED BOOK AT: "), 2);
    EXPECT_EQ(logged("LAUNCHED SCENE AT: "), 2);

    // A new page restarts the scene clock only.
    book().setCurrentSceneTime(0.0f);
    book().advanceBookTime(0.1f);
    EXPECT_EQ(logged("LAUNCHED BOOK AT: "), 2);
    EXPECT_EQ(logged("LAUNCHED SCENE AT: "), 3);
}

} // namespace
