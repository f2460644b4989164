#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random generator of the process. The host seeds it, so that a scripted run repeats exactly.
class Random {
public:
    static Random& shared();

    void seed(std::uint64_t value);
    // A uniform float in [min, max).
    float nextFloat(float min, float max);
    // A uniform integer in [min, max].
    int nextInt(int min, int max);
    // A float in [0, 1).
    float next01() { return nextFloat(0.0f, 1.0f); }

private:
    std::mt19937_64 generator_{1};
};

} // namespace engine
