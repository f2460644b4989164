/*
 * Turns a time share t into an eased one and plays other actions along the result. The curves are
 * plain functions without state, and one constant table gives each EaseKind its function and the
 * kind that reverses it. EaseAction looks up both in that table, while EaseBezier carries its own
 * four values. Both leave start, stop and update to ActionEase, which hands them to the inner
 * action and changes only the time that update passes on. Clones and reversals go back through
 * create, which gives nothing when there is no inner action.
 */
#include "Engine/Actions/Easing.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float backOvershoot = 1.70158f;

// The curves below are exact at their ends in real numbers but not always in floats; an action that
// ends on an eased 1 must land exactly on its end value.
bool atEnd(float t) { return t == 0.0f || t == 1.0f; }

// The power curves need no atEnd: pow gives exactly 0 for base 0 and 1 for base 1. The exponent is
// a whole number, so a negative base still has a value when t lies outside 0..1.
float powerIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float powerOut(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
// Each half is the power curve at half size, the second one mirrored. With n = 2, t = 0.25 gives
// 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; both formulas give 0.5 at t = 0.5, so
// there is no jump.
float powerInOut(float t, int n) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, static_cast<float>(n))
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(n));
}

// Four parabolas of the same steepness, joined where they reach 1. As 2.75 * 2.75 = 7.5625, the
// first one reaches 1 at t = 1 / 2.75. The later ones bottom out at 0.75, 0.9375 and 0.984375;
// each offset taken from t is the middle of its arc, so offset, limit and added height must change
// together.
float bounceTime(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The elastic curves divide by the period. Zero, a negative value and NaN all fail the comparison
// and get the default.
float usablePeriod(float period) { return period > 0.0f ? period : defaultElasticPeriod; }

} // namespace

float easeSineIn(float t) { return atEnd(t) ? t : 1.0f - std::cos(t * pi / 2.0f); }
float easeSineOut(float t) { return atEnd(t) ? t : std::sin(t * pi / 2.0f); }
float easeSineInOut(float t) { return atEnd(t) ? t : -0.5f * (std::cos(pi * t) - 1.0f); }

float easeQuadIn(float t) { return powerIn(t, 2); }
float easeQuadOut(float t) { return powerOut(t, 2); }
float easeQuadInOut(float t) { return powerInOut(t, 2); }
float easeCubicIn(float t) { return powerIn(t, 3); }
float easeCubicOut(float t) { return powerOut(t, 3); }
float easeCubicInOut(float t) { return powerInOut(t, 3); }
float easeQuartIn(float t) { return powerIn(t, 4); }
float easeQuartOut(float t) { return powerOut(t, 4); }
float easeQuartInOut(float t) { return powerInOut(t, 4); }
float easeQuintIn(float t) { return powerIn(t, 5); }
float easeQuintOut(float t) { return powerOut(t, 5); }
float easeQuintInOut(float t) { return powerInOut(t, 5); }

// At t = 0 the power alone would give 2^-10, about 0.001, so it is atEnd that supplies the 0.
float easeExpoIn(float t) { return atEnd(t) ? t : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float easeExpoOut(float t) { return atEnd(t) ? t : 1.0f - std::pow(2.0f, -10.0f * t); }
float easeExpoInOut(float t) {
    if (atEnd(t)) return t;
    t *= 2.0f;
    // Doubled time runs to 1 in the first half and from 1 to 2 in the second; at 1 both formulas
    // give 0.5.
    return t < 1.0f ? 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f))
                    : 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

// The square roots are kept to their domain: a composite that is itself eased can hand its parts a
// time outside 0..1.
float easeCircIn(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float easeCircOut(float t) { return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f))); }
float easeCircInOut(float t) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) - 1.0f);
    // Moves the second half to -1..0, where the root climbs from 0 to 1 and the result from 0.5 to
    // 1.
    t -= 2.0f;
    return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - t * t)) + 1.0f);
}

// The bracket is negative while t is below s / (s + 1), about 0.63, so the curve first backs away:
// it reaches about -0.1 near t = 0.42. Whatever takes the result must accept values below 0.
float easeBackIn(float t) {
    constexpr float s = backOvershoot;
    return atEnd(t) ? t : t * t * ((s + 1.0f) * t - s);
}
float easeBackOut(float t) {
    constexpr float s = backOvershoot;
    if (atEnd(t)) return t;
    // With t moved to -1..0 this is easeBackIn turned around, so it rises to about 1.1 near t =
    // 0.58 before it settles on 1.
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}
float easeBackInOut(float t) {
    // Each half is drawn at half height, and the larger factor makes up for part of the overshoot
    // lost that way.
    constexpr float s = backOvershoot * 1.525f;
    if (atEnd(t)) return t;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float easeElasticIn(float t, float period) {
    if (atEnd(t)) return t;
    period = usablePeriod(period);
    // A quarter period of shift puts the sine at -1 when the moved time is 0. The leading minus
    // then makes the curve end on a peak of exactly 1, whatever the period.
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * pi / period);
}
float easeElasticOut(float t, float period) {
    if (atEnd(t)) return t;
    period = usablePeriod(period);
    const float s = period / 4.0f;
    // The same shift gives -1 + 1 = 0 at the start; from there the swing around 1 shrinks by the
    // factor 2^(-10t).
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * pi / period) + 1.0f;
}
float easeElasticInOut(float t, float period) {
    if (atEnd(t)) return t;
    period = usablePeriod(period);
    const float s = period / 4.0f;
    // Time now runs from -1 to 1. At 0 the wave is -1, so the growing and the fading half both
    // give 0.5 there.
    t = 2.0f * t - 1.0f;
    const float wave = std::sin((t - s) * 2.0f * pi / period);
    return t < 0.0f ? -0.5f * std::pow(2.0f, 10.0f * t) * wave
                    : 0.5f * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

float easeBounceIn(float t) { return atEnd(t) ? t : 1.0f - bounceTime(1.0f - t); }
float easeBounceOut(float t) { return atEnd(t) ? t : bounceTime(t); }
float easeBounceInOut(float t) {
    if (atEnd(t)) return t;
    return t < 0.5f ? 0.5f * (1.0f - bounceTime(1.0f - 2.0f * t)) : 0.5f * bounceTime(2.0f * t - 1.0f) + 0.5f;
}

// A fractional power of a negative number has no value; before its start the curve stays at 0.
float easeIn(float t, float rate) { return std::pow(std::max(t, 0.0f), rate); }
// The inverse power of easeIn: with rate 2, t = 0.25 gives 0.5, and easeIn takes that 0.5 back to
// 0.25.
float easeOut(float t, float rate) { return std::pow(std::max(t, 0.0f), 1.0f / rate); }
float easeInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(std::max(t, 0.0f), rate);
    // Past the end the base is held at 0, so with a positive rate the curve stays at 1.
    return 1.0f - 0.5f * std::pow(std::max(2.0f - t, 0.0f), rate);
}

// The four weights add up to 1 for any t. Values 0, 0, 1, 1 at t = 0.5 give 0.375 + 0.125 = 0.5.
// Nothing forces the ends to 0 and 1: they are p0 and p3 as given.
float easeBezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

namespace {

// One row of the table. The lambdas capture nothing, so they convert to plain function pointers,
// and they bring curves with and without a parameter to one signature.
struct EaseEntry {
    EaseKind kind;
    float (*function)(float t, float parameter);
    EaseKind reversed;
};

using K = EaseKind;
// The number of a kind is its index here. A new kind needs its row at the same place as in the
// enum, and the array size must grow with it.
constexpr std::array<EaseEntry, 33> eases{{
    {K::RateIn, [](float t, float rate) { return easeIn(t, rate); }, K::RateOut},
    {K::RateOut, [](float t, float rate) { return easeOut(t, rate); }, K::RateIn},
    {K::RateInOut, [](float t, float rate) { return easeInOut(t, rate); }, K::RateInOut},
    {K::SineIn, [](float t, float) { return easeSineIn(t); }, K::SineOut},
    {K::SineOut, [](float t, float) { return easeSineOut(t); }, K::SineIn},
    {K::SineInOut, [](float t, float) { return easeSineInOut(t); }, K::SineInOut},
    {K::QuadIn, [](float t, float) { return easeQuadIn(t); }, K::QuadOut},
    {K::QuadOut, [](float t, float) { return easeQuadOut(t); }, K::QuadIn},
    {K::QuadInOut, [](float t, float) { return easeQuadInOut(t); }, K::QuadInOut},
    {K::CubicIn, [](float t, float) { return easeCubicIn(t); }, K::CubicOut},
    {K::CubicOut, [](float t, float) { return easeCubicOut(t); }, K::CubicIn},
    {K::CubicInOut, [](float t, float) { return easeCubicInOut(t); }, K::CubicInOut},
    {K::QuartIn, [](float t, float) { return easeQuartIn(t); }, K::QuartOut},
    {K::QuartOut, [](float t, float) { return easeQuartOut(t); }, K::QuartIn},
    {K::QuartInOut, [](float t, float) { return easeQuartInOut(t); }, K::QuartInOut},
    {K::QuintIn, [](float t, float) { return easeQuintIn(t); }, K::QuintOut},
    {K::QuintOut, [](float t, float) { return easeQuintOut(t); }, K::QuintIn},
    {K::QuintInOut, [](float t, float) { return easeQuintInOut(t); }, K::QuintInOut},
    {K::ExpoIn, [](float t, float) { return easeExpoIn(t); }, K::ExpoOut},
    {K::ExpoOut, [](float t, float) { return easeExpoOut(t); }, K::ExpoIn},
    {K::ExpoInOut, [](float t, float) { return easeExpoInOut(t); }, K::ExpoInOut},
    {K::CircIn, [](float t, float) { return easeCircIn(t); }, K::CircOut},
    {K::CircOut, [](float t, float) { return easeCircOut(t); }, K::CircIn},
    {K::CircInOut, [](float t, float) { return easeCircInOut(t); }, K::CircInOut},
    {K::BackIn, [](float t, float) { return easeBackIn(t); }, K::BackOut},
    {K::BackOut, [](float t, float) { return easeBackOut(t); }, K::BackIn},
    {K::BackInOut, [](float t, float) { return easeBackInOut(t); }, K::BackInOut},
    {K::ElasticIn, [](float t, float period) { return easeElasticIn(t, period); }, K::ElasticOut},
    {K::ElasticOut, [](float t, float period) { return easeElasticOut(t, period); }, K::ElasticIn},
    {K::ElasticInOut, [](float t, float period) { return easeElasticInOut(t, period); }, K::ElasticInOut},
    {K::BounceIn, [](float t, float) { return easeBounceIn(t); }, K::BounceOut},
    {K::BounceOut, [](float t, float) { return easeBounceOut(t); }, K::BounceIn},
    {K::BounceInOut, [](float t, float) { return easeBounceInOut(t); }, K::BounceInOut},
}};

// Runs at compile time. If the rows of SineIn and SineOut were swapped, it would fail at index 3.
// A row left out at the end is zero-filled, reads as kind 0 and fails too.
constexpr bool tableFollowsKinds() {
    for (std::size_t i = 0; i < eases.size(); ++i) {
        if (static_cast<std::size_t>(eases[i].kind) != i) return false;
    }
    return true;
}
static_assert(tableFollowsKinds(), "the ease table lists the kinds in their order");

// The index is not checked, so kind must be one of the named enumerators.
const EaseEntry& entry(EaseKind kind) { return eases[static_cast<std::size_t>(kind)]; }

} // namespace

float ease(EaseKind kind, float t, float parameter) { return entry(kind).function(t, parameter); }

EaseKind reversedEase(EaseKind kind) { return entry(kind).reversed; }

ActionEase::ActionEase(std::shared_ptr<FiniteTimeAction> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), inner_(std::move(inner)) {
    // Reads inner_, because the parameter has been moved from by now. The flag is taken over since
    // an update here runs the inner action's update.
    mayRunCode_ = inner_ && inner_->mayRunCode();
}

// The base starts first and stops last, so the inner action's run lies within this one.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The eased value is passed on unclamped; with a back or elastic ease the inner action gets
    // times below 0 or above 1.
    if (inner_) inner_->update(ease(t));
}

std::shared_ptr<EaseAction> EaseAction::create(EaseKind kind, std::shared_ptr<FiniteTimeAction> inner,
                                               float parameter) {
    if (!inner) {
        log("An ease was given no action to ease");
        return nullptr;
    }
    return std::make_shared<EaseAction>(kind, std::move(inner), parameter);
}

EaseAction::EaseAction(EaseKind kind, std::shared_ptr<FiniteTimeAction> inner, float parameter)
    : ActionEase(std::move(inner)), kind_(kind), parameter_(parameter) {}

std::shared_ptr<Action> EaseAction::clone() const {
    // Without an inner action create returns null, which must not reach withSettings.
    auto copy = create(kind_, inner_ ? cloneAs(*inner_) : nullptr, parameter_);
    return copy ? withSettings(copy) : nullptr;
}

// Both the action and its curve have to be turned around. The reversed action at time s stands
// where the original stands at 1 - s, and the reversed ease makes s = 1 - e(1 - t), so together
// they give the original at e(1 - t).
std::shared_ptr<Action> EaseAction::reverse() const {
    auto reversed = inner_ ? reverseOf(*inner_) : nullptr;
    if (!reversed) return nullptr;
    return create(reversedEase(kind_), std::move(reversed), parameter_);
}

// The qualifier is needed: inside the class the member ease hides the free function.
float EaseAction::ease(float t) const { return engine::ease(kind_, t, parameter_); }

std::shared_ptr<EaseBezier> EaseBezier::create(std::shared_ptr<FiniteTimeAction> inner, float p0, float p1,
                                               float p2, float p3) {
    if (!inner) {
        log("A Bezier ease was given no action to ease");
        return nullptr;
    }
    return std::make_shared<EaseBezier>(std::move(inner), p0, p1, p2, p3);
}

EaseBezier::EaseBezier(std::shared_ptr<FiniteTimeAction> inner, float p0, float p1, float p2, float p3)
    : ActionEase(std::move(inner)), p0_(p0), p1_(p1), p2_(p2), p3_(p3) {}

std::shared_ptr<Action> EaseBezier::clone() const {
    auto copy = create(inner_ ? cloneAs(*inner_) : nullptr, p0_, p1_, p2_, p3_);
    return copy ? withSettings(copy) : nullptr;
}

// Played backwards in time the curve b(t) becomes 1 - b(1 - t): the cubic of the mirrored values.
std::shared_ptr<Action> EaseBezier::reverse() const {
    auto reversed = inner_ ? reverseOf(*inner_) : nullptr;
    if (!reversed) return nullptr;
    // The values swap ends as well as being mirrored: 0, 0.2, 0.9, 1 become 0, 0.1, 0.8, 1.
    return create(std::move(reversed), 1.0f - p3_, 1.0f - p2_, 1.0f - p1_, 1.0f - p0_);
}

float EaseBezier::ease(float t) const { return easeBezier(t, p0_, p1_, p2_, p3_); }

} // namespace engine
