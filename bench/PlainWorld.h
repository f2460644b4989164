#pragma once
// A world of Box2D alone, built as a program that uses Box2D directly would build the scene that a book
// page made: the same bodies and parts, and joints of Box2D's own making that do what the page's do (a
// rod of fixed length, a rope that may go slack, a hinge, a weld). No filter, listener or patch of ours
// takes part, so that what it does is Box2D's own.
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <vector>

namespace bench {

inline std::unique_ptr<b2World> plainTwin(b2World& page) {
    auto twin = std::make_unique<b2World>(page.GetGravity());
    twin->SetAllowSleeping(page.GetAllowSleeping());
    twin->SetContinuousPhysics(page.GetContinuousPhysics());
    twin->SetSubStepping(page.GetSubStepping());
    twin->SetWarmStarting(page.GetWarmStarting());
    // Box2D lists the newest first: each is made again in the order it was made, so that the solver
    // meets bodies, parts, joints and contacts in the same order in both worlds.
    std::vector<b2Body*> pageBodies;
    for (b2Body* body = page.GetBodyList(); body; body = body->GetNext())
        pageBodies.insert(pageBodies.begin(), body);
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* body : pageBodies) {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.allowSleep = body->IsSleepingAllowed();
        definition.awake = body->IsAwake();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.enabled = body->IsEnabled();
        definition.gravityScale = body->GetGravityScale();
        b2Body* made = twin->CreateBody(&definition);
        // Every part, the other sides of the lines among them: Box2D's lines hold from one side only.
        std::vector<b2Fixture*> parts;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            parts.insert(parts.begin(), fixture);
        for (b2Fixture* fixture : parts) {
            b2FixtureDef part;
            part.shape = fixture->GetShape();
            part.density = fixture->GetDensity();
            part.friction = fixture->GetFriction();
            part.restitution = fixture->GetRestitution();
            part.isSensor = fixture->IsSensor();
            part.filter = fixture->GetFilterData();
            made->CreateFixture(&part);
        }
        bodies[body] = made;
    }
    std::vector<b2Joint*> joints;
    for (b2Joint* joint = page.GetJointList(); joint; joint = joint->GetNext())
        joints.insert(joints.begin(), joint);
    for (b2Joint* joint : joints) {
        b2Body* bodyA = bodies.at(joint->GetBodyA());
        b2Body* bodyB = bodies.at(joint->GetBodyB());
        switch (joint->GetType()) {
        case e_distanceJoint: {
            const auto& from = static_cast<const b2DistanceJoint&>(*joint);
            b2DistanceJointDef rod;
            rod.bodyA = bodyA;
            rod.bodyB = bodyB;
            rod.collideConnected = joint->GetCollideConnected();
            rod.localAnchorA = from.GetLocalAnchorA();
            rod.localAnchorB = from.GetLocalAnchorB();
            rod.length = from.GetLength();
            rod.maxLength = from.GetMaxLength();
            // Fixed, or a rope: as short as Box2D lets it be.
            rod.minLength = from.GetMinLength() == from.GetMaxLength() ? from.GetLength() : 0.0f;
            rod.stiffness = from.GetStiffness();
            rod.damping = from.GetDamping();
            twin->CreateJoint(&rod);
            break;
        }
        case e_revoluteJoint: {
            const auto& from = static_cast<const b2RevoluteJoint&>(*joint);
            b2RevoluteJointDef hinge;
            hinge.bodyA = bodyA;
            hinge.bodyB = bodyB;
            hinge.collideConnected = joint->GetCollideConnected();
            hinge.localAnchorA = from.GetLocalAnchorA();
            hinge.localAnchorB = from.GetLocalAnchorB();
            hinge.referenceAngle = from.GetReferenceAngle();
            hinge.enableLimit = from.IsLimitEnabled();
            hinge.lowerAngle = from.GetLowerLimit();
            hinge.upperAngle = from.GetUpperLimit();
            hinge.enableMotor = from.IsMotorEnabled();
            hinge.motorSpeed = from.GetMotorSpeed();
            hinge.maxMotorTorque = from.GetMaxMotorTorque();
            twin->CreateJoint(&hinge);
            break;
        }
        case e_weldJoint: {
            const auto& from = static_cast<const b2WeldJoint&>(*joint);
            b2WeldJointDef weld;
            weld.bodyA = bodyA;
            weld.bodyB = bodyB;
            weld.collideConnected = joint->GetCollideConnected();
            weld.localAnchorA = from.GetLocalAnchorA();
            weld.localAnchorB = from.GetLocalAnchorB();
            weld.referenceAngle = from.GetReferenceAngle();
            weld.stiffness = from.GetStiffness();
            weld.damping = from.GetDamping();
            twin->CreateJoint(&weld);
            break;
        }
        default:
            break;
        }
    }
    return twin;
}

// The dynamic bodies of the world that are awake.
inline int awakeBodies(const b2World& world) {
    int awake = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        awake += body->GetType() == b2_dynamicBody && body->IsAwake() ? 1 : 0;
    return awake;
}

} // namespace bench
