#pragma once

#include <box2d/box2d.h>

#include <cstdint>

// What the parts of the physics behaviour share among themselves.
namespace quillon::physics::detail {

// What a fixture made by createFixture carries as its user data. The number comes first, so that the
// user data may also be read as a pointer to the number.
struct FixtureData {
    int number = 0;
    // The fixture that the book made, and the one of its other side when it has one; both carry the
    // same data.
    b2Fixture* front = nullptr;
    b2Fixture* twin = nullptr;
};

// What a joint made by createJoint carries as its user data; the number comes first, as for fixtures.
struct JointData {
    int number = 0;
    std::uint64_t serial = 0;
};

FixtureData* dataOf(const b2Fixture& fixture);
// The fixture that the book made: itself, or the one whose twin it is.
b2Fixture& frontOf(b2Fixture& fixture);
// The destructions themselves, for a world that is not stepping and a body or joint that is in it.
void destroyJointNow(b2World& world, b2Joint& joint);
void destroyBodyNow(b2World& world, b2Body& body);
// Which gear joints a change of a body ends: every gear that turns it through one of its joints (the body
// stops taking part in the world), or only those that drive it, as the second body of a coupled joint
// (the body becomes static).
enum class GearReach { Turns, Drives };
// Destroys those gear joints of the body, each logged.
void destroyGearsOf(b2World& world, b2Body& body, GearReach reach);
// Logs and answers true while the world steps: nothing may be made in it then.
bool refusedWhileStepping(const b2World& world, const char* what);

} // namespace quillon::physics::detail
