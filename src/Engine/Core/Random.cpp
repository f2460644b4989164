#include "Engine/Core/Random.h"

#include <utility>

namespace engine {

Random& Random::shared() {
    static Random instance;
    return instance;
}

void Random::seed(std::uint64_t value) { generator_.seed(value); }

float Random::nextFloat(float min, float max) {
    if (!(max > min)) return min;
    // Drawn by hand from 24 random bits so that the sequence is the same with every standard library.
    const float unit = static_cast<float>(generator_() >> 40) / 16777216.0f;
    const float value = min + (max - min) * unit;
    return value < max ? value : min;
}

int Random::nextInt(int min, int max) {
    if (max < min) std::swap(min, max);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<std::int64_t>(generator_() % span));
}

} // namespace engine
