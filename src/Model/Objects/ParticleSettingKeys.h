#pragma once

#include "Engine/Core/Value.h"

#include <string>
#include <string_view>

namespace engine {
class ParticleSystem;
}

namespace quillon {

// The emitter settings that a particle object's "variables" map gives, in the order they are applied.
// Numbers go to the emitter in its own units: points, seconds, degrees.
struct ParticleSettingKey {
    std::string_view key;
    // Reads the book value onto the emitter; gives the name of the variable that the value binds, empty
    // for a literal.
    std::string (*read)(const engine::Value& value, engine::ParticleSystem& emitter);
    // A change of the bound variable, its values as the book now holds them, onto the emitter.
    void (*change)(const engine::ValueVector& values, engine::ParticleSystem& emitter);
};

// Every setting, in the order of application; "life" and "emission_rate" also steer the rate, which the
// object works out around them.
const ParticleSettingKey* particleSettingKeys(std::size_t& count);
const ParticleSettingKey* findParticleSettingKey(std::string_view key);

// Sets one emitter setting from a tracked text (its leading number); false for a name that is not one.
bool trackParticleSetting(engine::ParticleSystem& emitter, std::string_view name, const std::string& value);

} // namespace quillon
