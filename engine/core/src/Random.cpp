/*
 * Supplies random integers and floats from one shared 128-bit state, which Seed replaces and
 * NextU32 advances. Both Range overloads draw through NextU32, so the same seed and the same order
 * of calls give the same values.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and good enough for a game.
uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t s = seed;
    uint64_t a = SplitMix(s), b = SplitMix(s);
    gState[0] = static_cast<uint32_t>(a);
    gState[1] = static_cast<uint32_t>(a >> 32);
    gState[2] = static_cast<uint32_t>(b);
    gState[3] = static_cast<uint32_t>(b >> 32);
    // A state of all zeros would stay zero forever, since NextU32 only shifts, rotates and XORs
    // it.
    if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(gState[1] * 5, 7) * 9;
    uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 11);
    return result;
}

// Returns a value from a up to b - 1, or a when the range is empty. For a span of 10 the limit is
// 4294967290, so the top 6 of the 2^32 values are drawn again.
int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Subtracted in 64 bits, because b - a can overflow an int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do
        r = NextU32();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    float u = static_cast<float>(NextU32() >> 8) / 16777215.0f;
    float v = a + (b - a) * u;
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v < b ? b : (v > a ? a : v);
}

}  // namespace engine
