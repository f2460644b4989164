#pragma once

#include <memory>
#include <string_view>

namespace engine {

class ParticleSystem;

// The ready-made effects, by name: "fire", "fireworks", "sun", "galaxy", "flower", "meteor", "spiral",
// "explosion", "smoke", "snow" and "rain". Each shows without a texture (the emitter's soft dot). A count
// of -1 gives the effect its own count; any other is the emitter's (held to 0 and the limit). None for a
// name that is not an effect's.
std::shared_ptr<ParticleSystem> makeParticlePreset(std::string_view name, int count = -1);

} // namespace engine
