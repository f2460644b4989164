/*
 * Opens a four-page book on a stage, presses its buttons and checks the page, transition, header
 * call, variables and clocks that follow. Every page carries the same buttons, so a press works
 * wherever the book stands. An enumerator serves twice: its value places the button and picks its
 * row in the action table. A press that turns the page is followed by a wait for the new page
 * before the next press, because the later checks count on the turn having ended.
 */
#include "NavigationStage.h"

#include "Engine/Render/Image.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Engine/Scene/TransitionFade.h"
#include "Engine/Scene/TransitionPageTurn.h"

using namespace navigationtest;

namespace {

// The same buttons on every page: a row of navigation commands along the bottom of the stage and a row
// of other commands above it.
enum Button {
    // The values are used as indexes: buttons() casts its loop counter to Button, so a new name
    // must stand here in the same place as its row in the action table.
    Next,
    Previous,
    JumpToThreeFading,
    JumpToFour,
    Refresh,
    Restart,
    Close,
    JumpToNine,
    JumpToNowhere,
    NextInAWhile,
    Lose,
    Slower,
    Pause,
    Resume,
    JumpToOne,
};

// Ten buttons fit a row, a tenth of the stage apart. Pause has the value 12, so it goes to column
// 2 of the upper row, at (0.25, 0.3). There are just two rows: a value of 20 would fall on the
// spot of value 10.
engine::Vec2 where(Button button) {
    const int index = static_cast<int>(button);
    return {0.05f + 0.1f * static_cast<float>(index % 10), index < 10 ? 0.1f : 0.3f};
}

ValueVector buttons() {
    const auto fading = ValueMap{{"type", "fade"}, {"rate", 0.5f}};
    // One row per enumerator, in the enumerator's order, holding the actions that one press runs.
    // Lose has two actions in its row. A "page" value counts from zero, so 2 means the third page.
    const std::vector<ValueVector> actions{
        {global("next")},
        {global("previous")},
        {global("jump", {{"page", 2}, {"transition", fading}})},
        {global("jump", {{"scene", "four"}})},
        {global("refresh")},
        {global("restart")},
        {global("close")},
        {global("jump", {{"page", 9}})},
        {global("jump", {{"scene", "nowhere"}})},
        {global("next", {{"transition", ValueMap{{"rate", 0.4f}}}})},
        {global("variable", {{"variable", "score"}, {"values", ValueVector{5}}}),
         global("variable", {{"variable", "lives"}, {"values", ValueVector{1}}})},
        {global("timescale", {{"rate", 0.5f}})},
        {global("pause")},
        {global("resume")},
        {global("jump", {{"scene", "one"}})},
    };
    ValueVector all;
    // The tags run from 100 to 114, one for each button, so no two buttons on a page share a tag.
    for (std::size_t i = 0; i < actions.size(); ++i)
        all.push_back(button(100 + static_cast<int>(i), where(static_cast<Button>(i)), actions[i]));
    return all;
}

// Four pages. The first sets "lives" each time its clock starts; the third names its own transition.
ValueMap fourPages() {
    // "lives" comes from the page and "score" from the book, which lets the tests below tell a
    // rebuilt page from a restarted book.
    const ValueMap startLives{
        {"start_actions",
         ValueVector{global("variable", {{"variable", "lives"}, {"values", ValueVector{3}}})}}};
    const ValueMap crossFade{{"transition", ValueMap{{"type", "crossfade"}, {"rate", 0.25f}}}};
    return {
        {"variables", ValueVector{ValueMap{{"variable", "score"}, {"values", ValueVector{0}}}}},
        {"pages",
         ValueVector{page("one", "255 0 0", buttons(), startLives), page("two", "0 255 0", buttons()),
                     page("three", "0 0 255", buttons(), crossFade), page("four", "255 255 0", buttons())}}};
}

class Navigation : public BookStage {
protected:
    // This name hides the base's press, which takes a position, so the base has to be named in the
    // call.
    void press(Button button) { BookStage::press(where(button)); }
};

TEST_F(Navigation, EveryCommandTurnsToItsPageThroughTheTransitionThatItOrThePageEnteredNames) {
    open(fourPages());
    enum class Shown { TurnForward, TurnBack, CrossFade, Fade };
    struct Step {
        Button button;
        unsigned page;
        Shown shown;
        float duration;
        const char* why;
    };
    // The rows are one walk through the book, not separate cases: each starts on the page that the
    // row before it reached. From page index 0 they lead through 1, 2, 1, 2, 2, 3, 2 and 0, so
    // moving or dropping a row changes what the later ones expect.
    const Step steps[] = {
        {Next, 1, Shown::TurnForward, 1.0f, "the page turns forward in a second"},
        {Next, 2, Shown::CrossFade, 0.25f, "the page entered names its cross-fade"},
        {Previous, 1, Shown::TurnBack, 0.7f, "the page turns back in 0.7 s"},
        {NextInAWhile, 2, Shown::TurnForward, 0.4f,
         "the command's map hides the page's own, though it names no kind"},
        {JumpToThreeFading, 2, Shown::Fade, 0.5f,
         "a jump to the page showing builds it again, through the command's fade"},
        {JumpToFour, 3, Shown::TurnForward, 1.0f, "by name, forward"},
        {Previous, 2, Shown::CrossFade, 0.25f, "the page entered names its transition, backward too"},
        {JumpToOne, 0, Shown::TurnBack, 0.7f, "by name, backward"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        press(step.button);
        // The lines below dereference the transition, so a press that started none has to end the
        // test here.
        ASSERT_NE(transition(), nullptr);
        EXPECT_FLOAT_EQ(transition()->getDuration(), step.duration);
        // The cast gives null for a transition of another kind. That is expected for the two
        // fades, so it is asserted only in the page-turn cases.
        const auto* turn = dynamic_cast<engine::TransitionPageTurn*>(transition());
        switch (step.shown) {
        case Shown::TurnForward:
        case Shown::TurnBack:
            ASSERT_NE(turn, nullptr);
            EXPECT_EQ(turn->isBackwards(), step.shown == Shown::TurnBack);
            break;
        case Shown::CrossFade:
            EXPECT_NE(dynamic_cast<engine::TransitionCrossFade*>(transition()), nullptr);
            break;
        case Shown::Fade:
            EXPECT_NE(dynamic_cast<engine::TransitionFade*>(transition()), nullptr);
            break;
        }
        // The index and the header already name the new page while the transition is still
        // running. The index counts from zero and the header from one.
        EXPECT_EQ(pageIndex(), step.page);
        EXPECT_EQ(lastHeader(), "header Tides | Page " + std::to_string(step.page + 1) + " of 4");
        // Let the turn finish, so that the next row's press meets the page that this row opened.
        ASSERT_TRUE(waitForNewPage());
    }
}

TEST_F(Navigation, APageTheBookDoesNotHaveIsLoggedOnceAndThePageGoesOn) {
    open(fourPages());
    // Takes the state before the press, presses, runs five frames and then expects one log line
    // and an unchanged page. It works from whichever page is showing, which the last call below
    // relies on.
    const auto check = [this](Button button, const std::string& line) {
        SCOPED_TRACE(line);
        const unsigned index = pageIndex();
        const auto page = book()->getCurrentPage();
        const std::size_t calls = bridge->calls.size();
        press(button);
        // Both clocks are read after the press, so the growth expected below must come from the
        // five frames alone.
        const float clock = page->getPageCurrentDuration();
        const float bookTime = state().getBookTime();
        frames(5);
        // The count is exact: a line written again in a later frame would make it more than one.
        EXPECT_EQ(logged(line), 1);
        EXPECT_EQ(pageIndex(), index);
        EXPECT_EQ(transition(), nullptr);
        EXPECT_TRUE(quillon::PageWatch::isPageOnScreen());
        EXPECT_EQ(bridge->calls.size(), calls) << "no page scene was built";
        EXPECT_GT(page->getPageCurrentDuration(), clock) << "the page goes on";
        EXPECT_GT(state().getBookTime(), bookTime);
    };
    check(Previous, "the book has no page -1: the page goes on");
    check(JumpToNine, "the book has no page 9: the page goes on");
    check(JumpToNowhere, "the book has no page named \"nowhere\": the page goes on");
    // Go to the last page, index 3, where Next asks for index 4, the first one past the end.
    press(JumpToFour);
    ASSERT_TRUE(waitForNewPage()) << "the page still answers";
    check(Next, "the book has no page 4: the page goes on");
}

TEST_F(Navigation, RefreshRebuildsThePageAndRunsItsStartActionsAgain) {
    open(fourPages());
    ASSERT_EQ(value("{lives}"), "3");
    // Moves both variables off their opening values, score from 0 to 5 and lives from 3 to 1, so
    // the refresh can show which one it sets again.
    press(Lose);
    ASSERT_EQ(value("{lives}"), "1");
    ASSERT_EQ(value("{score}"), "5");
    // The refreshed page sends the same header text as before, so the calls are counted; looking
    // at the last one would prove nothing.
    const auto headers = std::count(bridge->calls.begin(), bridge->calls.end(), "header Tides | Page 1 of 4");

    press(Refresh);
    EXPECT_EQ(transition(), nullptr) << "the refresh waits a tenth of a second";
    ASSERT_TRUE(waitForNewPage());
    EXPECT_EQ(pageIndex(), 0u);
    EXPECT_EQ(value("{lives}"), "3") << "the start actions ran again";
    EXPECT_EQ(value("{score}"), "5") << "the book's own variables stay";
    EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "header Tides | Page 1 of 4"),
              headers + 1);
}

TEST_F(Navigation, RestartPutsTheBooksVariablesBackAndOpensTheSameBookOnItsFirstPage) {
    open(fourPages());
    const auto opened = book();
    // Leave the first page before restarting, so that index 0 afterwards is a result and not the
    // place where the book already was.
    press(Next);
    ASSERT_TRUE(waitForNewPage());
    press(Lose);
    ASSERT_EQ(value("{score}"), "5");
    ASSERT_EQ(value("{lives}"), "1");

    press(Restart);
    ASSERT_TRUE(waitForNewPage());
    EXPECT_EQ(pageIndex(), 0u);
    // Score returns to 0 from the book's own variables, and lives to 3 through the first page's
    // start actions.
    EXPECT_EQ(value("{score}"), "0");
    EXPECT_EQ(value("{lives}"), "3");
    // Forty frames, two thirds of a second, give a scheduled release the time to run if it were
    // still pending.
    frames(40);
    EXPECT_EQ(book(), opened) << "the release that clearing the book state scheduled was dropped";
    EXPECT_EQ(lastHeader(), "header Tides | Page 1 of 4");
}

TEST_F(Navigation, TimeScaleSlowsBookTimeAndPauseStopsItUntilResume) {
    open(fourPages());
    press(Slower);
    EXPECT_FLOAT_EQ(director().getScheduler().getTimeScale(), 0.5f);
    float before = state().getBookTime();
    frames(60);
    // Sixty frames are one second of real time, which at half speed adds 0.5 s to book time.
    EXPECT_NEAR(state().getBookTime() - before, 0.5f, 1e-3f);

    press(Pause);
    EXPECT_TRUE(director().isPaused());
    before = state().getBookTime();
    const float clock = book()->getCurrentPage()->getPageCurrentDuration();
    frames(30);
    // Exact equality is meant: a paused director adds nothing at all to either clock, not even a
    // rounding error.
    EXPECT_EQ(state().getBookTime(), before);
    EXPECT_EQ(book()->getCurrentPage()->getPageCurrentDuration(), clock);
    press(Pause);
    EXPECT_TRUE(director().isPaused()) << "a second pause changes nothing";

    // One resume is enough after two pauses, so pauses are not counted.
    press(Resume);
    EXPECT_FALSE(director().isPaused());
    frames(30);
    EXPECT_GT(state().getBookTime(), before);
}

TEST_F(Navigation, CloseAsksTheHostAndDropsARefreshStillWaiting) {
    open(fourPages());
    const std::size_t headers = calledBack("header").size();
    // The refresh does its work a tenth of a second later, so the close has to follow at once to
    // find it still waiting. The 60 frames after it run well past that delay.
    press(Refresh);
    press(Close);
    frames(60);
    EXPECT_EQ(calledBack("close").size(), 1u);
    EXPECT_EQ(calledBack("header").size(), headers) << "no page scene came after the close";
}

TEST_F(Navigation, ATimedBookActionTurnsThePage) {
    ValueMap timed = fourPages();
    // The delay belongs to the action itself, so the page turns without a press.
    timed["book_actions"] = ValueVector{global("next", {{"delay", 0.5f}})};
    open(timed);
    ASSERT_EQ(pageIndex(), 0u);
    ASSERT_TRUE(waitForNewPage());
    EXPECT_EQ(pageIndex(), 1u);
    EXPECT_GE(state().getBookTime(), 0.5f);
    // Two more seconds are four times the delay, enough for a repeating action to show itself by
    // turning further.
    frames(120);
    EXPECT_EQ(pageIndex(), 1u) << "a timed action runs once";
}

TEST_F(Navigation, AStartActionMayTurnThePageAsItsOwnPageComesOnScreen) {
    ValueMap passing = fourPages();
    // The values are copied out, changed and put back level by level: the page into the list, then
    // the list into the book. Without both assignments the book would open unchanged.
    ValueVector pages = passing.at("pages").asValueVector();
    ValueMap second = pages[1].asValueMap();
    second["start_actions"] = ValueVector{global("jump", {{"scene", "four"}})};
    pages[1] = second;
    passing["pages"] = pages;
    open(passing);
    press(Next);
    // Page two comes on screen first and turns onward from there, so the wait names the final
    // index as well as a page on screen.
    ASSERT_TRUE(runUntil([this] { return pageIndex() == 3 && quillon::PageWatch::isPageOnScreen(); }));
    EXPECT_EQ(lastHeader(), "header Tides | Page 4 of 4");
    // Two page scenes were made in a row; the state must point at the layer of the one that
    // stayed.
    EXPECT_EQ(state().getBookLayer()->getParent(), director().getRunningScene());
    press(Previous);
    ASSERT_TRUE(waitForNewPage());
    // Previous goes by page order and not by the way the reader came: from index 3 it leads to 2,
    // although the jump started on 1.
    EXPECT_EQ(pageIndex(), 2u) << "the pages passed through stay usable";
}

TEST_F(Navigation, ACrossFadeShowsBothPagesHalfWay) {
    drawOffScreen();
    open(fourPages());
    press(Next);
    ASSERT_TRUE(waitForNewPage());
    // The second press enters page three, whose own cross-fade lasts 0.25 s.
    press(Next);
    ASSERT_NE(transition(), nullptr);
    // Stops at the first frame at or after 0.1 s. The null check covers a transition that has
    // ended in the meantime.
    ASSERT_TRUE(runUntil([this] { return transition() && transition()->getElapsed() >= 0.1f; }));
    // The progress is measured, since the frame may land a little past 0.1 s. At exactly 0.1 of
    // 0.25 s it is 0.4, which gives green 153 and blue 102.
    const float progress = transition()->getElapsed() / transition()->getDuration();
    const engine::Image picture = engine::readSurfacePixels(*surface);
    // Above the buttons, where both pages show only their colour: green into blue.
    const engine::Color4B mixed = picture.getPixel(568, 200);
    EXPECT_NEAR(mixed.r, 0, 4);
    EXPECT_NEAR(mixed.g, 255.0f * (1.0f - progress), 12.0f) << progress;
    EXPECT_NEAR(mixed.b, 255.0f * progress, 12.0f) << progress;
}

} // namespace
