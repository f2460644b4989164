#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A friction joint ("friction"): brakes the bodies' relative motion and turning, up to a largest force
// and torque.
class QLFrictionJoint : public QLJoint {
public:
    explicit QLFrictionJoint(RunningBook& book) : QLJoint(book) {}
    ~QLFrictionJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getMaxForce() const { return friction_.maxForce; }
    void setMaxForce(float value) { friction_.maxForce = value; }
    float getMaxTorque() const { return friction_.maxTorque; }
    void setMaxTorque(float value) { friction_.maxTorque = value; }

private:
    // Every field that setup() puts back, with its default.
    struct FrictionFields {
        float maxForce = 0.0f;
        float maxTorque = 0.0f;
    };
    FrictionFields friction_;
};

} // namespace quillon
