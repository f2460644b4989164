#include "SceneFixtures.h"

#include "Engine/Core/Random.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Render/RenderFixture.h"
#include "Engine/Scene/TransitionFlips.h"
#include "Engine/Scene/TransitionPageTurn.h"
#include "Engine/Scene/Transitions.h"

#include <algorithm>

using namespace engine;
using namespace scenetest;

namespace {

// What a pixel shows, coarsely enough that the shading of a turning face keeps its colour.
enum class Look { Red, Green, Blue, White, Black, Other };

Look lookOf(Color4B c) {
    const int low = std::min({c.r, c.g, c.b}), high = std::max({c.r, c.g, c.b});
    if (high < 30) return Look::Black;
    if (low > 200 && high - low < 24) return Look::White;
    const auto only = [](int on, int off1, int off2) { return on > 100 && off1 < 50 && off2 < 50; };
    if (only(c.r, c.g, c.b)) return Look::Red;
    if (only(c.g, c.r, c.b)) return Look::Green;
    if (only(c.b, c.r, c.g)) return Look::Blue;
    return Look::Other;
}

const char* nameOf(Look look) {
    static const char* names[] = {"red", "green", "blue", "white", "black", "other"};
    return names[static_cast<int>(look)];
}

struct Spot {
    float x, y;
    Look look;
};

// A: red on the left half, green on the right. B: blue on the left, white on the right. A runs.
class TransitionKinds : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        startFrom(a);
    }

    static void paintHalves(Scene& scene, Color4B left, Color4B right) {
        scene.addChild(LayerColor::create(left, width / 2.0f, height));
        auto rightHalf = LayerColor::create(right, width / 2.0f, height);
        rightHalf->setPosition(width / 2.0f, 0.0f);
        scene.addChild(rightHalf);
    }
    // The outgoing scene runs alone, with a clean journal.
    void startFrom(const std::shared_ptr<RecordingScene>& scene) {
        Director::getInstance().replaceScene(scene);
        frame(0.0f);
        journal->clear();
    }
    std::shared_ptr<RecordingScene> sceneA() {
        auto scene = recordingScene("A", journal);
        paintHalves(*scene, red, green);
        return scene;
    }
    std::shared_ptr<RecordingScene> sceneB() {
        auto scene = recordingScene("B", journal);
        paintHalves(*scene, blue, white);
        return scene;
    }
    // Starts the transition to B: this frame counts no time, so it is the transition's first.
    std::shared_ptr<TransitionScene> start(TransitionKind kind, TransitionOptions options = {}) {
        auto transition = createTransition(kind, 1.0f, b, options);
        Director::getInstance().replaceScene(transition);
        shown = frame(0.0f);
        return transition;
    }
    void advance(float seconds) { shown = frame(seconds); }

    ::testing::AssertionResult shows(const std::vector<Spot>& spots) const {
        for (const Spot& spot : spots) {
            const Look look = lookOf(at(shown, spot.x, spot.y));
            if (look != spot.look) {
                return ::testing::AssertionFailure() << "at (" << spot.x << ", " << spot.y << ") "
                                                     << nameOf(look) << " shows, not " << nameOf(spot.look);
            }
        }
        return ::testing::AssertionSuccess();
    }
    // A grid of points over the window, each showing a scene's colour for its half.
    static std::vector<Spot> whole(Look left, Look right) {
        std::vector<Spot> spots;
        for (float y : {5.0f, 50.0f, 95.0f}) {
            for (float x : {5.0f, 60.0f, 140.0f, 195.0f})
                spots.push_back({x, y, x < width / 2.0f ? left : right});
        }
        return spots;
    }

    Journal journal = makeJournal();
    std::shared_ptr<RecordingScene> a = sceneA();
    std::shared_ptr<RecordingScene> b = sceneB();
    Image shown;
};

struct Kind {
    const char* name;
    TransitionKind kind;
    TransitionOptions options{};
};

const Kind everyKind[] = {
    {"Oriented", TransitionKind::Oriented},
    {"OrientedRightOver", TransitionKind::Oriented, {TransitionOrientation::RightOver}},
    {"RotoZoom", TransitionKind::RotoZoom},
    {"JumpZoom", TransitionKind::JumpZoom},
    {"MoveInLeft", TransitionKind::MoveInLeft},
    {"MoveInRight", TransitionKind::MoveInRight},
    {"MoveInTop", TransitionKind::MoveInTop},
    {"MoveInBottom", TransitionKind::MoveInBottom},
    {"SlideInLeft", TransitionKind::SlideInLeft},
    {"SlideInRight", TransitionKind::SlideInRight},
    {"SlideInTop", TransitionKind::SlideInTop},
    {"SlideInBottom", TransitionKind::SlideInBottom},
    {"ShrinkGrow", TransitionKind::ShrinkGrow},
    {"FlipX", TransitionKind::FlipX, {TransitionOrientation::RightOver}},
    {"FlipY", TransitionKind::FlipY},
    {"FlipAngular", TransitionKind::FlipAngular, {TransitionOrientation::RightOver}},
    {"ZoomFlipX", TransitionKind::ZoomFlipX, {TransitionOrientation::RightOver}},
    {"ZoomFlipY", TransitionKind::ZoomFlipY},
    {"ZoomFlipAngular", TransitionKind::ZoomFlipAngular, {TransitionOrientation::RightOver}},
    {"Fade", TransitionKind::Fade},
    {"CrossFade", TransitionKind::CrossFade},
    {"TurnOffTiles", TransitionKind::TurnOffTiles},
    {"SplitColumns", TransitionKind::SplitColumns},
    {"SplitRows", TransitionKind::SplitRows},
    {"FadeTilesTopRight", TransitionKind::FadeTilesTopRight},
    {"FadeTilesBottomLeft", TransitionKind::FadeTilesBottomLeft},
    {"FadeTilesUp", TransitionKind::FadeTilesUp},
    {"FadeTilesDown", TransitionKind::FadeTilesDown},
    {"PageTurn", TransitionKind::PageTurn},
    {"PageTurnBackwards", TransitionKind::PageTurn, {TransitionOrientation::LeftOver, true}},
};

void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

class EveryKind : public TransitionKinds, public ::testing::WithParamInterface<Kind> {};

} // namespace

TEST_P(EveryKind, StartsOnTheOldSceneAndEndsWithTheNewOneRunning) {
    const Kind& kind = GetParam();
    auto transition = start(kind.kind, kind.options);
    ASSERT_TRUE(transition);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter"}));
    EXPECT_EQ(Director::getInstance().getRunningScene(), transition.get());
    EXPECT_FALSE(Director::getInstance().getEventDispatcher().isInputEnabled());
    EXPECT_TRUE(shows(whole(Look::Red, Look::Green)));

    advance(0.5f);
    advance(0.25f);
    EXPECT_EQ(journal->size(), 2u);
    EXPECT_EQ(Director::getInstance().getRunningScene(), transition.get());
    // Three quarters through, every kind but the plain one has changed the picture.
    if (kind.kind != TransitionKind::Oriented) {
        EXPECT_FALSE(shows(whole(Look::Red, Look::Green)));
    }

    advance(0.25f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish"}));
    EXPECT_EQ(Director::getInstance().getRunningScene(), b.get());
    EXPECT_TRUE(b->wasRunningSceneAtFinish());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(Director::getInstance().getEventDispatcher().isInputEnabled());
    EXPECT_TRUE(shows(whole(Look::Blue, Look::White)));
    EXPECT_TRUE(logs.empty()) << logs.front();
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryKind, ::testing::ValuesIn(everyKind),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct Midway {
    const char* name;
    TransitionKind kind;
    float progress;
    std::vector<Spot> spots;
    TransitionOptions options{};
};

using L = Look;
const Midway midways[] = {
    // The plain kind shows the old scene until it ends.
    {"Oriented", TransitionKind::Oriented, 0.5f, {{50, 50, L::Red}, {150, 50, L::Green}}},
    // Moving in from the left, B's right half covers the left half; A's right half is where it was.
    {"MoveInLeft", TransitionKind::MoveInLeft, 0.5f, {{50, 50, L::White}, {150, 50, L::Green}}},
    {"MoveInRight", TransitionKind::MoveInRight, 0.5f, {{50, 50, L::Red}, {150, 50, L::Blue}}},
    {"MoveInTop",
     TransitionKind::MoveInTop,
     0.5f,
     {{50, 75, L::Blue}, {50, 25, L::Red}, {150, 25, L::Green}}},
    {"MoveInBottom", TransitionKind::MoveInBottom, 0.5f, {{50, 25, L::Blue}, {50, 75, L::Red}}},
    // Sliding in, B pushes A: A's right half is now on the left.
    {"SlideInRight", TransitionKind::SlideInRight, 0.5f, {{50, 50, L::Green}, {150, 50, L::Blue}}},
    {"SlideInLeft", TransitionKind::SlideInLeft, 0.5f, {{50, 50, L::White}, {150, 50, L::Red}}},
    // Three columns: the outer ones halfway down, the middle one halfway up, B in the gaps.
    {"SplitColumns",
     TransitionKind::SplitColumns,
     0.5f,
     {{30, 25, L::Red},
      {30, 75, L::Blue},
      {120, 75, L::Green},
      {120, 25, L::White},
      {170, 25, L::Green},
      {170, 75, L::White}}},
    // Three rows: the outer ones halfway out to the left, the middle one to the right.
    {"SplitRows",
     TransitionKind::SplitRows,
     0.5f,
     {{50, 15, L::Green}, {150, 15, L::White}, {150, 50, L::Red}, {50, 50, L::Blue}, {50, 85, L::Green}}},
    {"FadeTilesUp", TransitionKind::FadeTilesUp, 0.5f, {{60, 4, L::Blue}, {60, 96, L::Red}}},
    {"FadeTilesDown", TransitionKind::FadeTilesDown, 0.5f, {{60, 96, L::Blue}, {60, 4, L::Red}}},
    {"FadeTilesTopRight", TransitionKind::FadeTilesTopRight, 0.5f, {{4, 4, L::Blue}, {196, 96, L::Green}}},
    {"FadeTilesBottomLeft", TransitionKind::FadeTilesBottomLeft, 0.5f, {{196, 96, L::White}, {4, 4, L::Red}}},
    // Halfway through the turn: A still lies flat at the left, B is uncovered at the right, and the
    // back of A's page, paler than either, lies between.
    {"PageTurn",
     TransitionKind::PageTurn,
     0.5f,
     {{10, 10, L::Red}, {10, 90, L::Red}, {185, 50, L::White}, {60, 60, L::Other}}},
    // Backwards, B's page comes back from the left over A.
    {"PageTurnBackwards",
     TransitionKind::PageTurn,
     0.5f,
     {{10, 10, L::Blue}, {10, 90, L::Blue}, {185, 50, L::Green}},
     {TransitionOrientation::LeftOver, true}},
    // A quarter through a flip the card stands at 45 degrees: narrower than the window, or lower.
    {"FlipX", TransitionKind::FlipX, 0.25f, {{90, 50, L::Red}, {96, 4, L::Red}, {3, 50, L::Black}}},
    // The side that the orientation names comes nearer, and so looks taller.
    {"FlipXLeftOver", TransitionKind::FlipX, 0.25f, {{50, 3, L::Red}, {150, 3, L::Black}}},
    {"FlipXRightOver",
     TransitionKind::FlipX,
     0.25f,
     {{50, 3, L::Black}, {150, 3, L::Green}},
     {TransitionOrientation::RightOver}},
    {"FlipXLater", TransitionKind::FlipX, 0.75f, {{90, 50, L::Blue}, {3, 50, L::Black}}},
    {"FlipY", TransitionKind::FlipY, 0.25f, {{50, 50, L::Red}, {50, 3, L::Black}, {3, 50, L::Red}}},
    // The zooming flip is smaller at the same point of the turn.
    {"ZoomFlipX", TransitionKind::ZoomFlipX, 0.25f, {{90, 50, L::Red}, {96, 4, L::Black}}},
    {"FlipAngular", TransitionKind::FlipAngular, 0.25f, {{90, 50, L::Red}, {20, 20, L::Red}}},
    {"ZoomFlipAngular", TransitionKind::ZoomFlipAngular, 0.25f, {{90, 50, L::Red}, {20, 20, L::Black}}},
    // A quarter through, the spinning scene is at half size and two whole turns round.
    {"RotoZoom",
     TransitionKind::RotoZoom,
     0.25f,
     {{60, 50, L::Red}, {140, 50, L::Green}, {10, 10, L::Black}}},
    {"RotoZoomLater",
     TransitionKind::RotoZoom,
     0.75f,
     {{60, 50, L::Blue}, {140, 50, L::White}, {10, 10, L::Black}}},
    {"JumpZoom",
     TransitionKind::JumpZoom,
     0.25f,
     {{60, 50, L::Red}, {140, 50, L::Green}, {10, 10, L::Black}}},
    // A shrinks towards a third of the way across, B grows out of two thirds, over A.
    {"ShrinkGrow",
     TransitionKind::ShrinkGrow,
     0.25f,
     {{40, 50, L::Red}, {150, 50, L::White}, {10, 10, L::Black}}},
    {"Fade", TransitionKind::Fade, 0.5f, {{50, 50, L::Black}, {150, 50, L::Black}}},
};

void PrintTo(const Midway& midway, std::ostream* os) { *os << midway.name; }

class Halfway : public TransitionKinds, public ::testing::WithParamInterface<Midway> {};

} // namespace

TEST_P(Halfway, EachSceneShowsWhereTheKindPutsIt) {
    const Midway& midway = GetParam();
    start(midway.kind, midway.options);
    advance(midway.progress);
    EXPECT_TRUE(shows(midway.spots));
}

INSTANTIATE_TEST_SUITE_P(Transitions, Halfway, ::testing::ValuesIn(midways),
                         [](const ::testing::TestParamInfo<Midway>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TransitionKinds, TilesTurnOffInAnOrderThatTheSeedRepeats) {
    // 24 x 12 tiles of 8 1/3 points: which of them show B halfway through.
    const auto offAtHalf = [this](std::uint64_t seed) {
        Random::shared().seed(seed);
        a = sceneA();
        b = sceneB();
        startFrom(a);
        start(TransitionKind::TurnOffTiles);
        advance(0.5f);
        std::vector<bool> off;
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 24; ++column) {
                const Look look =
                    lookOf(at(shown, (column + 0.5f) * width / 24.0f, (row + 0.5f) * height / 12.0f));
                off.push_back(look == Look::Blue || look == Look::White);
            }
        }
        advance(0.5f);
        return off;
    };
    const std::vector<bool> first = offAtHalf(7);
    EXPECT_EQ(std::count(first.begin(), first.end(), true), 144);
    EXPECT_EQ(offAtHalf(7), first);
    EXPECT_NE(offAtHalf(8), first);
}

TEST_F(TransitionKinds, TheFactoryHandsOnOrientationAndDirection) {
    auto flip = std::dynamic_pointer_cast<TransitionFlip>(
        createTransition(TransitionKind::ZoomFlipY, 1.0f, b, {TransitionOrientation::DownOver}));
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->getOrientation(), TransitionOrientation::DownOver);
    EXPECT_EQ(flip->getDirection(), TransitionFlip::Direction::Vertical);
    auto oriented = std::dynamic_pointer_cast<TransitionSceneOriented>(
        createTransition(TransitionKind::Oriented, 2.0f, b));
    ASSERT_TRUE(oriented);
    EXPECT_EQ(oriented->getOrientation(), TransitionOrientation::LeftOver);
    EXPECT_EQ(oriented->getDuration(), 2.0f);
    auto turn = std::dynamic_pointer_cast<TransitionPageTurn>(
        createTransition(TransitionKind::PageTurn, 0.7f, b, {TransitionOrientation::LeftOver, true}));
    ASSERT_TRUE(turn);
    EXPECT_TRUE(turn->isBackwards());
    EXPECT_TRUE(turn->isInSceneOnTop());

    EXPECT_FALSE(createTransition(TransitionKind::PageTurn, 1.0f, nullptr));
    EXPECT_TRUE(logged("needs an incoming scene"));
}

TEST_F(TransitionKinds, AJumpOverTheWholeLengthEndsInOneFrame) {
    start(TransitionKind::PageTurn);
    advance(5.0f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish"}));
    EXPECT_TRUE(shows(whole(Look::Blue, Look::White)));
}

// Without a drawing context no picture can be made: the kinds that draw pictures show the scenes as they
// are, and the change of scene goes on as usual.
TEST(PicturedKindsWithoutPictures, DrawTheScenesAsTheyAre) {
    std::vector<std::string> logs;
    LogSink previous = setLogSink([&](const std::string& line) { logs.push_back(line); });
    Journal journal = makeJournal();
    Director& director = Director::getInstance();
    director.setSurface(std::make_shared<CountingSurface>(200, 100));
    auto a = recordingScene("A", journal), b = recordingScene("B", journal);
    a->addChild(drawRecorder("a draws", journal));
    b->addChild(drawRecorder("b draws", journal));
    director.runWithScene(a);
    director.replaceScene(createTransition(TransitionKind::PageTurn, 0.5f, b));
    journal->clear();
    director.mainLoop(0.0f);
    // The page that turns is on top: it draws last.
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "b draws", "a draws"}));
    director.mainLoop(0.5f);
    EXPECT_EQ(director.getRunningScene(), b.get());
    EXPECT_EQ(journal->back(), "b draws");
    Director::reset();
    setLogSink(std::move(previous));
}
