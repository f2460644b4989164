#pragma once

#include <box2d/box2d.h>

#include <optional>
#include <string>

// What a book may ask of a body by name: its own state, that of the joints attached to it and that of its
// fixtures with their shapes, in Box2D's units (metres, radians, kilograms, seconds). The names of joints
// and fixtures end in their place in the body's list, in plain digits, the newest first.
namespace quillon::physics {

// The answer to the name; none for a name that the body does not know, a place beyond its list or a
// number asked of a joint or fixture that carries none.
std::optional<std::string> bodyProperty(b2Body& body, const std::string& name);

} // namespace quillon::physics
