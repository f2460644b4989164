#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A mouse joint ("mouse"): pulls body B toward a target point of the world on a spring, up to a
// largest force. It has no anchors.
class QLMouseJoint : public QLJoint {
public:
    explicit QLMouseJoint(RunningBook& book) : QLJoint(book) {}
    ~QLMouseJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getDampingRatio() const { return mouse_.dampingRatio; }
    void setDampingRatio(float value) { mouse_.dampingRatio = value; }
    // Hertz.
    float getFrequency() const { return mouse_.frequency; }
    void setFrequency(float value) { mouse_.frequency = value; }
    float getMaxForce() const { return mouse_.maxForce; }
    void setMaxForce(float value) { mouse_.maxForce = value; }
    // Metres from the window's bottom left corner: no stage origin is added.
    b2Vec2 getTarget() const { return mouse_.target; }
    void setTarget(b2Vec2 value) { mouse_.target = value; }

private:
    // Every field that setup() puts back, with its default.
    struct MouseFields {
        float dampingRatio = 0.7f;
        float frequency = 5.0f;
        float maxForce = 0.0f;
        b2Vec2 target{0.0f, 0.0f};
    };
    MouseFields mouse_;
};

} // namespace quillon
