/*
 * Reads facts about the book by name, as text, and compares them with what was put into the book
 * state or the director. Numbers come back with six decimals, so 5 reads as "5.000000", and a fact
 * whose source is absent reads as an empty string. Some tests drop the book state and make
 * another, to show that stage and variables belong to the state that exists at the moment.
 */
#include "Engine/Scene/Director.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookStateFixture.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using quillon::getGlobalProperty;

namespace {

// The book state as the value language sees it: the facts and the store that it installs.
class BookFacts : public booktest::BookStateTest {
protected:
    // Gives the state a book with a single page. The braces in the title and author and the spaces
    // round the date show that these facts are handed out as they stand, neither evaluated nor
    // trimmed. The model is returned so that a test can turn its page.
    std::shared_ptr<quillon::QLBook> openBook(float pageMaxTime) {
        auto model = std::make_shared<quillon::QLBook>(book());
        auto page = std::make_shared<quillon::QLPage>(book());
        page->setPageMaxTime(pageMaxTime);
        model->setPages({page});
        model->setTitle("The {who} Book");
        model->setAuthor("{who}");
        model->setCreationDate(" 5 March 2026 ");
        book().setBook(model);
        return model;
    }
};

TEST_F(BookFacts, BookNamesNeedTheBookAndThePageLimitItsCurrentPage) {
    EXPECT_EQ(getGlobalProperty("book_title"), "");
    EXPECT_EQ(getGlobalProperty("time_scene_max"), "");
    const auto opened = openBook(5.0f);
    EXPECT_EQ(getGlobalProperty("book_title"), "The {who} Book");
    EXPECT_EQ(getGlobalProperty("book_author"), "{who}");
    EXPECT_EQ(getGlobalProperty("book_creation_date"), " 5 March 2026 ");
    EXPECT_EQ(getGlobalProperty("time_scene_max"), "5.000000");
    // Pages count from 0, so number 1 is past the only page. The time limit comes from the page
    // and becomes empty, while the title comes from the book and stays.
    opened->setCurrentPageNumber(1);
    EXPECT_EQ(getGlobalProperty("time_scene_max"), "");
    EXPECT_EQ(getGlobalProperty("book_title"), "The {who} Book");
}

TEST_F(BookFacts, ClocksTouchStageAndPhysicsAreTheBookStates) {
    book().setBookTime(2.5f);
    book().setCurrentSceneTime(1.25f);
    // The remaining time is derived: 10 less the book time of 2.5 gives 7.5.
    book().setBookMaxTime(10.0f);
    book().setLastTouch({0.25f, 0.875f});
    book().setPhysicsEnabled(true);
    book().setPhysicsGravity({0.0f, -9.8f});
    // The stage of a 1136 x 640 window is 1136 x 639.
    const std::pair<const char*, const char*> answers[] = {
        {"time_book", "2.500000"},         {"time_scene", "1.250000"},   {"time_remaining", "7.500000"},
        {"last_touch_x", "0.250000"},      {"last_touch_y", "0.875000"}, {"win_size_width", "1136.000000"},
        {"win_size_height", "639.000000"}, {"gravity_y", "-9.800000"},
    };
    for (const auto& [name, text] : answers)
        EXPECT_EQ(getGlobalProperty(name), text) << name;
}

TEST_F(BookFacts, TheBottomOfTheStageFollowsTheWindowItWasMadeFor) {
    // A state fixes its stage when it is made, so the window has to change before the new state is
    // built.
    bookState.reset();
    engine::Director::getInstance().setDesignResolutionSize(1136.0f, 800.0f);
    bookState = std::make_unique<quillon::BookManager>();
    // The 639-point stage centred in 800 points would start at 80.5; it sits half a point lower,
    // at 80.
    EXPECT_FLOAT_EQ(book().stageBottom(), 80.0f);
}

TEST_F(BookFacts, EngineTimeCountsFramesAndTheDeltaIsUnscaled) {
    engine::Director& director = engine::Director::getInstance();
    // The interval differs from the host's 0.125 on purpose: six frames count as 6 x 0.25 = 1.5,
    // where the host's time would give 0.75.
    director.setAnimationInterval(0.25);
    // A scaled delta would read 0.375 instead of the 0.125 expected below.
    book().setGlobalTimeScale(3.0f);
    for (int frame = 0; frame < 6; ++frame)
        director.mainLoop(0.125f);
    // Six frames of a quarter second each, whatever time the host reported.
    EXPECT_EQ(getGlobalProperty("time_global"), "1.500000");
    EXPECT_EQ(getGlobalProperty("time_elapsed"), "1.500000");
    EXPECT_EQ(getGlobalProperty("time_delta"), "0.125000");
}

TEST_F(BookFacts, EachBookStateInstallsItsOwnStoreForItsLifetime) {
    book().variables().setGlobalVariable("score", 3);
    EXPECT_EQ(quillon::ValueScope::store(), &book().variables());
    EXPECT_EQ(quillon::parseVariable("score"), "3");
    // Letting the state go must also uninstall its store, or readers would be left with a dangling
    // pointer. Without a store a variable reads as empty.
    bookState.reset();
    EXPECT_EQ(quillon::ValueScope::store(), nullptr);
    EXPECT_EQ(quillon::parseVariable("score"), "");
    bookState = std::make_unique<quillon::BookManager>();
    EXPECT_EQ(quillon::ValueScope::store(), &book().variables());
    // The new state starts with its own empty variables, so the score of 3 is gone.
    EXPECT_EQ(quillon::parseVariable("score"), "");
}

} // namespace
