#pragma once

#include "Engine/Scene/Scene.h"

namespace quillon {

// The head-up layer of a page scene, the top one of its three layers: the objects marked head-up.
class HudScene : public engine::Layer {};

} // namespace quillon
