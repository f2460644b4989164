#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A pulley joint ("pulley"): each body hangs from its ground anchor, and the length on A's side plus
// "ratio" times the length on B's side stays the same.
class QLPulleyJoint : public QLJoint {
public:
    explicit QLPulleyJoint(RunningBook& book) : QLJoint(book) {}
    ~QLPulleyJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    // Metres from the window's bottom left corner.
    b2Vec2 getGroundAnchorA() const { return pulley_.groundAnchorA; }
    void setGroundAnchorA(b2Vec2 value) { pulley_.groundAnchorA = value; }
    b2Vec2 getGroundAnchorB() const { return pulley_.groundAnchorB; }
    void setGroundAnchorB(b2Vec2 value) { pulley_.groundAnchorB = value; }
    // Metres.
    float getLengthA() const { return pulley_.lengthA; }
    void setLengthA(float value) { pulley_.lengthA = value; }
    float getLengthB() const { return pulley_.lengthB; }
    void setLengthB(float value) { pulley_.lengthB = value; }
    float getRatio() const { return pulley_.ratio; }
    void setRatio(float value) { pulley_.ratio = value; }

private:
    // Every field that setup() puts back, with its default.
    struct PulleyFields {
        b2Vec2 groundAnchorA{-1.0f, 1.0f};
        b2Vec2 groundAnchorB{1.0f, 1.0f};
        float lengthA = 0.0f;
        float lengthB = 0.0f;
        float ratio = 1.0f;
    };
    PulleyFields pulley_;
};

} // namespace quillon
