#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A prismatic joint ("prismatic"): body B slides along an axis of body A, between limits and driven by a
// motor when these are enabled; their values count only then.
class QLPrismaticJoint : public QLJoint {
public:
    explicit QLPrismaticJoint(RunningBook& book) : QLJoint(book) {}
    ~QLPrismaticJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    bool getEnableLimit() const { return prismatic_.enableLimit; }
    void setEnableLimit(bool value) { prismatic_.enableLimit = value; }
    bool getEnableMotor() const { return prismatic_.enableMotor; }
    void setEnableMotor(bool value) { prismatic_.enableMotor = value; }
    // Metres.
    float getLowerTranslation() const { return prismatic_.lowerTranslation; }
    void setLowerTranslation(float value) { prismatic_.lowerTranslation = value; }
    float getMaxMotorForce() const { return prismatic_.maxMotorForce; }
    void setMaxMotorForce(float value) { prismatic_.maxMotorForce = value; }
    // Metres per second, though the book's number is read as degrees.
    float getMotorSpeed() const { return prismatic_.motorSpeed; }
    void setMotorSpeed(float value) { prismatic_.motorSpeed = value; }
    // Radians.
    float getReferenceAngle() const { return prismatic_.referenceAngle; }
    void setReferenceAngle(float value) { prismatic_.referenceAngle = value; }
    // Metres.
    float getUpperTranslation() const { return prismatic_.upperTranslation; }
    void setUpperTranslation(float value) { prismatic_.upperTranslation = value; }
    // Scaled as a stage vector, so only the default is of unit length.
    b2Vec2 getLocalAxisA() const { return prismatic_.localAxisA; }
    void setLocalAxisA(b2Vec2 value) { prismatic_.localAxisA = value; }

private:
    // Every field that setup() puts back, with its default.
    struct PrismaticFields {
        bool enableLimit = false;
        bool enableMotor = false;
        float lowerTranslation = 0.0f;
        float maxMotorForce = 0.0f;
        float motorSpeed = 0.0f;
        float referenceAngle = 0.0f;
        float upperTranslation = 0.0f;
        b2Vec2 localAxisA{1.0f, 0.0f};
    };
    PrismaticFields prismatic_;
};

} // namespace quillon
