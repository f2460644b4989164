#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A motor joint ("motor"): drives body B toward an offset from body A, up to a largest force and
// torque. It has no anchors.
class QLMotorJoint : public QLJoint {
public:
    explicit QLMotorJoint(RunningBook& book) : QLJoint(book) {}
    ~QLMotorJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getMaxForce() const { return motor_.maxForce; }
    void setMaxForce(float value) { motor_.maxForce = value; }
    float getMaxTorque() const { return motor_.maxTorque; }
    void setMaxTorque(float value) { motor_.maxTorque = value; }
    // Radians.
    float getAngleOffset() const { return motor_.angleOffset; }
    void setAngleOffset(float value) { motor_.angleOffset = value; }
    float getCorrectionFactor() const { return motor_.correctionFactor; }
    void setCorrectionFactor(float value) { motor_.correctionFactor = value; }
    // Metres.
    b2Vec2 getLinearOffset() const { return motor_.linearOffset; }
    void setLinearOffset(b2Vec2 value) { motor_.linearOffset = value; }

private:
    // Every field that setup() puts back, with its default.
    struct MotorFields {
        float maxForce = 1.0f;
        float maxTorque = 1.0f;
        float angleOffset = 0.0f;
        float correctionFactor = 0.3f;
        b2Vec2 linearOffset{0.0f, 0.0f};
    };
    MotorFields motor_;
};

} // namespace quillon
