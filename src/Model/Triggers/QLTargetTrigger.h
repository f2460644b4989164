#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Triggers/QLTrigger.h"

namespace quillon {

// Fires when its node reaches a target: comes nearer than the radius to the page-layer child with the
// target tag, or to a point of the stage, or takes on a scale within the radius. It fires as the
// condition starts to hold and again only after it has stopped holding, so each arrival fires once. It
// has no recognizer: its test runs in its per-frame update, which the page gives it besides its owner's.
class QLTargetTrigger : public QLTrigger {
public:
    explicit QLTargetTrigger(RunningBook& book) : QLTrigger(book) {}
    QLTargetTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLTargetTrigger() override;

    void cleanup() override;
    void setup() override;
    // Reads "target" anew, with every target back to none.
    void setOnNode(engine::Node& node) override;
    bool isTargetTrigger() const override { return true; }
    // The test in place of the base's work: the actions get no update and the track is not read.
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;

    int getTargetTag() const { return target_.targetTag; }
    void setTargetTag(int tag) { target_.targetTag = tag; }
    // Window points.
    engine::Vec2 getTargetPosition() const { return target_.targetPosition; }
    void setTargetPosition(engine::Vec2 position) { target_.targetPosition = position; }
    engine::Vec2 getTargetScale() const { return target_.targetScale; }
    void setTargetScale(engine::Vec2 scale) { target_.targetScale = scale; }
    // For distances a fraction of the stage's height; for scales the tolerance itself.
    float getTargetRadius() const { return target_.targetRadius; }
    void setTargetRadius(float radius) { target_.targetRadius = radius; }

private:
    // Every field that setup() puts back, with its default. The far values mean "none".
    struct TargetFields {
        int targetTag = 0;
        engine::Vec2 targetPosition{-100000.0f, -100000.0f};
        engine::Vec2 targetScale{100000.0f, 100000.0f};
        float targetRadius = 0.05f;
        // From a firing until the condition stops holding.
        bool inside = false;
    };
    // Whether the node is at its target now.
    bool reached(engine::Layer& layer, const engine::Node& node) const;

    TargetFields target_;
};

} // namespace quillon
