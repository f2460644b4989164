#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A revolute joint ("revolute"): the bodies turn about a shared point, between limits and driven by a
// motor when these are enabled; their values count only then.
class QLRevoluteJoint : public QLJoint {
public:
    explicit QLRevoluteJoint(RunningBook& book) : QLJoint(book) {}
    ~QLRevoluteJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    bool getEnableLimit() const { return revolute_.enableLimit; }
    void setEnableLimit(bool value) { revolute_.enableLimit = value; }
    bool getEnableMotor() const { return revolute_.enableMotor; }
    void setEnableMotor(bool value) { revolute_.enableMotor = value; }
    // Radians, counter-clockwise.
    float getLowerAngle() const { return revolute_.lowerAngle; }
    void setLowerAngle(float value) { revolute_.lowerAngle = value; }
    float getMaxMotorTorque() const { return revolute_.maxMotorTorque; }
    void setMaxMotorTorque(float value) { revolute_.maxMotorTorque = value; }
    // Radians per second.
    float getMotorSpeed() const { return revolute_.motorSpeed; }
    void setMotorSpeed(float value) { revolute_.motorSpeed = value; }
    float getReferenceAngle() const { return revolute_.referenceAngle; }
    void setReferenceAngle(float value) { revolute_.referenceAngle = value; }
    float getUpperAngle() const { return revolute_.upperAngle; }
    void setUpperAngle(float value) { revolute_.upperAngle = value; }

private:
    // Every field that setup() puts back, with its default.
    struct RevoluteFields {
        bool enableLimit = false;
        bool enableMotor = false;
        float lowerAngle = 0.0f;
        float maxMotorTorque = 0.0f;
        float motorSpeed = 0.0f;
        float referenceAngle = 0.0f;
        float upperAngle = 0.0f;
    };
    RevoluteFields revolute_;
};

} // namespace quillon
