/*
 * Changes a node's opacity, colour or visibility over a duration. Each action reads the node's
 * present state in startWithTarget, which needs a node and must come before the updates. Each
 * update works from that stored state and t alone, not from the frame before, so skipped or
 * repeated frames do not add up to an error. Without a target an update does nothing.
 */
#include "Engine/Actions/Fade.h"

#include "Engine/Scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Eases may overshoot; a component stays within its byte.
std::uint8_t toByte(float value) {
    // The clamp must come before the cast, since converting a float outside the byte's range is
    // undefined. 191.25 becomes 191 and 280 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

// The change is a signed float, so a component can fall: from 200 with change -100, t = 0.5 gives
// 150.
std::uint8_t between(std::uint8_t from, float change, float t) {
    return toByte(static_cast<float>(from) + change * t);
}

} // namespace

std::shared_ptr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}

FadeTo::FadeTo(float duration, std::uint8_t opacity)
    : ActionInterval(duration, propertiesOnly), end_(opacity) {}

std::shared_ptr<Action> FadeTo::clone() const { return withSettings(create(duration_, end_)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so the fade begins at whatever opacity the node has
    // by then.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(toByte(start_ + (static_cast<float>(end_) - start_) * t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::make_shared<FadeIn>(duration); }
FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}
// Overridden so that the copy is again a FadeIn and keeps its reverse, rather than a plain FadeTo.
std::shared_ptr<Action> FadeIn::clone() const { return withSettings(create(duration_)); }
std::shared_ptr<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::make_shared<FadeOut>(duration); }
FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}
std::shared_ptr<Action> FadeOut::clone() const { return withSettings(create(duration_)); }
std::shared_ptr<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::make_shared<TintTo>(duration, color);
}

TintTo::TintTo(float duration, Color3B color) : ActionInterval(duration, propertiesOnly), end_(color) {}

std::shared_ptr<Action> TintTo::clone() const { return withSettings(create(duration_, end_)); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // The differences are taken as int before the conversion, so 50 - 200 stays -150 and does not
    // wrap.
    target_->setColor({between(start_.r, static_cast<float>(end_.r - start_.r), t),
                       between(start_.g, static_cast<float>(end_.g - start_.g), t),
                       between(start_.b, static_cast<float>(end_.b - start_.b), t)});
}

std::shared_ptr<TintBy> TintBy::create(float duration, std::int16_t red, std::int16_t green,
                                       std::int16_t blue) {
    return std::make_shared<TintBy>(duration, red, green, blue);
}

TintBy::TintBy(float duration, std::int16_t red, std::int16_t green, std::int16_t blue)
    : ActionInterval(duration, propertiesOnly), red_(red), green_(green), blue_(blue) {}

std::shared_ptr<Action> TintBy::clone() const { return withSettings(create(duration_, red_, green_, blue_)); }

// Negates the change, not the result. If 200 + 100 was held at 255, the reverse starts from 255
// and ends at 155. The casts are there because the minus yields an int.
std::shared_ptr<Action> TintBy::reverse() const {
    return create(duration_, static_cast<std::int16_t>(-red_), static_cast<std::int16_t>(-green_),
                  static_cast<std::int16_t>(-blue_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(
        {between(start_.r, red_, t), between(start_.g, green_, t), between(start_.b, blue_, t)});
}

std::shared_ptr<Blink> Blink::create(float duration, int blinks) {
    return std::make_shared<Blink>(duration, blinks);
}

Blink::Blink(float duration, int blinks) : ActionInterval(duration, propertiesOnly), blinks_(blinks) {}

std::shared_ptr<Action> Blink::clone() const { return withSettings(create(duration_, blinks_)); }
// A blink is its own reverse: hidden first, then shown, in either direction.
std::shared_ptr<Action> Blink::reverse() const { return create(duration_, blinks_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originallyVisible_ = target->isVisible();
}

// Puts the visibility back even when the blink is cut short in a hidden half. This comes before
// the base stops because it needs target_. With no blinks update never touched the node, so it is
// left alone here too.
void Blink::stop() {
    if (target_ && blinks_ >= 1) target_->setVisible(originallyVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_ || blinks_ < 1) return;
    // Each blink is one slice of the duration: hidden in its first half, shown in its second.
    const float slices = t * static_cast<float>(blinks_);
    // With 3 blinks, t = 0.4 gives 1.2 slices and phase 0.2, hidden; t = 0.25 gives phase 0.75,
    // shown.
    const float phase = slices - std::floor(slices);
    // At t = 1 the phase is back at 0, which would hide the node, so the end is tested first.
    target_->setVisible(t >= 1.0f ? originallyVisible_ : phase >= 0.5f);
}

} // namespace engine
