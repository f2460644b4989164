#include "Physics/Behaviour.h"

#include "Engine/Core/Log.h"
#include "Physics/BehaviourDetail.h"
#include "Physics/PhysicsChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillon::physics {

using detail::dataOf;
using detail::FixtureData;

namespace detail {

FixtureData* dataOf(const b2Fixture& fixture) {
    return reinterpret_cast<FixtureData*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

b2Fixture& frontOf(b2Fixture& fixture) {
    const FixtureData* data = dataOf(fixture);
    return data && data->front ? *data->front : fixture;
}

bool refusedWhileStepping(const b2World& world, const char* what) {
    if (!world.IsLocked()) return false;
    engine::log("physics: %s cannot be made while the world steps; refused", what);
    return true;
}

void destroyBodyNow(b2World& world, b2Body& body) {
    // Re-read each time: destroying one joint may take gear joints of this body with it.
    while (b2JointEdge* edge = body.GetJointList())
        destroyJointNow(world, *edge->joint);
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (isTwin(*fixture)) continue;
        delete dataOf(*fixture);
    }
    if (PhysicsWorld* owner = PhysicsWorld::of(world)) owner->bodyGone(body);
    world.DestroyBody(&body);
}

} // namespace detail

namespace {

// The least and the most that one part of a body may weigh, and its inertia about the body's origin:
// far beyond any book, and far from what underflows or overflows when Box2D adds up the parts.
constexpr float minPhysicsMass = 1.0e-20f;
constexpr float maxPhysicsMass = 1.0e24f;
constexpr float maxPhysicsInertia = 1.0e32f;

bool usableBody(const b2BodyDef& body) {
    return checkPoint("position", body.position) && checkNumber("angle", body.angle) &&
           checkNumber("linear_velocity", body.linearVelocity.x) &&
           checkNumber("linear_velocity", body.linearVelocity.y) &&
           checkNumber("angular_velocity", body.angularVelocity) &&
           checkNotNegative("linear_damping", body.linearDamping) &&
           checkNotNegative("angular_damping", body.angularDamping) &&
           checkNumber("gravity_scale", body.gravityScale);
}

// Box2D weighs a body by the inertia of its parts about the body's origin, less that of its centre of
// mass, in single precision, and stops the program when nothing is left. A part that is tiny for its
// distance from the origin is lost in that subtraction; each part is held to a share of its own
// inertia, which holds for every set of parts that the body may come to have.
bool massUsable(const b2Shape& shape, float density) {
    // A line has no area and so no mass, whatever its density: there is nothing to weigh.
    const bool line = shape.GetType() == b2Shape::e_edge || shape.GetType() == b2Shape::e_chain;
    if (line || !(density > 0.0f)) return true;
    b2MassData mass;
    shape.ComputeMass(&mass, density);
    const double centre = static_cast<double>(b2Dot(mass.center, mass.center)) * mass.mass;
    const double own = static_cast<double>(mass.I) - centre;
    if (!std::isfinite(mass.I) || !(mass.mass >= minPhysicsMass && mass.mass <= maxPhysicsMass) ||
        !(mass.I <= maxPhysicsInertia)) {
        engine::log("physics: a fixture of density %g weighs beyond the physics limits; refused",
                    static_cast<double>(density));
        return false;
    }
    if (own < 1e-4 * static_cast<double>(mass.I)) {
        engine::log(
            "physics: a fixture is too small for its distance from the body's origin to be weighed; refused");
        return false;
    }
    return true;
}

bool usableFixture(const b2FixtureDef& fixture) {
    if (!fixture.shape) {
        engine::log("physics: a fixture without a shape; refused");
        return false;
    }
    return checkNotNegative("density", fixture.density) && checkNotNegative("friction", fixture.friction) &&
           checkNumber("restitution", fixture.restitution) && massUsable(*fixture.shape, fixture.density);
}

bool hasFixture(b2Body& body, const b2Fixture* wanted) {
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture == wanted) return true;
    }
    return false;
}

// Changes the book's fixture (never its twin) through its body's queue, while the body still has it;
// the twin then takes what changed.
void editFixture(b2Fixture& fixture, std::function<void(b2Fixture&)> change);

// The other side of a chain or of an edge with ghost points: the same line, run the other way.
b2Fixture* createTwin(b2Body& body, b2FixtureDef definition) {
    b2EdgeShape edge;
    b2ChainShape chain;
    if (definition.shape->GetType() == b2Shape::e_chain) {
        const auto& front = static_cast<const b2ChainShape&>(*definition.shape);
        std::vector<b2Vec2> points(front.m_vertices, front.m_vertices + front.m_count);
        std::reverse(points.begin(), points.end());
        chain.CreateChain(points.data(), front.m_count, front.m_nextVertex, front.m_prevVertex);
        definition.shape = &chain;
    } else if (definition.shape->GetType() == b2Shape::e_edge &&
               static_cast<const b2EdgeShape&>(*definition.shape).m_oneSided) {
        const auto& front = static_cast<const b2EdgeShape&>(*definition.shape);
        edge.SetOneSided(front.m_vertex3, front.m_vertex2, front.m_vertex1, front.m_vertex0);
        definition.shape = &edge;
    } else {
        return nullptr;
    }
    return body.CreateFixture(&definition);
}

// A twin takes its fixture's material and filter; while the fixture is a sensor the twin touches nothing,
// so that a sensor is not entered twice.
void matchTwin(b2Fixture& fixture) {
    FixtureData* data = dataOf(fixture);
    if (!data || !data->twin) return;
    b2Fixture& front = *data->front;
    b2Fixture& twin = *data->twin;
    twin.SetDensity(front.GetDensity());
    twin.SetFriction(front.GetFriction());
    twin.SetRestitution(front.GetRestitution());
    b2Filter filter = front.GetFilterData();
    if (front.IsSensor()) {
        filter.maskBits = 0;
        filter.groupIndex = 0;
    }
    twin.SetFilterData(filter);
}

void editFixture(b2Fixture& fixture, std::function<void(b2Fixture&)> change) {
    b2Fixture* target = &detail::frontOf(fixture);
    editBody(*target->GetBody(), [target, change = std::move(change)](b2Body& body) {
        if (!hasFixture(body, target)) return;
        change(*target);
        matchTwin(*target);
    });
}

} // namespace

void editBody(b2Body& body, std::function<void(b2Body&)> change) {
    b2World& world = *body.GetWorld();
    const HeldBody target = hold(body);
    edit(world, [&world, target, change = std::move(change)] {
        if (b2Body* still = find(world, target)) change(*still);
    });
}

void keepUnitMass(b2Body& body) {
    if (body.GetType() != b2_dynamicBody || body.GetMass() > 0.0f) return;
    editBody(body, [](b2Body& target) {
        if (target.GetType() != b2_dynamicBody || target.GetMass() > 0.0f) return;
        const b2MassData unit{1.0f, b2Vec2_zero, 0.0f};
        target.SetMassData(&unit);
    });
}

b2Body* createBody(b2World& world, const b2BodyDef& definition) {
    if (detail::refusedWhileStepping(world, "a body") || !usableBody(definition)) return nullptr;
    b2Body* body = world.CreateBody(&definition);
    if (PhysicsWorld* owner = PhysicsWorld::of(world)) owner->bodyMade(*body);
    keepUnitMass(*body);
    return body;
}

void setType(b2Body& body, b2BodyType type) {
    editBody(body, [type](b2Body& target) {
        // Box2D would solve a gear whose driven body is static with a body that the step never reached; a
        // kinematic one still carries the gear's other bodies into the step.
        if (type == b2_staticBody)
            detail::destroyGearsOf(*target.GetWorld(), target, detail::GearReach::Drives);
        target.SetType(type);
        keepUnitMass(target);
    });
}

void setFixedRotation(b2Body& body, bool fixed) {
    editBody(body, [fixed](b2Body& target) {
        target.SetFixedRotation(fixed);
        keepUnitMass(target);
    });
}

void resetMassData(b2Body& body) {
    editBody(body, [](b2Body& target) {
        target.ResetMassData();
        keepUnitMass(target);
    });
}

void setEnabled(b2Body& body, bool enabled) {
    editBody(body, [enabled](b2Body& target) {
        if (!enabled) detail::destroyGearsOf(*target.GetWorld(), target, detail::GearReach::Turns);
        target.SetEnabled(enabled);
    });
}

void setTransform(b2Body& body, b2Vec2 position, float angle) {
    if (!checkPoint("position", position) || !checkNumber("angle", angle)) return;
    editBody(body, [position, angle](b2Body& target) { target.SetTransform(position, angle); });
}

void setTransformPart(b2Body& body, std::optional<float> x, std::optional<float> y,
                      std::optional<float> angle) {
    if (!checkPoint("position", {x.value_or(0.0f), y.value_or(0.0f)}) ||
        !checkNumber("angle", angle.value_or(0.0f)))
        return;
    editBody(body, [x, y, angle](b2Body& target) {
        const b2Vec2 at = target.GetPosition();
        target.SetTransform({x.value_or(at.x), y.value_or(at.y)}, angle.value_or(target.GetAngle()));
    });
}

void destroyBody(b2World& world, b2Body& body) {
    const HeldBody target = hold(body);
    edit(world, [&world, target] {
        if (b2Body* still = find(world, target)) detail::destroyBodyNow(world, *still);
    });
}

bool hasBody(const b2World& world, const b2Body* wanted) {
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body == wanted) return true;
    }
    return false;
}

std::uint64_t bodySerial(const b2Body& body) {
    const PhysicsWorld* owner = PhysicsWorld::of(*body.GetWorld());
    return owner ? owner->serialOf(&body) : 0;
}

bool hasBody(const b2World& world, const b2Body* body, std::uint64_t serial) {
    // The world keeps the serials of the bodies it has, so that a body that has one is found at once.
    if (const PhysicsWorld* owner = PhysicsWorld::of(world); owner && serial != 0)
        return owner->serialOf(body) == serial;
    return hasBody(world, body) && bodySerial(*body) == serial;
}

HeldBody hold(b2Body& body) { return {&body, bodySerial(body)}; }

b2Body* find(const b2World& world, const HeldBody& held) {
    return hasBody(world, held.body, held.serial) ? held.body : nullptr;
}

b2EdgeShape makeEdge(b2Vec2 start, b2Vec2 end, const b2Vec2* before, const b2Vec2* after) {
    b2EdgeShape edge;
    if (!before && !after) {
        edge.SetTwoSided(start, end);
        return edge;
    }
    edge.SetOneSided(before ? *before : end, start, end, after ? *after : start);
    return edge;
}

void makeChain(b2ChainShape& chain, const std::vector<b2Vec2>& points, bool loop) {
    const auto count = static_cast<int32>(points.size());
    if (loop) {
        chain.CreateLoop(points.data(), count);
    } else {
        // Each free end's ghost is its own neighbour: the line turns back on itself there, which makes
        // the end round, as an end without a ghost was in 2.3.
        chain.CreateChain(points.data(), count, points[1], points[points.size() - 2]);
    }
}

b2Fixture* createFixture(b2Body& body, const b2FixtureDef& definition, int number) {
    if (detail::refusedWhileStepping(*body.GetWorld(), "a fixture") || !usableFixture(definition))
        return nullptr;
    auto* data = new FixtureData{number, nullptr, nullptr};
    b2FixtureDef front = definition;
    front.userData.pointer = reinterpret_cast<std::uintptr_t>(data);
    b2Fixture* fixture = body.CreateFixture(&front);
    data->front = fixture;
    if (!definition.isSensor) data->twin = createTwin(body, front);
    keepUnitMass(body);
    return fixture;
}

void destroyFixture(b2Body& body, b2Fixture& fixture) {
    b2Fixture* target = &detail::frontOf(fixture);
    editBody(body, [target](b2Body& owner) {
        if (!hasFixture(owner, target)) return;
        FixtureData* data = dataOf(*target);
        if (data && data->twin) owner.DestroyFixture(data->twin);
        owner.DestroyFixture(target);
        delete data;
        keepUnitMass(owner);
    });
}

bool isTwin(const b2Fixture& fixture) {
    const FixtureData* data = dataOf(fixture);
    return data && data->twin == &fixture;
}

std::vector<b2Fixture*> fixturesOf(b2Body& body) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (!isTwin(*fixture)) fixtures.push_back(fixture);
    }
    return fixtures;
}

b2Fixture* fixtureAt(b2Body& body, int index) {
    const std::vector<b2Fixture*> fixtures = fixturesOf(body);
    if (!checkIndex("fixture", index, static_cast<int>(fixtures.size()))) return nullptr;
    return fixtures[static_cast<std::size_t>(index)];
}

int fixtureNumber(const b2Fixture& fixture) {
    const FixtureData* data = dataOf(fixture);
    return data ? data->number : 0;
}

void setDensity(b2Fixture& fixture, float density) {
    if (!checkNotNegative("density", density) || !massUsable(*fixture.GetShape(), density)) return;
    editFixture(fixture, [density](b2Fixture& front) { front.SetDensity(density); });
}

void setFriction(b2Fixture& fixture, float friction) {
    if (!checkNotNegative("friction", friction)) return;
    editFixture(fixture, [friction](b2Fixture& front) { front.SetFriction(friction); });
}

void setRestitution(b2Fixture& fixture, float restitution) {
    if (!checkNumber("restitution", restitution)) return;
    editFixture(fixture, [restitution](b2Fixture& front) { front.SetRestitution(restitution); });
}

void setSensor(b2Fixture& fixture, bool sensor) {
    editFixture(fixture, [sensor](b2Fixture& front) {
        front.SetSensor(sensor);
        // A line made as a sensor has no other side; it gets one when it starts to push.
        FixtureData* data = dataOf(front);
        if (sensor || !data || data->twin) return;
        b2Body& body = *front.GetBody();
        b2FixtureDef definition;
        definition.shape = front.GetShape();
        definition.density = front.GetDensity();
        definition.userData.pointer = reinterpret_cast<std::uintptr_t>(data);
        data->twin = createTwin(body, definition);
        keepUnitMass(body);
    });
}

void setFilter(b2Fixture& fixture, const b2Filter& filter) {
    editFixture(fixture, [filter](b2Fixture& front) { front.SetFilterData(filter); });
}

bool shouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB) {
    // A sensor overlaps a line from either side, so the line's twin would report each crossing twice.
    if ((fixtureA.IsSensor() && isTwin(fixtureB)) || (fixtureB.IsSensor() && isTwin(fixtureA))) return false;
    const b2Filter& a = fixtureA.GetFilterData();
    const b2Filter& b = fixtureB.GetFilterData();
    const bool touch = a.groupIndex == b.groupIndex && a.groupIndex != 0
                           ? a.groupIndex > 0
                           : (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
    if (touch && !fixtureA.IsSensor() && !fixtureB.IsSensor()) {
        fixtureA.GetBody()->SetAwake(true);
        fixtureB.GetBody()->SetAwake(true);
    }
    return touch;
}

} // namespace quillon::physics
