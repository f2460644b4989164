/*
 * Checks the easing curves first as plain functions of time, then wrapped round actions running on
 * a stage. The function tests compare single points with worked values and then sweep allKinds(),
 * with parameterFor() supplying a usable parameter for each kind, to hold the rules shared by the
 * curves: exact ends, a middle at one half, and a reverse that mirrors the curve. The fixture
 * tests run eased moves through the node and frame() of ActionStage, so the same factors reappear
 * as positions scaled by 100. The last test looks at the structure of a reversed ease without
 * running it.
 */
#include "Stage.h"

#include <string>
#include <vector>

using namespace engine;

class Easing : public test::ActionStage {};

namespace {

// Upper bound of the sweep in allKinds(). The loop casts 0, 1, 2 and so on up to this value, so
// the enumerators must be contiguous from 0, and a kind added after BounceInOut is swept only once
// this constant names it.
constexpr EaseKind lastKind = EaseKind::BounceInOut;

std::vector<EaseKind> allKinds() {
    std::vector<EaseKind> kinds;
    for (int k = 0; k <= static_cast<int>(lastKind); ++k)
        kinds.push_back(static_cast<EaseKind>(k));
    return kinds;
}

// A rate ease uses the parameter as an exponent, so it gets 2; the rest are handed the elastic
// period.
float parameterFor(EaseKind kind) { return isRateEase(kind) ? 2.0f : defaultElasticPeriod; }

} // namespace

TEST(EaseFunctions, KnownValues) {
    struct Case {
        std::string name;
        EaseKind kind;
        float parameter, t, expected;
    };
    // At rate 2, rate in gives 0.5^2 = 0.25 and rate out gives 0.25^(1/2) = 0.5. In-out runs the
    // in curve at double speed and half height: 0.5 * (2 * 0.25)^2 = 0.125, and its second half
    // mirrors that to 0.875. Back and elastic leave the range 0 to 1, so their results must not be
    // clamped.
    const std::vector<Case> cases{
        {"rate in", EaseKind::RateIn, 2.0f, 0.5f, 0.25f},
        {"rate out", EaseKind::RateOut, 2.0f, 0.25f, 0.5f},
        {"rate in-out, first half", EaseKind::RateInOut, 2.0f, 0.25f, 0.125f},
        {"rate in-out, second half", EaseKind::RateInOut, 2.0f, 0.75f, 0.875f},
        {"sine in", EaseKind::SineIn, 0, 0.5f, 0.2928932f},
        {"sine out", EaseKind::SineOut, 0, 0.5f, 0.7071068f},
        {"sine in-out", EaseKind::SineInOut, 0, 0.25f, 0.1464466f},
        {"quad in", EaseKind::QuadIn, 0, 0.5f, 0.25f},
        {"quad out", EaseKind::QuadOut, 0, 0.5f, 0.75f},
        {"cubic in", EaseKind::CubicIn, 0, 0.5f, 0.125f},
        {"cubic in-out", EaseKind::CubicInOut, 0, 0.75f, 0.9375f},
        {"quart out", EaseKind::QuartOut, 0, 0.5f, 0.9375f},
        {"quint in-out", EaseKind::QuintInOut, 0, 0.25f, 0.015625f},
        {"expo in", EaseKind::ExpoIn, 0, 0.5f, 0.03125f},
        {"expo out", EaseKind::ExpoOut, 0, 0.5f, 0.96875f},
        {"circ in", EaseKind::CircIn, 0, 0.5f, 0.1339746f},
        {"circ out", EaseKind::CircOut, 0, 0.5f, 0.8660254f},
        {"back in dips below 0", EaseKind::BackIn, 0, 0.5f, -0.0876975f},
        {"back out overshoots 1", EaseKind::BackOut, 0, 0.5f, 1.0876975f},
        {"elastic in", EaseKind::ElasticIn, 0.3f, 0.5f, -0.015625f},
        {"elastic out", EaseKind::ElasticOut, 0.3f, 0.5f, 1.015625f},
        {"bounce in", EaseKind::BounceIn, 0, 0.5f, 0.234375f},
        {"bounce out", EaseKind::BounceOut, 0, 0.5f, 0.765625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ease(c.kind, c.t, c.parameter), c.expected, 1e-5f) << c.name;
    // The four values are the control values of a cubic Bezier: at one half, (0 + 3 * 0.5 + 3 *
    // 1.5 + 1) / 8 = 0.875. At 0 and 1 just the outer two count.
    EXPECT_NEAR(easeBezier(0.5f, 0.0f, 0.5f, 1.5f, 1.0f), 0.875f, 1e-6f);
    EXPECT_FLOAT_EQ(easeBezier(0.0f, 0.2f, 0.5f, 1.5f, 0.9f), 0.2f);
    EXPECT_FLOAT_EQ(easeBezier(1.0f, 0.2f, 0.5f, 1.5f, 0.9f), 0.9f);
}

TEST(EaseFunctions, EveryKindEndsExactlyAndInOutPassesTheMiddle) {
    for (EaseKind kind : allKinds()) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Compared exactly, without a tolerance: any residue here would leave an eased action
        // beside its end value.
        EXPECT_EQ(ease(kind, 0.0f, parameterFor(kind)), 0.0f);
        EXPECT_EQ(ease(kind, 1.0f, parameterFor(kind)), 1.0f);
        // A kind that is its own reverse is symmetric about its middle, which forces the value 0.5
        // at half time.
        if (reversedEase(kind) == kind) {
            EXPECT_NEAR(ease(kind, 0.5f, parameterFor(kind)), 0.5f, 1e-6f);
        }
    }
}

// The reversed ease is the same curve played backwards: r(t) = 1 - e(1 - t). The rate eases are the
// exception by their definition (t^rate against t^(1/rate)).
TEST(EaseFunctions, ReversedKindPlaysTheCurveBackwards) {
    for (EaseKind kind : allKinds()) {
        if (isRateEase(kind)) continue;
        SCOPED_TRACE(static_cast<int>(kind));
        const float p = parameterFor(kind);
        for (float t : {0.1f, 0.35f, 0.6f, 0.9f}) {
            // For QuadIn at t = 0.1 the reverse is QuadOut, 0.19, which equals 1 - 0.9^2.
            EXPECT_NEAR(ease(reversedEase(kind), t, p), 1.0f - ease(kind, 1.0f - t, p), 1e-5f) << "t " << t;
        }
    }
    EXPECT_EQ(reversedEase(EaseKind::RateIn), EaseKind::RateOut);
}

TEST_F(Easing, EasedActionOvershootsUnclampedAndEndsOnItsValue) {
    node->runAction(EaseBackOut::create(MoveBy::create(1.0f, {100.0f, 0.0f})));
    frame(0.5f);
    // The factor 1.0876975 from the table above, times the 100 of the move; a clamped factor would
    // stop at 100.
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3f);
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 100.0f);

    // MoveBy counts from where the node stands, so the 100 left by the first move has to be
    // cleared for 87.5 to come out.
    node->setPosition(0.0f, 0.0f);
    node->runAction(EaseBezier::create(MoveBy::create(1.0f, {100.0f, 0.0f}), 0.0f, 0.5f, 1.5f, 1.0f));
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 87.5f, 1e-3f);
}

TEST_F(Easing, ReverseEasesTheReversedActionTheOtherWay) {
    auto eased = EaseElasticIn::create(MoveBy::create(1.0f, {100.0f, 0.0f}), 0.4f);
    auto back = std::dynamic_pointer_cast<EaseAction>(eased->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getKind(), EaseKind::ElasticOut);
    EXPECT_FLOAT_EQ(back->getParameter(), 0.4f);
    // Reversing changes both layers: the curve becomes its counterpart with the period kept, and
    // the wrapped move gets the opposite delta.
    auto inner = dynamic_cast<MoveBy*>(back->getInner());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getDelta(), Vec2(-100.0f, 0.0f));

    EXPECT_FLOAT_EQ(EaseElasticOut::create(DelayTime::create(1.0f))->getParameter(), defaultElasticPeriod);
    // An ease can be reversed only if its inner action can, and MoveTo cannot. Creating an ease
    // round null gives null as well.
    EXPECT_EQ(EaseIn::create(MoveTo::create(1.0f, {}), 2.0f)->reverse(), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}
