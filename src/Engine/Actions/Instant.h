#pragma once

#include "Engine/Actions/ActionInstant.h"
#include "Engine/Core/Geometry.h"

#include <functional>
#include <memory>

namespace engine {

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> function);
    explicit CallFunc(std::function<void()> function);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

// Calls a function with the node that the action runs on.
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> function);
    explicit CallFuncN(std::function<void(Node*)> function);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override; // Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override; // Show
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;
};

// Puts the node on a position.
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position);
    explicit Place(Vec2 position);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;
    Vec2 getPosition() const { return position_; }

private:
    Vec2 position_;
};

// Sets the horizontal or vertical flip of a node that can be flipped (see Flippable); on any other
// node it logs and does nothing.
class FlipX : public ActionInstant {
public:
    static std::shared_ptr<FlipX> create(bool flipped);
    explicit FlipX(bool flipped);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override; // the opposite flip
    void update(float t) override;

private:
    bool flipped_;
};

class FlipY : public ActionInstant {
public:
    static std::shared_ptr<FlipY> create(bool flipped);
    explicit FlipY(bool flipped);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;

private:
    bool flipped_;
};

// Removes the node from its parent, by default with the clean-up that stops its actions and timers.
// The node may lose its last owner by this; the action manager keeps it alive to the end of the step.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void update(float t) override;

private:
    bool cleanup_;
};

} // namespace engine
