#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A wheel joint ("wheel"): body B turns freely and rides on a spring along an axis of body A, driven
// by a motor when that is enabled; the motor's values count only then.
class QLWheelJoint : public QLJoint {
public:
    explicit QLWheelJoint(RunningBook& book) : QLJoint(book) {}
    ~QLWheelJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getDampingRatio() const { return wheel_.dampingRatio; }
    void setDampingRatio(float value) { wheel_.dampingRatio = value; }
    // Hertz.
    float getFrequency() const { return wheel_.frequency; }
    void setFrequency(float value) { wheel_.frequency = value; }
    bool getEnableMotor() const { return wheel_.enableMotor; }
    void setEnableMotor(bool value) { wheel_.enableMotor = value; }
    float getMaxMotorTorque() const { return wheel_.maxMotorTorque; }
    void setMaxMotorTorque(float value) { wheel_.maxMotorTorque = value; }
    // Radians per second.
    float getMotorSpeed() const { return wheel_.motorSpeed; }
    void setMotorSpeed(float value) { wheel_.motorSpeed = value; }
    // Scaled as a stage vector, so only the default is of unit length.
    b2Vec2 getLocalAxisA() const { return wheel_.localAxisA; }
    void setLocalAxisA(b2Vec2 value) { wheel_.localAxisA = value; }

private:
    // Every field that setup() puts back, with its default.
    struct WheelFields {
        float dampingRatio = 0.7f;
        float frequency = 2.0f;
        bool enableMotor = false;
        float maxMotorTorque = 0.0f;
        float motorSpeed = 0.0f;
        b2Vec2 localAxisA{1.0f, 0.0f};
    };
    WheelFields wheel_;
};

} // namespace quillon
