#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A weld joint ("weld"): the bodies are held together at their anchors, at the reference angle; rigidly
// at frequency 0, springing in angle above it.
class QLWeldJoint : public QLJoint {
public:
    explicit QLWeldJoint(RunningBook& book) : QLJoint(book) {}
    ~QLWeldJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getDampingRatio() const { return weld_.dampingRatio; }
    void setDampingRatio(float value) { weld_.dampingRatio = value; }
    // Hertz.
    float getFrequency() const { return weld_.frequency; }
    void setFrequency(float value) { weld_.frequency = value; }
    // Radians.
    float getReferenceAngle() const { return weld_.referenceAngle; }
    void setReferenceAngle(float value) { weld_.referenceAngle = value; }

private:
    // Every field that setup() puts back, with its default.
    struct WeldFields {
        float dampingRatio = 0.0f;
        float frequency = 0.0f;
        float referenceAngle = 0.0f;
    };
    WeldFields weld_;
};

} // namespace quillon
