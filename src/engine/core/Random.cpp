/*
 * Keeps one generator behind one mutex and derives each kind of number from its 64-bit output.
 * InitState restarts the sequence, so a run repeats as long as the same draws follow in the same
 * order.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <mutex>

namespace Engine::Random {
namespace {
// xoshiro256** seeded through splitmix64: fast, well distributed and the same on every platform.
struct Generator {
    std::uint64_t s[4];
    void Seed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
// Seeded with a fixed value on first use, so a run that never calls InitState repeats too. The
// callers hold M() while they use it.
Generator& G() {
    static Generator g = [] {
        Generator x{};
        x.Seed(0x5EEDu);
        return x;
    }();
    return g;
}
std::mutex& M() {
    static std::mutex m;
    return m;
}
} // namespace

void InitState(std::uint64_t seed) {
    std::lock_guard lock(M());
    G().Seed(seed);
}
std::uint64_t NextBits() {
    std::lock_guard lock(M());
    return G().Next();
}
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: the span from the lowest int to the highest is 4294967295, which
    // an int cannot hold.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBits() % span));
}
float Value() {
    // 24 random bits over [0, 2^24]: both ends reachable, as an inclusive range needs.
    auto bits = NextBits() >> 39; // 25 bits
    // A remainder of 0 gives 0.0 and one of 16777216 gives exactly 1.0.
    auto v = static_cast<double>(bits % ((1u << 24) + 1)) / static_cast<double>(1u << 24);
    return static_cast<float>(v);
}
float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }
Vector2 InsideUnitCircle() {
    float angle = Value() * 2.0f * 3.14159265358979f;
    // The square root spreads points evenly over the area: a value of 0.25 gives radius 0.5, so a
    // quarter of the points fall in the inner half, which has a quarter of the area.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}
} // namespace Engine::Random
