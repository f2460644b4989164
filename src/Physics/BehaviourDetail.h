#pragma once

#include <box2d/box2d.h>

// What the parts of the physics behaviour share among themselves.
namespace quillon::physics::detail {

// What a fixture made by createFixture carries as its user data. The number comes first, so that the
// user data may also be read as a pointer to the number.
struct FixtureData {
    int number = 0;
    // The fixture of the other side, when the fixture has one; it carries the same data.
    b2Fixture* twin = nullptr;
};

FixtureData* dataOf(const b2Fixture& fixture);
// The destructions themselves, for a world that is not stepping and a body or joint that is in it.
void destroyJointNow(b2World& world, b2Joint& joint);
void destroyBodyNow(b2World& world, b2Body& body);
// Logs and answers true while the world steps: nothing may be made in it then.
bool refusedWhileStepping(const b2World& world, const char* what);

} // namespace quillon::physics::detail
