#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Actions/QLAnimatedAction.h"

// Actions that give a page object a lasting motion instead of animating its node: the object then moves
// by its velocity or scales by its growth every frame. They act when they run, on the first object of
// the current page whose tag is that of the node they are given, and build no engine action: "delay",
// "ease", "repeat" and "reverse" change nothing.
namespace quillon {

class QLObject;

// The build both kinds share: the point map under the kind's key, required, is read afresh at every run
// (its "xy" once for each coordinate), converted and handed to the object. A missing or unreadable map
// hands it (0, 0), which stops the motion. An action with an empty map, as a runner builds one, hands
// over the value set on it.
class QLObjectMotionAction : public QLAnimatedAction {
public:
    ~QLObjectMotionAction() override { motion_ = {}; }
    void setup() override;

    void runAction(engine::Layer* layer, engine::Node* node) override { createFromActionMap(layer, node); }
    using QLAnimatedAction::createFromActionMap;
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
    unsigned getDefaultActionFlag() override { return transformActionFlag; }

protected:
    QLObjectMotionAction(RunningBook& book, const char* key) : QLAnimatedAction(book), key_(key) {}
    // The point map's values as the object takes them.
    virtual engine::Vec2 converted(engine::Vec2 point) const { return point; }
    virtual void apply(QLObject& object) const = 0;

    engine::Vec2 motion_;

private:
    const char* key_;
};

// "velocity" {"x", "y", "xy"}: fractions of the stage width and height per second.
class QLActionVelocity : public QLObjectMotionAction {
public:
    explicit QLActionVelocity(RunningBook& book) : QLObjectMotionAction(book, "velocity") {}
    QLActionVelocity(RunningBook& book, const engine::ValueMap& map) : QLActionVelocity(book) {
        initWithValueMap(map);
    }

    // Window points per second.
    engine::Vec2 getVelocity() const { return motion_; }
    void setVelocity(engine::Vec2 velocity) { motion_ = velocity; }

protected:
    engine::Vec2 converted(engine::Vec2 point) const override;
    void apply(QLObject& object) const override;
};

// "growth" {"x", "y", "xy"}: change of the scale per second.
class QLActionGrowth : public QLObjectMotionAction {
public:
    explicit QLActionGrowth(RunningBook& book) : QLObjectMotionAction(book, "growth") {}
    QLActionGrowth(RunningBook& book, const engine::ValueMap& map) : QLActionGrowth(book) {
        initWithValueMap(map);
    }

    engine::Vec2 getGrowth() const { return motion_; }
    void setGrowth(engine::Vec2 growth) { motion_ = growth; }

protected:
    void apply(QLObject& object) const override;
};

} // namespace quillon
