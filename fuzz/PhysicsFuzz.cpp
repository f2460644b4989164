// The physics world as books make it: each input is a run of commands that make bodies, shapes, fixtures
// and joints of every kind from the numbers that follow them (any float, NaN and infinities included),
// change and destroy them, read them by the books' names, and step the world, with a contact listener that
// changes bodies from inside the step. Shapes are checked and built as the shape descriptions do it. Box2D
// stops the program on a value it cannot take, so any input that gets past the checks to Box2D shows as a
// crash.

#include "Support.h"

#include "Physics/Behaviour.h"
#include "Physics/BodyProperties.h"
#include "Physics/PhysicsChecks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace physics = quillon::physics;

namespace {

// Each value a command needs is read from the input in turn, so the order of the calls is the
// input format: adding, dropping or swapping a read gives every later byte of a saved input
// another meaning.
class Bytes : public fuzz::ByteReader {
public:
    using ByteReader::ByteReader;
    // Mostly numbers a book gives (-8 to 8 in eighths), sometimes any four bytes as a float.
    float number() {
        const std::uint8_t kind = byte();
        // Kinds 0 to 199 need no further byte: 0 gives -12.5, 100 gives 0, 108 gives 1 and 199
        // gives 12.375.
        if (kind < 200) return (static_cast<float>(kind) - 100.0f) / 8.0f;
        if (kind < 210) return special[kind - 200];
        // Kinds 210 to 255, 46 of the 256 values, take a float of any bit pattern, so NaN and
        // infinities come from here as well as from the table.
        return anyFloat();
    }
    // x is read before y in a statement of its own, which fixes which bytes become which
    // coordinate.
    b2Vec2 point() {
        const float x = number();
        return {x, number()};
    }

private:
    // Indexed by kind - 200, so the ten entries must match the range 200 to 209 in number(): kind
    // 208 gives NaN and 209 infinity. A wider range there needs more entries here.
    static constexpr float special[10] = {0.0f, -0.0f, 1e-6f, 0.0024f, 0.0051f,
                                          1e6f, 1e7f,  1e30f, NAN,     INFINITY};
};

// Box2D calls these while the world is locked during a step, when its own SetType and
// DestroyFixture assert. The changes therefore go through the physics functions and not straight
// to the body.
class Listener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        b2Body& body = *contact->GetFixtureA()->GetBody();
        // Anything that is not dynamic turns dynamic, so a static body used as a floor can start
        // to fall on its first contact, and turn kinematic on the next one where it holds fixture
        // A.
        physics::setType(body, body.GetType() == b2_dynamicBody ? b2_kinematicBody : b2_dynamicBody);
        physics::resetMassData(*contact->GetFixtureB()->GetBody());
    }
    // Box2D also reports the end of a touching contact when one of its fixtures or bodies is taken
    // away, so this can run inside a destroy command as well as inside a step.
    void EndContact(b2Contact* contact) override {
        physics::setEnabled(*contact->GetFixtureB()->GetBody(), true);
        physics::destroyFixture(*contact->GetFixtureA()->GetBody(), *contact->GetFixtureA());
    }
};

// One world and the commands that work on it. No body, joint or fixture pointer is kept from one
// command to the next; each command looks its targets up again, because an earlier command or the
// listener may have destroyed them.
class Run {
public:
    // The world takes ownership of the listener, so it needs no clean-up here.
    explicit Run(Bytes& in) : in_(in) { world_.setCallbacks(nullptr, std::make_unique<Listener>(), nullptr); }

    // One byte picks the command by its remainder: 13 makes a body (13 % 13 = 0) and 25 a spring
    // joint (25 % 13 = 12). Commands that need a body do nothing while the world has none.
    void command() {
        switch (in_.byte() % 13) {
        case 0:
            return makeBody();
        case 1:
            return circle();
        case 2:
            return polygon();
        case 3:
            return box();
        case 4:
            return edge();
        case 5:
            return chain();
        case 6:
            return joint();
        case 7:
            return step();
        case 8:
            return destroy();
        case 9:
            return changeBody();
        case 10:
            return changeFixture();
        case 11:
            return ask();
        default:
            return spring();
        }
    }

private:
    b2World& world() { return world_.world(); }
    std::vector<b2Body*> bodies() {
        std::vector<b2Body*> all;
        for (b2Body* body = world().GetBodyList(); body; body = body->GetNext())
            all.push_back(body);
        return all;
    }
    // An empty world gives null without reading a byte, so the bytes that follow go to whatever is
    // read next. Otherwise the byte wraps round the list: with 3 bodies, byte 7 picks index 1.
    b2Body* someBody() {
        const auto all = bodies();
        return all.empty() ? nullptr : all[in_.byte() % all.size()];
    }
    b2Joint* someJoint() {
        std::vector<b2Joint*> all;
        for (b2Joint* joint = world().GetJointList(); joint; joint = joint->GetNext())
            all.push_back(joint);
        return all.empty() ? nullptr : all[in_.byte() % all.size()];
    }

    // The remainder keeps the type to Box2D's three values. The other numbers are not checked
    // here, so NaN or a huge damping goes to createBody as read.
    void makeBody() {
        b2BodyDef body;
        body.type = static_cast<b2BodyType>(in_.byte() % 3);
        body.position = in_.point();
        body.angle = in_.number();
        body.linearVelocity = in_.point();
        body.angularVelocity = in_.number();
        body.linearDamping = in_.number();
        body.angularDamping = in_.number();
        body.gravityScale = in_.number();
        body.awake = in_.flag();
        body.fixedRotation = in_.flag();
        physics::createBody(world(), body);
    }
    // The shape is only borrowed: Box2D clones it into the fixture, so callers may pass a local or
    // a temporary. Callers check the shape first; density, friction and restitution go on
    // unchecked.
    void attach(const b2Shape& shape) {
        b2Body* body = someBody();
        if (!body) return;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = in_.number();
        fixture.friction = in_.number();
        fixture.restitution = in_.number();
        fixture.isSensor = in_.flag();
        physics::createFixture(*body, fixture, in_.byte());
    }
    // Gives 0 to 10 points, so the checks also meet empty lists and, with 9 or 10, more corners
    // than the eight Box2D allows a polygon by default. Byte 21 gives 21 % 11 = 10.
    std::vector<b2Vec2> points() {
        std::vector<b2Vec2> made(in_.byte() % 11);
        for (b2Vec2& point : made)
            point = in_.point();
        return made;
    }
    void circle() {
        b2CircleShape shape;
        shape.m_radius = in_.number();
        shape.m_p = in_.point();
        if (physics::checkSize("radius", shape.m_radius) && physics::checkPoint("position", shape.m_p))
            attach(shape);
    }
    void polygon() {
        const auto corners = points();
        // This has to come before Set, which asserts when it is given fewer than three points.
        if (!physics::checkPolygon(corners)) return;
        b2PolygonShape shape;
        shape.Set(corners.data(), static_cast<int32>(corners.size()));
        attach(shape);
    }
    void box() {
        const float width = in_.number(), height = in_.number(), angle = in_.number();
        const b2Vec2 centre = in_.point();
        if (!physics::checkSize("size", width) || !physics::checkSize("size", height) ||
            !physics::checkPoint("center", centre) || !physics::checkNumber("angle", angle))
            return;
        // The corners are worked out only to be checked; SetAsBox then builds the shape from the
        // same values. Both use half sizes: a width of 4 and a height of 2 give corners at (-2,
        // -1), (2, -1), (2, 1) and (-2, 1) before the turn and the move to the centre.
        const b2Transform place(centre, b2Rot(angle));
        const std::vector<b2Vec2> corners{
            b2Mul(place, b2Vec2(-width / 2, -height / 2)), b2Mul(place, b2Vec2(width / 2, -height / 2)),
            b2Mul(place, b2Vec2(width / 2, height / 2)), b2Mul(place, b2Vec2(-width / 2, height / 2))};
        if (!physics::checkPolygon(corners)) return;
        b2PolygonShape shape;
        shape.SetAsBox(width / 2, height / 2, centre, angle);
        attach(shape);
    }
    void edge() {
        // Both neighbours are read even if their flags turn out false, so the reads are the same
        // for every edge. A neighbour whose flag is false is neither checked nor passed on.
        const b2Vec2 start = in_.point(), end = in_.point(), before = in_.point(), after = in_.point();
        const bool hasBefore = in_.flag(), hasAfter = in_.flag();
        if (!physics::checkEdge(start, end) || (hasBefore && !physics::checkPoint("vertex_0", before)) ||
            (hasAfter && !physics::checkPoint("vertex_3", after)))
            return;
        attach(physics::makeEdge(start, end, hasBefore ? &before : nullptr, hasAfter ? &after : nullptr));
    }
    void chain() {
        const auto line = points();
        const bool loop = in_.flag();
        // The check needs the same loop flag as makeChain, because Box2D asks for at least three
        // points in a loop but two in an open chain.
        if (!physics::checkChain(line, loop)) return;
        b2ChainShape shape;
        physics::makeChain(shape, line, loop);
        attach(shape);
    }
    // Fills the part every joint definition shares. It returns false only when the world has no
    // bodies. The two picks are independent, so A and B may be the same body, and must be when
    // there is just one.
    template <class Definition> bool bodiesOf(Definition& joint) {
        joint.bodyA = someBody();
        joint.bodyB = someBody();
        joint.collideConnected = in_.flag();
        return joint.bodyA && joint.bodyB;
    }
    // The number is read before the kind, whatever the kind turns out to be. Definitions are
    // filled with values as read and handed to the create functions, with no check made here.
    void joint() {
        const int number = in_.byte();
        switch (in_.byte() % 8) {
        case 0: {
            b2RevoluteJointDef d;
            if (!bodiesOf(d)) return;
            d.localAnchorA = in_.point();
            d.localAnchorB = in_.point();
            d.enableLimit = in_.flag();
            d.lowerAngle = in_.number();
            d.upperAngle = in_.number();
            d.enableMotor = in_.flag();
            d.motorSpeed = in_.number();
            d.maxMotorTorque = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 1: {
            b2PrismaticJointDef d;
            if (!bodiesOf(d)) return;
            // The axis is not normalised and can have no length: bytes 100 and 100 give (0, 0).
            d.localAxisA = in_.point();
            d.enableLimit = in_.flag();
            d.lowerTranslation = in_.number();
            d.upperTranslation = in_.number();
            d.enableMotor = in_.flag();
            d.motorSpeed = in_.number();
            d.maxMotorForce = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 2: {
            b2PulleyJointDef d;
            if (!bodiesOf(d)) return;
            d.groundAnchorA = in_.point();
            d.groundAnchorB = in_.point();
            d.lengthA = in_.number();
            d.lengthB = in_.number();
            // The ratio can be 0, a value on which Box2D's pulley joint asserts.
            d.ratio = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 3: {
            b2GearJointDef d;
            if (!bodiesOf(d)) return;
            // Both picks may be null, the same joint, or of any kind, while Box2D's gear joint
            // works only with revolute and prismatic ones.
            d.joint1 = someJoint();
            d.joint2 = someJoint();
            d.ratio = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 4: {
            b2FrictionJointDef d;
            if (!bodiesOf(d)) return;
            d.maxForce = in_.number();
            d.maxTorque = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 5: {
            b2MotorJointDef d;
            if (!bodiesOf(d)) return;
            d.linearOffset = in_.point();
            d.angularOffset = in_.number();
            d.maxForce = in_.number();
            d.maxTorque = in_.number();
            d.correctionFactor = in_.number();
            physics::createJoint(world(), d, number);
            return;
        }
        case 6: {
            b2DistanceJointDef d;
            if (!bodiesOf(d)) return;
            physics::createRopeJoint(world(), d, in_.number(), number);
            return;
        }
        default: {
            b2WeldJointDef d;
            if (!bodiesOf(d)) return;
            d.referenceAngle = in_.number();
            const float frequency = in_.number();
            physics::createWeldJoint(world(), d, {frequency, in_.number()}, number);
            return;
        }
        }
    }
    // Makes the joints that take a spring. Its two numbers are read before the kind, so all three
    // cases share that beginning.
    void spring() {
        const float frequency = in_.number();
        const physics::Spring spring{frequency, in_.number()};
        switch (in_.byte() % 3) {
        case 0: {
            b2DistanceJointDef d;
            if (!bodiesOf(d)) return;
            d.length = in_.number();
            physics::createDistanceJoint(world(), d, spring, 1);
            return;
        }
        case 1: {
            b2WheelJointDef d;
            if (!bodiesOf(d)) return;
            d.localAxisA = in_.point();
            physics::createWheelJoint(world(), d, spring, 2);
            return;
        }
        default: {
            b2MouseJointDef d;
            if (!bodiesOf(d)) return;
            d.target = in_.point();
            d.maxForce = in_.number();
            // A null result ends the case without reading a target. SetTarget is called on the
            // Box2D joint directly, so the new target is checked here first.
            if (auto* mouse = static_cast<b2MouseJoint*>(physics::createMouseJoint(world(), d, spring))) {
                const b2Vec2 target = in_.point();
                if (physics::checkPoint("target", target)) mouse->SetTarget(target);
            }
            return;
        }
        }
    }
    // A body's name as a book may write it: a known beginning, then a place in any few characters.
    void ask() {
        static const char* const beginnings[] = {"physics_body_mass",
                                                 "physics_body_transform_angle",
                                                 "physics_joint_anchor_b_x_",
                                                 "physics_joint_user_data_",
                                                 "fixture_filter_group_index_",
                                                 "fixture_user_data_",
                                                 "shape_radius_",
                                                 "shape_type_"};
        b2Body* body = someBody();
        if (!body) return;
        std::string name = beginnings[in_.byte() % std::size(beginnings)];
        // Adds 0 to 3 characters, each from two bytes: an odd first byte makes the second a digit,
        // an even one keeps it raw, zero included. After "shape_type_", the bytes 2, 1, 17, 0, 47
        // give "shape_type_7/".
        for (int i = in_.byte() % 4; i > 0; --i)
            name += static_cast<char>(in_.byte() % 2 ? '0' + in_.byte() % 10 : in_.byte());
        // The answer is dropped; what counts is that any name can be looked up without a crash.
        physics::bodyProperty(*body, name);
    }
    void step() {
        // The loop runs down to 0 inclusive, so a command makes 1 to 8 steps: byte 0 makes one,
        // byte 7 eight.
        for (int i = in_.byte() % 8; i >= 0; --i)
            world_.step(1.0f / 60.0f, 8, 3);
    }
    void destroy() {
        switch (in_.byte() % 3) {
        case 0:
            // Box2D takes a body's fixtures and joints away with it, so one command can remove
            // several things.
            if (b2Body* body = someBody()) physics::destroyBody(world(), *body);
            return;
        case 1:
            // The pick can be a joint that a gear joint was built on, which Box2D wants kept until
            // the gear joint is gone.
            if (b2Joint* joint = someJoint()) physics::destroyJoint(world(), *joint);
            return;
        default:
            if (b2Body* body = someBody()) {
                if (b2Fixture* fixture = physics::fixtureAt(*body, in_.byte() % 4))
                    physics::destroyFixture(*body, *fixture);
            }
            return;
        }
    }
    void changeBody() {
        b2Body* body = someBody();
        if (!body) return;
        switch (in_.byte() % 5) {
        case 0:
            return physics::setType(*body, static_cast<b2BodyType>(in_.byte() % 3));
        case 1:
            return physics::setFixedRotation(*body, in_.flag());
        case 2:
            return physics::resetMassData(*body);
        case 3:
            return physics::setEnabled(*body, in_.flag());
        default: {
            // The position is read first because C++ leaves the order of function arguments open.
            // With both reads in the call, the same input could give different transforms under
            // different compilers.
            const b2Vec2 position = in_.point();
            return physics::setTransform(*body, position, in_.number());
        }
        }
    }
    void changeFixture() {
        b2Body* body = someBody();
        if (!body) return;
        b2Fixture* fixture = physics::fixtureAt(*body, in_.byte() % 4);
        // Stopping here leaves the byte that would pick the change unread, so it becomes the next
        // command.
        if (!fixture) return;
        switch (in_.byte() % 5) {
        case 0:
            return physics::setDensity(*fixture, in_.number());
        case 1:
            return physics::setFriction(*fixture, in_.number());
        case 2:
            return physics::setRestitution(*fixture, in_.number());
        case 3:
            return physics::setSensor(*fixture, in_.flag());
        default: {
            b2Filter filter;
            // Category and mask get values from 0 to 255, the low half of their 16 bits. The group
            // is read as signed, so byte 255 gives -1: Box2D never lets two fixtures of the same
            // negative group collide.
            filter.categoryBits = in_.byte();
            filter.maskBits = in_.byte();
            filter.groupIndex = static_cast<std::int8_t>(in_.byte());
            return physics::setFilter(*fixture, filter);
        }
        }
    }

    // Shared with the fuzzer's entry function, whose loop ends once the commands have used up the
    // bytes. The reader must outlive this object.
    Bytes& in_;
    physics::PhysicsWorld world_{b2Vec2(0.0f, -10.0f)};
};

} // namespace

// Every input gets a new world, so a crash can be repeated from its input alone. The reader is
// declared before the run and so is destroyed after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    Bytes in(data, size);
    Run run(in);
    // The limit bounds the time one input can take: 200 commands of at most 8 steps make 1600
    // steps. The end of the input is tested between commands, not within one.
    for (int commands = 0; !in.done() && commands < 200; ++commands)
        run.command();
    return 0;
}
