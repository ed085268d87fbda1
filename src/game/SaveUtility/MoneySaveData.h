#pragma once
// One saved bill: where it lies, how it is turned, what it is worth. The rotation of a new record is all
// zeros, not the identity.
#include "engine/math/Vector.h"

namespace Ostrel {

struct MoneySaveData {
    Engine::Vector3 WorldPosition{0, 0, 0};       // key 0
    Engine::Quaternion WorldRotation{0, 0, 0, 0}; // key 1
    int Value = 0;                                // key 2

    bool operator==(const MoneySaveData&) const = default;
};

} // namespace Ostrel
