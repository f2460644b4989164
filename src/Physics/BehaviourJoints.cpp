#include "Physics/Behaviour.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Physics/BehaviourDetail.h"
#include "Physics/PhysicsChecks.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace quillon::physics {

namespace {

bool anchorsUsable(const b2Vec2& anchorA, const b2Vec2& anchorB) {
    return checkPoint("anchor_a", anchorA) && checkPoint("anchor_b", anchorB);
}

bool motorUsable(float speed, const char* maximumName, float maximum) {
    return checkNumber("motor_speed", speed) && checkNotNegative(maximumName, maximum);
}

bool springUsable(float stiffness, float damping) {
    return checkNotNegative("stiffness", stiffness) && checkNotNegative("damping", damping);
}

// The two joints that a gear couples must be revolute or prismatic joints, each turning or sliding a
// dynamic body (its body B, which the gear drives).
bool coupledUsable(const b2Joint* joint, const char* name) {
    if (!joint) {
        engine::log("physics: a gear joint without its %s; refused", name);
        return false;
    }
    const b2JointType type = joint->GetType();
    if (type != e_revoluteJoint && type != e_prismaticJoint) {
        engine::log("physics: a gear joint's %s is neither a revolute nor a prismatic joint; refused", name);
        return false;
    }
    auto* coupled = const_cast<b2Joint*>(joint);
    if (coupled->GetBodyB()->GetType() != b2_dynamicBody) {
        engine::log("physics: a gear joint's %s does not move a dynamic body; refused", name);
        return false;
    }
    // Box2D solves a gear with all four bodies of its joints, and a body that takes no part in the
    // world is in no island to solve it with.
    if (!coupled->GetBodyA()->IsEnabled() || !coupled->GetBodyB()->IsEnabled()) {
        engine::log("physics: a gear joint's %s joins a body that is not active; refused", name);
        return false;
    }
    return true;
}

bool gearReaches(b2Joint& joint, const b2Body& body, detail::GearReach reach) {
    if (joint.GetType() != e_gearJoint) return false;
    auto& gear = static_cast<b2GearJoint&>(joint);
    for (b2Joint* coupled : {gear.GetJoint1(), gear.GetJoint2()}) {
        if (coupled->GetBodyB() == &body) return true;
        if (reach == detail::GearReach::Turns && coupled->GetBodyA() == &body) return true;
    }
    return false;
}

// The checks of each kind's own values.
bool kindUsable(const b2JointDef& joint) {
    switch (joint.type) {
    case e_revoluteJoint: {
        const auto& d = static_cast<const b2RevoluteJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) &&
               checkNumber("reference_angle", d.referenceAngle) && checkNumber("lower_angle", d.lowerAngle) &&
               checkNumber("upper_angle", d.upperAngle) &&
               motorUsable(d.motorSpeed, "max_motor_torque", d.maxMotorTorque);
    }
    case e_prismaticJoint: {
        const auto& d = static_cast<const b2PrismaticJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) &&
               checkDirection("local_axis_a", d.localAxisA) &&
               checkNumber("reference_angle", d.referenceAngle) &&
               checkOrder("lower_translation", d.lowerTranslation, "upper_translation", d.upperTranslation) &&
               motorUsable(d.motorSpeed, "max_motor_force", d.maxMotorForce);
    }
    case e_distanceJoint: {
        const auto& d = static_cast<const b2DistanceJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) && checkLength("length", d.length) &&
               checkLength("min_length", d.minLength) && !std::isnan(d.maxLength) &&
               springUsable(d.stiffness, d.damping);
    }
    case e_pulleyJoint: {
        const auto& d = static_cast<const b2PulleyJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) &&
               checkPoint("ground_anchor_a", d.groundAnchorA) &&
               checkPoint("ground_anchor_b", d.groundAnchorB) && checkLength("length_a", d.lengthA) &&
               checkLength("length_b", d.lengthB) && checkNotZero("ratio", d.ratio);
    }
    case e_mouseJoint: {
        const auto& d = static_cast<const b2MouseJointDef&>(joint);
        return checkPoint("target", d.target) && checkNotNegative("max_force", d.maxForce) &&
               springUsable(d.stiffness, d.damping);
    }
    case e_gearJoint: {
        const auto& d = static_cast<const b2GearJointDef&>(joint);
        return coupledUsable(d.joint1, "joint 1") && coupledUsable(d.joint2, "joint 2") &&
               checkNumber("ratio", d.ratio);
    }
    case e_wheelJoint: {
        const auto& d = static_cast<const b2WheelJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) &&
               checkDirection("local_axis_a", d.localAxisA) &&
               checkOrder("lower_translation", d.lowerTranslation, "upper_translation", d.upperTranslation) &&
               motorUsable(d.motorSpeed, "max_motor_torque", d.maxMotorTorque) &&
               springUsable(d.stiffness, d.damping);
    }
    case e_weldJoint: {
        const auto& d = static_cast<const b2WeldJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) &&
               checkNumber("reference_angle", d.referenceAngle) && springUsable(d.stiffness, d.damping);
    }
    case e_frictionJoint: {
        const auto& d = static_cast<const b2FrictionJointDef&>(joint);
        return anchorsUsable(d.localAnchorA, d.localAnchorB) && checkNotNegative("max_force", d.maxForce) &&
               checkNotNegative("max_torque", d.maxTorque);
    }
    case e_motorJoint: {
        const auto& d = static_cast<const b2MotorJointDef&>(joint);
        return checkPoint("linear_offset", d.linearOffset) && checkNumber("angle_offset", d.angularOffset) &&
               checkNotNegative("max_force", d.maxForce) && checkNotNegative("max_torque", d.maxTorque) &&
               checkBetween("correction_factor", d.correctionFactor, 0.0f, 1.0f);
    }
    default:
        engine::log("physics: a joint of a kind that this world does not make; refused");
        return false;
    }
}

bool jointUsable(const b2World& world, const b2JointDef& joint) {
    if (detail::refusedWhileStepping(world, "a joint")) return false;
    if (!joint.bodyA || !joint.bodyB) {
        engine::log("physics: a joint without its two bodies; refused");
        return false;
    }
    if (joint.bodyA == joint.bodyB) {
        engine::log("physics: a joint of a body with itself; refused");
        return false;
    }
    return kindUsable(joint);
}

bool springUsable(const Spring& spring) {
    return checkNumber("frequency", spring.frequency) &&
           checkNotNegative("damping_ratio", spring.dampingRatio);
}

float inverseMass(const b2Body& body) {
    const float mass = body.GetMass();
    return body.GetType() == b2_dynamicBody && mass > 0.0f ? 1.0f / mass : 0.0f;
}

// Box2D gives the inertia about the body's origin; springs want it about the centre of mass.
float inverseInertia(const b2Body& body) {
    if (body.GetType() != b2_dynamicBody) return 0.0f;
    const b2Vec2 centre = body.GetLocalCenter();
    const float inertia = body.GetInertia() - body.GetMass() * b2Dot(centre, centre);
    return inertia > 0.0f ? 1.0f / inertia : 0.0f;
}

float massOf(float inverse) { return inverse > 0.0f ? 1.0f / inverse : 0.0f; }

// The mass that a spring along `axis` moves, with rA and rB from each body's centre of mass to the
// points where the spring pulls.
float linearMass(const b2Body& bodyA, const b2Body& bodyB, b2Vec2 rA, b2Vec2 rB, b2Vec2 axis) {
    const float crossA = b2Cross(rA, axis);
    const float crossB = b2Cross(rB, axis);
    return massOf(inverseMass(bodyA) + inverseMass(bodyB) + inverseInertia(bodyA) * crossA * crossA +
                  inverseInertia(bodyB) * crossB * crossB);
}

// 2.3 took a frequency and a damping ratio, 2.4 takes a stiffness and a damping; the mass is the one
// that the spring moves. A frequency of 0 or less is no spring, as it was in 2.3.
void springFor(const Spring& spring, float mass, float& stiffness, float& damping) {
    if (!(spring.frequency > 0.0f)) {
        stiffness = 0.0f;
        damping = 0.0f;
        return;
    }
    const float omega = 2.0f * std::numbers::pi_v<float> * spring.frequency;
    stiffness = mass * omega * omega;
    damping = 2.0f * mass * spring.dampingRatio * omega;
}

b2Vec2 unit(b2Vec2 vector) {
    vector.Normalize();
    return vector;
}

// Box2D's distance joint keeps its minimum length above 0.005 m through its setter. A rope has no
// minimum: a body may pass through the other's anchor. The member is reached through a class of ours.
struct RopeAccess : b2DistanceJoint {
    static void removeMinimum(b2DistanceJoint& joint) {
        joint.*(&RopeAccess::m_minLength) = -engine::limits::maxPhysicsLength;
    }
};

} // namespace

namespace detail {

void destroyGearsOf(b2World& world, b2Body& body, GearReach reach) {
    for (b2Joint* joint = world.GetJointList(); joint;) {
        b2Joint* next = joint->GetNext();
        if (gearReaches(*joint, body, reach)) {
            // Left in, Box2D would solve it with a body outside the step: one that takes no part, or one
            // reached only through a body that is static now.
            engine::log(
                reach == GearReach::Turns
                    ? "physics: a gear joint goes, as a body that it turns stops taking part in the world"
                    : "physics: a gear joint goes, as a body that it drives becomes static");
            destroyJointNow(world, *joint);
            // Its destruction may have taken others with it; start over.
            next = world.GetJointList();
        }
        joint = next;
    }
}

void destroyJointNow(b2World& world, b2Joint& joint) {
    // A gear joint keeps pointers to the joints it couples, and Box2D does not destroy it with them.
    bool gearFound = true;
    while (gearFound) {
        gearFound = false;
        for (b2Joint* other = world.GetJointList(); other; other = other->GetNext()) {
            if (other->GetType() != e_gearJoint) continue;
            auto* gear = static_cast<b2GearJoint*>(other);
            if (gear->GetJoint1() != &joint && gear->GetJoint2() != &joint) continue;
            destroyJointNow(world, *gear);
            gearFound = true;
            break;
        }
    }
    delete reinterpret_cast<JointData*>(joint.GetUserData().pointer);
    joint.GetUserData().pointer = 0;
    world.DestroyJoint(&joint);
}

} // namespace detail

b2Joint* createJoint(b2World& world, const b2JointDef& definition, int number) {
    if (!jointUsable(world, definition)) return nullptr;
    b2Joint* joint = world.CreateJoint(&definition);
    static std::uint64_t lastSerial = 0;
    joint->GetUserData().pointer =
        reinterpret_cast<std::uintptr_t>(new detail::JointData{number, ++lastSerial});
    return joint;
}

b2Joint* createDistanceJoint(b2World& world, b2DistanceJointDef definition, Spring spring, int number) {
    if (!springUsable(spring) || !checkLength("length", definition.length)) return nullptr;
    if (spring.frequency > 0.0f && definition.bodyA && definition.bodyB) {
        const b2Body& bodyA = *definition.bodyA;
        const b2Body& bodyB = *definition.bodyB;
        const b2Vec2 anchorA = bodyA.GetWorldPoint(definition.localAnchorA);
        const b2Vec2 anchorB = bodyB.GetWorldPoint(definition.localAnchorB);
        const float mass = linearMass(bodyA, bodyB, anchorA - bodyA.GetWorldCenter(),
                                      anchorB - bodyB.GetWorldCenter(), unit(anchorB - anchorA));
        springFor(spring, mass, definition.stiffness, definition.damping);
    } else {
        // 2.4 takes a distance joint without stiffness as free between its limits: closing them makes
        // it the rod it was in 2.3.
        definition.minLength = definition.length;
        definition.maxLength = definition.length;
        definition.stiffness = 0.0f;
        definition.damping = 0.0f;
    }
    return createJoint(world, definition, number);
}

b2Joint* createRopeJoint(b2World& world, b2DistanceJointDef definition, float maxLength, int number) {
    if (!checkLength("max_length", maxLength)) return nullptr;
    definition.length = maxLength;
    definition.minLength = 0.0f;
    definition.maxLength = maxLength;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    b2Joint* joint = createJoint(world, definition, number);
    if (joint) RopeAccess::removeMinimum(*static_cast<b2DistanceJoint*>(joint));
    return joint;
}

b2Joint* createWheelJoint(b2World& world, b2WheelJointDef definition, Spring spring, int number) {
    if (!springUsable(spring)) return nullptr;
    // A book's axis is a vector of stage fractions, seldom of unit length, and the wheel joint takes its
    // length into its spring and its mass: a long axis stiffens the one and throws the other off until the
    // body flies apart. Only the direction counts.
    if (!checkDirection("local_axis_a", definition.localAxisA)) return nullptr;
    definition.localAxisA = unit(definition.localAxisA);
    if (definition.bodyA && definition.bodyB) {
        const b2Body& bodyA = *definition.bodyA;
        const b2Body& bodyB = *definition.bodyB;
        const b2Vec2 anchorB = bodyB.GetWorldPoint(definition.localAnchorB);
        // The spring pulls along the axis, at body B's anchor on both bodies.
        const float mass =
            linearMass(bodyA, bodyB, anchorB - bodyA.GetWorldCenter(), anchorB - bodyB.GetWorldCenter(),
                       unit(bodyA.GetWorldVector(definition.localAxisA)));
        springFor(spring, mass, definition.stiffness, definition.damping);
    }
    return createJoint(world, definition, number);
}

b2Joint* createWeldJoint(b2World& world, b2WeldJointDef definition, Spring spring, int number) {
    if (!springUsable(spring)) return nullptr;
    if (definition.bodyA && definition.bodyB) {
        const float inertia = massOf(inverseInertia(*definition.bodyA) + inverseInertia(*definition.bodyB));
        springFor(spring, inertia, definition.stiffness, definition.damping);
    }
    return createJoint(world, definition, number);
}

b2Joint* createMouseJoint(b2World& world, b2MouseJointDef definition, Spring spring, int number) {
    if (!checkNotNegative("frequency", spring.frequency) || !springUsable(spring)) return nullptr;
    if (definition.bodyB)
        springFor(spring, definition.bodyB->GetMass(), definition.stiffness, definition.damping);
    return createJoint(world, definition, number);
}

int jointNumber(const b2Joint& joint) {
    const auto* data =
        reinterpret_cast<const detail::JointData*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
    return data ? data->number : 0;
}

std::uint64_t jointSerial(const b2Joint& joint) {
    const auto* data =
        reinterpret_cast<const detail::JointData*>(const_cast<b2Joint&>(joint).GetUserData().pointer);
    return data ? data->serial : 0;
}

bool hasJoint(const b2World& world, const b2Joint* wanted) {
    for (const b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        if (joint == wanted) return true;
    }
    return false;
}

bool hasJoint(const b2World& world, const b2Joint* joint, std::uint64_t serial) {
    return hasJoint(world, joint) && jointSerial(*joint) == serial;
}

HeldJoint hold(b2Joint& joint) { return {&joint, jointSerial(joint)}; }

b2Joint* find(const b2World& world, const HeldJoint& held) {
    return hasJoint(world, held.joint, held.serial) ? held.joint : nullptr;
}

void destroyJoint(b2World& world, b2Joint& joint) {
    const HeldJoint target = hold(joint);
    edit(world, [&world, target] {
        if (b2Joint* still = find(world, target)) detail::destroyJointNow(world, *still);
    });
}

} // namespace quillon::physics
