#pragma once

#include "Engine/Actions/ActionInterval.h"

#include <memory>

namespace engine {

// Easing functions: t runs from 0 to 1 and each gives 0 at 0 and 1 at 1. Between, the value follows
// the usual formula and is not clamped: back and elastic eases overshoot.
float easeSineIn(float t);
float easeSineOut(float t);
float easeSineInOut(float t);
float easeQuadIn(float t);
float easeQuadOut(float t);
float easeQuadInOut(float t);
float easeCubicIn(float t);
float easeCubicOut(float t);
float easeCubicInOut(float t);
float easeQuartIn(float t);
float easeQuartOut(float t);
float easeQuartInOut(float t);
float easeQuintIn(float t);
float easeQuintOut(float t);
float easeQuintInOut(float t);
float easeExpoIn(float t);
float easeExpoOut(float t);
float easeExpoInOut(float t);
float easeCircIn(float t);
float easeCircOut(float t);
float easeCircInOut(float t);
float easeBackIn(float t);
float easeBackOut(float t);
float easeBackInOut(float t);
float easeElasticIn(float t, float period = 0.3f);
float easeElasticOut(float t, float period = 0.3f);
float easeElasticInOut(float t, float period = 0.3f);
float easeBounceIn(float t);
float easeBounceOut(float t);
float easeBounceInOut(float t);
// The rate eases: t^rate in, t^(1/rate) out, and the two halves of t^rate joined for in and out.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
// The one-dimensional cubic Bezier of four values: p0 at t = 0, p3 at t = 1.
float easeBezier(float t, float p0, float p1, float p2, float p3);

// clang-format off
enum class EaseKind {
    RateIn, RateOut, RateInOut,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};
// clang-format on

// The parameter is the rate of the rate eases and the period of the elastic ones; the others ignore it.
float ease(EaseKind kind, float t, float parameter);
// The ease that plays the same curve backwards in time: in and out swap, in-and-out stays.
EaseKind reversedEase(EaseKind kind);
constexpr bool isRateEase(EaseKind kind) {
    return kind == EaseKind::RateIn || kind == EaseKind::RateOut || kind == EaseKind::RateInOut;
}
constexpr bool isElasticEase(EaseKind kind) {
    return kind == EaseKind::ElasticIn || kind == EaseKind::ElasticOut || kind == EaseKind::ElasticInOut;
}
inline constexpr float defaultElasticPeriod = 0.3f;

// An action that plays an inner action along an easing curve: update(t) gives the inner action
// update(ease(t)). The inner action starts and stops with it.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    FiniteTimeAction* getInner() const { return inner_.get(); }

protected:
    explicit ActionEase(std::shared_ptr<FiniteTimeAction> inner);
    std::shared_ptr<FiniteTimeAction> inner_;
};

// One of the eases of EaseKind.
class EaseAction : public ActionEase {
public:
    // Gives nothing (and logs) without an inner action.
    static std::shared_ptr<EaseAction> create(EaseKind kind, std::shared_ptr<FiniteTimeAction> inner,
                                              float parameter);
    EaseAction(EaseKind kind, std::shared_ptr<FiniteTimeAction> inner, float parameter);
    std::shared_ptr<Action> clone() const override;
    // The reversed inner action along the reversed ease; nothing when the inner action has no reverse.
    std::shared_ptr<Action> reverse() const override;
    float ease(float t) const override;
    EaseKind getKind() const { return kind_; }
    float getParameter() const { return parameter_; }

private:
    EaseKind kind_;
    float parameter_;
};

// The cubic Bezier ease of four values.
class EaseBezier : public ActionEase {
public:
    static std::shared_ptr<EaseBezier> create(std::shared_ptr<FiniteTimeAction> inner, float p0, float p1,
                                              float p2, float p3);
    EaseBezier(std::shared_ptr<FiniteTimeAction> inner, float p0, float p1, float p2, float p3);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    float ease(float t) const override;

private:
    float p0_, p1_, p2_, p3_;
};

// Named makers: EaseSineIn::create(action), EaseIn::create(action, rate),
// EaseElasticOut::create(action) or EaseElasticOut::create(action, period).
template <EaseKind Kind> struct EaseOf {
    static std::shared_ptr<EaseAction>
    create(std::shared_ptr<FiniteTimeAction> inner) requires(!isRateEase(Kind)) {
        return EaseAction::create(Kind, std::move(inner), isElasticEase(Kind) ? defaultElasticPeriod : 0.0f);
    }
    static std::shared_ptr<EaseAction> create(std::shared_ptr<FiniteTimeAction> inner,
                                              float parameter) requires(isRateEase(Kind) ||
                                                                        isElasticEase(Kind)) {
        return EaseAction::create(Kind, std::move(inner), parameter);
    }
};

using EaseIn = EaseOf<EaseKind::RateIn>;
using EaseOut = EaseOf<EaseKind::RateOut>;
using EaseInOut = EaseOf<EaseKind::RateInOut>;
using EaseSineIn = EaseOf<EaseKind::SineIn>;
using EaseSineOut = EaseOf<EaseKind::SineOut>;
using EaseSineInOut = EaseOf<EaseKind::SineInOut>;
using EaseQuadIn = EaseOf<EaseKind::QuadIn>;
using EaseQuadOut = EaseOf<EaseKind::QuadOut>;
using EaseQuadInOut = EaseOf<EaseKind::QuadInOut>;
using EaseCubicIn = EaseOf<EaseKind::CubicIn>;
using EaseCubicOut = EaseOf<EaseKind::CubicOut>;
using EaseCubicInOut = EaseOf<EaseKind::CubicInOut>;
using EaseQuartIn = EaseOf<EaseKind::QuartIn>;
using EaseQuartOut = EaseOf<EaseKind::QuartOut>;
using EaseQuartInOut = EaseOf<EaseKind::QuartInOut>;
using EaseQuintIn = EaseOf<EaseKind::QuintIn>;
using EaseQuintOut = EaseOf<EaseKind::QuintOut>;
using EaseQuintInOut = EaseOf<EaseKind::QuintInOut>;
using EaseExpoIn = EaseOf<EaseKind::ExpoIn>;
using EaseExpoOut = EaseOf<EaseKind::ExpoOut>;
using EaseExpoInOut = EaseOf<EaseKind::ExpoInOut>;
using EaseCircIn = EaseOf<EaseKind::CircIn>;
using EaseCircOut = EaseOf<EaseKind::CircOut>;
using EaseCircInOut = EaseOf<EaseKind::CircInOut>;
using EaseBackIn = EaseOf<EaseKind::BackIn>;
using EaseBackOut = EaseOf<EaseKind::BackOut>;
using EaseBackInOut = EaseOf<EaseKind::BackInOut>;
using EaseElasticIn = EaseOf<EaseKind::ElasticIn>;
using EaseElasticOut = EaseOf<EaseKind::ElasticOut>;
using EaseElasticInOut = EaseOf<EaseKind::ElasticInOut>;
using EaseBounceIn = EaseOf<EaseKind::BounceIn>;
using EaseBounceOut = EaseOf<EaseKind::BounceOut>;
using EaseBounceInOut = EaseOf<EaseKind::BounceInOut>;

} // namespace engine
