#pragma once

#include "Engine/Scene/Scene.h"

namespace quillon {

// The book layer of a page scene, the lowest of its three layers: the page's objects, the physics
// world and the main loop.
class BookScene : public engine::Layer {};

} // namespace quillon
