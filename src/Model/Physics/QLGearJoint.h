#pragma once

#include "Model/Physics/QLJoint.h"

namespace quillon {

// A gear joint ("gear"): couples two revolute or prismatic joints, found in the world by their numbers,
// so that the first one's angle or translation plus "ratio" times the second's stays the same. The
// joints it couples must exist before it: earlier in the page's list, or added earlier.
class QLGearJoint : public QLJoint {
public:
    explicit QLGearJoint(RunningBook& book) : QLJoint(book) {}
    ~QLGearJoint() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const override;

    // The numbers of the coupled joints.
    int getJoint1UserData() const { return gear_.joint1UserData; }
    void setJoint1UserData(int value) { gear_.joint1UserData = value; }
    int getJoint2UserData() const { return gear_.joint2UserData; }
    void setJoint2UserData(int value) { gear_.joint2UserData = value; }
    float getRatio() const { return gear_.ratio; }
    void setRatio(float value) { gear_.ratio = value; }

private:
    // Every field that setup() puts back, with its default.
    struct GearFields {
        int joint1UserData = 0;
        int joint2UserData = 0;
        float ratio = 1.0f;
    };
    GearFields gear_;
};

} // namespace quillon
