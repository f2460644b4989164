#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A distance joint ("distance"): the bodies' anchors are held "length" apart (1 metre when the book
// gives none, which is not a stage length). At frequency 0 the distance is rigid; above it, it springs.
class QLDistanceJoint : public QLJoint {
public:
    explicit QLDistanceJoint(RunningBook& book) : QLJoint(book) {}
    ~QLDistanceJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    float getDampingRatio() const { return distance_.dampingRatio; }
    void setDampingRatio(float value) { distance_.dampingRatio = value; }
    // Hertz.
    float getFrequency() const { return distance_.frequency; }
    void setFrequency(float value) { distance_.frequency = value; }
    // Metres.
    float getLength() const { return distance_.length; }
    void setLength(float value) { distance_.length = value; }

private:
    // Every field that setup() puts back, with its default.
    struct DistanceFields {
        float dampingRatio = 0.0f;
        float frequency = 0.0f;
        float length = 1.0f;
    };
    DistanceFields distance_;
};

} // namespace quillon
