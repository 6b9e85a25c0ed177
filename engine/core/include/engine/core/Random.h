#pragma once
// The one shared random generator of the game, seedable for reproducible runs.
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform over a .. b-1; a when b <= a.
    static int Range(int a, int b);
    // Uniform over the closed range [a, b].
    static float Range(float a, float b);
    static float value() { return Range(0.0f, 1.0f); }
    static uint32_t NextU32();
};

}  // namespace engine
