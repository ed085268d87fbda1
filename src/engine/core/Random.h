#pragma once
// The one global random source of the game; seedable so that runs and tests repeat.
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine::Random {
void InitState(std::uint64_t seed);
int Range(int minInclusive, int maxExclusive); // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float Value(); // [0, 1]
Vector2 InsideUnitCircle();
std::uint64_t NextBits();
} // namespace Engine::Random
