#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/TransitionScene.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/PageTransitions.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;
using quillon::PageTransition;
using quillon::PageTransitionKind;
using quillon::PageTransitionOrientation;

namespace {

using Kind = PageTransitionKind;
constexpr auto first = PageTransitionOrientation::First;
constexpr auto second = PageTransitionOrientation::Second;

PageTransition chosen(const ValueMap& map, bool forward = true) {
    return quillon::choosePageTransition(map, forward);
}

TEST(PageTransitions, EveryNameGivesItsKindAndTheFlipsTheirFixedOrientation) {
    struct Case {
        const char* name;
        Kind kind;
        PageTransitionOrientation orientation;
    };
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
        SCOPED_TRACE(c.name);
        // The map's orientation reaches only the oriented kind.
        const PageTransition transition =
            chosen({{"type", c.name}, {"rate", 0.3f}, {"orientation", "left_over"}}, false);
        EXPECT_EQ(transition.kind, c.kind);
        EXPECT_FLOAT_EQ(transition.duration, 0.3f);
        EXPECT_EQ(transition.orientation, c.orientation);
        EXPECT_EQ(transition.backwards, c.kind == Kind::PageTurn) << "only the page turn has a direction";
    }
}

TEST(PageTransitions, TheOrientedKindReadsItsOrientationFromTheMap) {
    const std::pair<const char*, PageTransitionOrientation> cases[] = {
        {"left_over", first},  {"up_over", first},   {"right_over", second},
        {"down_over", second}, {"Down_over", first}, {"sideways", first},
    };
    for (const auto& [name, orientation] : cases)
        EXPECT_EQ(chosen({{"type", "sceneoriented"}, {"orientation", name}}).orientation, orientation)
            << name;
    EXPECT_EQ(chosen({{"type", "sceneoriented"}}).orientation, first);
    EXPECT_EQ(chosen({{"type", "flipy"}, {"orientation", "down_over"}}).orientation, first);
}

TEST(PageTransitions, AMapWithoutAKindTurnsThePageByItsRateAnUnknownKindGivesTheDefault) {
    EXPECT_EQ(quillon::defaultPageTransition(true), (PageTransition{Kind::PageTurn, 1.0f, first, false}));
    EXPECT_EQ(quillon::defaultPageTransition(false), (PageTransition{Kind::PageTurn, 0.7f, first, true}));

    EXPECT_EQ(chosen({{"rate", 2.0f}}, false), (PageTransition{Kind::PageTurn, 2.0f, first, true}));
    EXPECT_EQ(chosen({{"type", "pageturn"}}, false), (PageTransition{Kind::PageTurn, 1.0f, first, true}))
        << "a page turn of the map's own length, backward too";
    EXPECT_EQ(chosen({{"type", "Fade"}, {"rate", 3.0f}}, false), quillon::defaultPageTransition(false))
        << "kinds are compared exactly";
    EXPECT_EQ(chosen({{"type", "spiral"}}), quillon::defaultPageTransition(true));
    EXPECT_EQ(chosen({{"type", "fade"}, {"rate", "soon"}}).duration, 0.0f) << "a rate that is no number";
    EXPECT_EQ(chosen({{"type", "fade"}, {"rate", "{nowhere}"}}).duration, 0.0f);
}

// The book chooses between the command's map and that of the page entered, which navigation has made
// current already; what it builds shows the choice by its length.
class BookTransitions : public ::testing::Test {
protected:
    void SetUp() override {
        const ValueMap fading{{"type", "fade"}, {"rate", 3.0f}};
        book = std::make_shared<quillon::QLBook>(
            ValueMap{{"pages", ValueVector{ValueMap{{"name", "plain"}}, ValueMap{{"transition", fading}}}}},
            "");
    }
    void TearDown() override {
        quillon::BookManager::reset();
        engine::Director::reset();
    }
    float lengthInto(unsigned page, bool forward, const ValueMap& command = {}) {
        book->setCurrentPageNumber(page);
        const auto shown = book->getTransitionForScene(engine::Scene::create(), forward, command);
        const auto* transition = dynamic_cast<const engine::TransitionScene*>(shown.get());
        return transition ? transition->getDuration() : -1.0f;
    }
    std::shared_ptr<quillon::QLBook> book;
};

TEST_F(BookTransitions, TheCommandsMapFirstThenThePageEnteredThenThePageTurn) {
    EXPECT_FLOAT_EQ(lengthInto(0, true), 1.0f);
    EXPECT_FLOAT_EQ(lengthInto(0, false), 0.7f);
    EXPECT_FLOAT_EQ(lengthInto(1, false), 3.0f) << "the page entered names its fade";
    EXPECT_FLOAT_EQ(lengthInto(1, true, {{"type", "crossfade"}, {"rate", 0.5f}}), 0.5f);
    EXPECT_FLOAT_EQ(lengthInto(1, true, {{"rate", 0.4f}}), 0.4f)
        << "a command's map without a kind still hides the page's";
    EXPECT_FLOAT_EQ(lengthInto(5, true, {{"rate", 0.4f}}), 1.0f) << "outside the page list: the default";
    EXPECT_FLOAT_EQ(lengthInto(5, false, {{"rate", 0.4f}}), 0.7f);
}

} // namespace
