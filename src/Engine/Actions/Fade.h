#pragma once

#include "Engine/Actions/ActionInterval.h"
#include "Engine/Core/Color.h"

#include <cstdint>
#include <memory>

namespace engine {

// Fades the node's opacity (0..255) from what it is when the fade starts to a value.
class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::uint8_t getEndOpacity() const { return end_; }

private:
    std::uint8_t end_;
    float start_ = 0.0f;
};

// A fade to full opacity; its reverse is FadeOut.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration);
    explicit FadeIn(float duration);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
};

// A fade to nothing; its reverse is FadeIn.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration);
    explicit FadeOut(float duration);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
};

// Tints the node's colour to a colour.
class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    TintTo(float duration, Color3B color);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Color3B getEndColor() const { return end_; }

private:
    Color3B end_;
    Color3B start_;
};

// Changes each component of the node's colour by a signed amount; a component stops at 0 and 255.
class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(float duration, std::int16_t red, std::int16_t green,
                                          std::int16_t blue);
    TintBy(float duration, std::int16_t red, std::int16_t green, std::int16_t blue);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::int16_t getDeltaRed() const { return red_; }
    std::int16_t getDeltaGreen() const { return green_; }
    std::int16_t getDeltaBlue() const { return blue_; }

private:
    std::int16_t red_, green_, blue_;
    Color3B start_;
};

// Hides and shows the node so that it blinks a number of times over the duration; each blink starts
// hidden. At the end the node's visibility is what it was at the start. Fewer than one blink leaves
// the node alone.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float duration, int blinks);
    Blink(float duration, int blinks);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    int getBlinks() const { return blinks_; }

private:
    int blinks_;
    bool originallyVisible_ = true;
};

} // namespace engine
