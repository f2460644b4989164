#pragma once

#include <box2d/b2_body.h>

#include <optional>
#include <string>

namespace quillon::physics {

// The names by which a book reads a body: its own state, then that of the joints attached to it and of
// its fixtures and their shapes, each of those named with its place in the body's list appended in plain
// digits ("fixture_density_0" for the newest fixture). Values are the world's own: metres, radians,
// kilograms and seconds. Nothing for a name that the body cannot answer.
std::optional<std::string> bodyProperty(b2Body& body, const std::string& name);

} // namespace quillon::physics
