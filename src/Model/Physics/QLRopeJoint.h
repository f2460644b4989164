#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A rope joint ("rope"): the anchors may come as close as they like, but never farther apart than
// "max_length".
class QLRopeJoint : public QLJoint {
public:
    explicit QLRopeJoint(RunningBook& book) : QLJoint(book) {}
    ~QLRopeJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    // Metres.
    float getMaxLength() const { return rope_.maxLength; }
    void setMaxLength(float value) { rope_.maxLength = value; }

private:
    // Every field that setup() puts back, with its default.
    struct RopeFields {
        float maxLength = 0.0f;
    };
    RopeFields rope_;
};

} // namespace quillon
