/*
 * Checks how a page change gets its transition, in two stages. The first tests turn a map into a
 * plain description of kind, duration, orientation and direction, with no scene involved. The
 * later ones open a two-page book and ask it for the transition scene, so they also cover which
 * map wins: the command's, then that of the page entered, then the default page turn. The book
 * tests set the current page before asking, because that is where the page's map is looked up.
 */
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Engine/Scene/TransitionFade.h"
#include "Engine/Scene/TransitionFlips.h"
#include "Engine/Scene/TransitionPageTurn.h"
#include "Engine/Scene/TransitionScene.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/PageTransitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::ValueMap;
using engine::ValueVector;
using quillon::PageTransition;
using quillon::PageTransitionKind;
using quillon::PageTransitionOrientation;

namespace {

using Kind = PageTransitionKind;
// Two values cover the four names a map can give: "up_over" reads as the first, and "down_over" as
// the second.
constexpr auto first = PageTransitionOrientation::LeftOver;
constexpr auto second = PageTransitionOrientation::RightOver;

// Forward is the default, as the direction matters to the page turn and to the default
// transition's length.
PageTransition chosen(const ValueMap& map, bool forward = true) {
    return quillon::choosePageTransition(map, forward);
}

TEST(PageTransitions, EveryNameGivesItsKindAndTheFlipsTheirFixedOrientation) {
    struct Case {
        const char* name;
        Kind kind;
        PageTransitionOrientation orientation;
    };
    // The last column is fixed by the kind: flips about x and angular ones take the second
    // orientation, flips about y the first, with or without zoom. The remaining kinds carry the
    // first.
    const Case cases[] = {
        {"sceneoriented", Kind::Oriented, first},
        {"rotozoom", Kind::RotoZoom, first},
        {"jump zoom", Kind::JumpZoom, first},
        {"moveinl", Kind::MoveInLeft, first},
        {"moveinr", Kind::MoveInRight, first},
        {"moveint", Kind::MoveInTop, first},
        {"moveinb", Kind::MoveInBottom, first},
        {"slideinl", Kind::SlideInLeft, first},
        {"slideinr", Kind::SlideInRight, first},
        {"slideint", Kind::SlideInTop, first},
        {"slideinb", Kind::SlideInBottom, first},
        {"shrinkgrow", Kind::ShrinkGrow, first},
        {"flipx", Kind::FlipX, second},
        {"flipy", Kind::FlipY, first},
        {"flipangular", Kind::FlipAngular, second},
        {"zoomflipx", Kind::ZoomFlipX, second},
        {"zoomflipy", Kind::ZoomFlipY, first},
        {"zoomflipangular", Kind::ZoomFlipAngular, second},
        {"fade", Kind::Fade, first},
        {"crossfade", Kind::CrossFade, first},
        {"turnofftiles", Kind::TurnOffTiles, first},
        {"splitcols", Kind::SplitColumns, first},
        {"splitrows", Kind::SplitRows, first},
        {"fadetr", Kind::FadeTilesTopRight, first},
        {"fadebl", Kind::FadeTilesBottomLeft, first},
        {"fadeup", Kind::FadeTilesUp, first},
        {"fadedown", Kind::FadeTilesDown, first},
        {"pageturn", Kind::PageTurn, first},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        // The map's orientation reaches only the oriented kind.
        const PageTransition transition =
            chosen({{"type", c.name}, {"rate", 0.3f}, {"orientation", "left_over"}}, false);
        EXPECT_EQ(transition.kind, c.kind);
        EXPECT_FLOAT_EQ(transition.duration, 0.3f);
        // The map asks for "left_over", which would be the first orientation; "flipx" still gives
        // the second, so its value does not come from the map.
        EXPECT_EQ(transition.orientation, c.orientation);
        // The call passes forward as false, so the "pageturn" row has to come out backwards and
        // the others must not.
        EXPECT_EQ(transition.backwards, c.kind == Kind::PageTurn) << "only the page turn has a direction";
    }
}

TEST(PageTransitions, TheOrientedKindReadsItsOrientationFromTheMap) {
    // Names are compared exactly: "Down_over" with its capital falls back to the first
    // orientation, just as the unknown "sideways" does.
    const std::pair<const char*, PageTransitionOrientation> cases[] = {
        {"left_over", first},  {"up_over", first},   {"right_over", second},
        {"down_over", second}, {"Down_over", first}, {"sideways", first},
    };
    for (const auto& [name, orientation] : cases)
        EXPECT_EQ(chosen({{"type", "sceneoriented"}, {"orientation", name}}).orientation, orientation)
            << name;
    EXPECT_EQ(chosen({{"type", "sceneoriented"}}).orientation, first);
    // If the map were read here, "down_over" would give the second orientation.
    EXPECT_EQ(chosen({{"type", "flipy"}, {"orientation", "down_over"}}).orientation, first);
}

TEST(PageTransitions, AMapWithoutAKindTurnsThePageByItsRateAnUnknownKindGivesTheDefault) {
    // The fields are kind, duration, orientation and backwards. Without a map, turning back is
    // quicker than turning forward, 0.7 against 1.0 seconds.
    EXPECT_EQ(quillon::defaultPageTransition(true), (PageTransition{Kind::PageTurn, 1.0f, first, false}));
    EXPECT_EQ(quillon::defaultPageTransition(false), (PageTransition{Kind::PageTurn, 0.7f, first, true}));

    // A map that has a rate but no kind still counts: its 2.0 replaces the 0.7 of the backward
    // default.
    EXPECT_EQ(chosen({{"rate", 2.0f}}, false), (PageTransition{Kind::PageTurn, 2.0f, first, true}));
    // Once a map is used, a missing rate means 1.0 in both directions, not 0.7.
    EXPECT_EQ(chosen({{"type", "pageturn"}}, false), (PageTransition{Kind::PageTurn, 1.0f, first, true}))
        << "a page turn of the map's own length, backward too";
    // An unknown kind discards the whole map: the rate of 3.0 is lost too and the duration is 0.7.
    EXPECT_EQ(chosen({{"type", "Fade"}, {"rate", 3.0f}}, false), quillon::defaultPageTransition(false))
        << "kinds are compared exactly";
    EXPECT_EQ(chosen({{"type", "spiral"}}), quillon::defaultPageTransition(true));
    // A rate that is present but unreadable gives 0, unlike a missing one, which gives 1.0. The
    // same holds below for a reference to a variable that does not exist.
    EXPECT_EQ(chosen({{"type", "fade"}, {"rate", "soon"}}).duration, 0.0f) << "a rate that is no number";
    EXPECT_EQ(chosen({{"type", "fade"}, {"rate", "{nowhere}"}}).duration, 0.0f);
}

// The book chooses between the command's map and that of the page entered, which navigation has made
// current already, and the engine builds the kind chosen.
class BookTransitions : public ::testing::Test {
protected:
    // Page 0 has no transition of its own and page 1 fades for 3 seconds, so the duration found
    // tells which map was used. Two pages also make 5 an index outside the list.
    void SetUp() override {
        const ValueMap fading{{"type", "fade"}, {"rate", 3.0f}};
        state = std::make_unique<quillon::BookManager>();
        book = state->openBook(
            ValueMap{{"pages", ValueVector{ValueMap{{"name", "plain"}}, ValueMap{{"transition", fading}}}}},
            "");
    }
    // The book is let go before the manager that opened it, and the director is reset last so that
    // the next test starts with a fresh one.
    void TearDown() override {
        book.reset();
        state.reset();
        engine::Director::reset();
    }
    // Mimics navigation by making the page current first. The cast gives null for a scene that is
    // no transition, which callers have to check before using the result.
    std::shared_ptr<engine::TransitionScene> into(unsigned page, bool forward, const ValueMap& command = {}) {
        book->setCurrentPageNumber(page);
        return std::dynamic_pointer_cast<engine::TransitionScene>(
            book->getTransitionForScene(engine::Scene::create(), forward, command));
    }
    // A page turn of that length and direction.
    static void expectPageTurn(const std::shared_ptr<engine::TransitionScene>& shown, float duration,
                               bool backwards) {
        const auto turn = std::dynamic_pointer_cast<engine::TransitionPageTurn>(shown);
        // A fatal check leaves just this helper and not the test that called it; it also requires
        // the helper to return void.
        ASSERT_NE(turn, nullptr);
        EXPECT_FLOAT_EQ(turn->getDuration(), duration);
        EXPECT_EQ(turn->isBackwards(), backwards);
    }
    std::unique_ptr<quillon::BookManager> state;
    std::shared_ptr<quillon::QLBook> book;
};

TEST_F(BookTransitions, TheCommandsMapFirstThenThePageEnteredThenThePageTurn) {
    expectPageTurn(into(0, true), 1.0f, false);
    expectPageTurn(into(0, false), 0.7f, true);

    // The direction does not touch a fade: going backward, it keeps the page's 3 seconds.
    const auto fade = std::dynamic_pointer_cast<engine::TransitionFade>(into(1, false));
    ASSERT_NE(fade, nullptr) << "the page entered names its fade";
    EXPECT_FLOAT_EQ(fade->getDuration(), 3.0f);

    // Both maps are present here, and the command's 0.5 wins over the page's 3.0.
    const auto crossFade = std::dynamic_pointer_cast<engine::TransitionCrossFade>(
        into(1, true, {{"type", "crossfade"}, {"rate", 0.5f}}));
    ASSERT_NE(crossFade, nullptr);
    EXPECT_FLOAT_EQ(crossFade->getDuration(), 0.5f);

    {
        SCOPED_TRACE("a command's map without a kind still hides the page's fade");
        // The maps are not merged. The command gives just a rate, so the kind falls to the page
        // turn and neither the fade nor its 3.0 shows through.
        expectPageTurn(into(1, false, {{"rate", 0.4f}}), 0.4f, true);
    }
    {
        SCOPED_TRACE("outside the page list: the default, whatever the map");
        // With no page at index 5 the command's map is ignored as well, and the lengths are the
        // default 1.0 and 0.7.
        expectPageTurn(into(5, true, {{"type", "fade"}}), 1.0f, false);
        expectPageTurn(into(5, false, {{"type", "fade"}}), 0.7f, true);
    }
}

TEST_F(BookTransitions, TheAngularFlipAndItsZoomingKinAreDifferentKinds) {
    const auto flip =
        std::dynamic_pointer_cast<engine::TransitionFlip>(into(0, true, {{"type", "flipangular"}}));
    ASSERT_NE(flip, nullptr);
    // A zooming flip can be reached from a flip pointer, so a successful cast to the base would
    // not tell the two apart; this second cast does.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TransitionZoomFlip>(flip), nullptr);
    EXPECT_EQ(flip->getDirection(), engine::TransitionFlip::Direction::Angular);
    // The command names no orientation, so this one comes from the kind.
    EXPECT_EQ(flip->getOrientation(), engine::TransitionOrientation::RightOver);

    const auto zooming = std::dynamic_pointer_cast<engine::TransitionZoomFlip>(
        into(0, true, {{"type", "zoomflipangular"}, {"orientation", "left_over"}}));
    ASSERT_NE(zooming, nullptr);
    // The command's "left_over" has no effect on the zooming flip either.
    EXPECT_EQ(zooming->getOrientation(), engine::TransitionOrientation::RightOver);

    const auto oriented = std::dynamic_pointer_cast<engine::TransitionSceneOriented>(
        into(0, true, {{"type", "sceneoriented"}, {"orientation", "down_over"}, {"rate", 0.2f}}));
    ASSERT_NE(oriented, nullptr);
    // Here the command's orientation does arrive: "down_over" is read as the second value and
    // handed to the engine's scene.
    EXPECT_EQ(oriented->getOrientation(), engine::TransitionOrientation::DownOver);
}

} // namespace
