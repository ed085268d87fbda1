#pragma once
// A half-line: an origin and a direction of length 1 (or zero when built from a zero vector).
#include "engine/math/Vector.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(Vector3 from, Vector3 dir) : origin(from), direction(dir.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
