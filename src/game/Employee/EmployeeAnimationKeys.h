#pragma once
// The animator parameters of employees, hashed once from their names.
#include "engine/visuals/Animator.h"

namespace Ostrel::EmployeeAnimationKeys {

inline constexpr int MoveSpeed = Engine::Animator::StringToHash("MoveSpeed"); // float: walking speed
inline constexpr int PCDesk = Engine::Animator::StringToHash("PCDesk");       // bool: the cashier's seat
inline constexpr int Sweep = Engine::Animator::StringToHash("Sweep");         // bool: cleaning
inline constexpr int RestockVending = Engine::Animator::StringToHash("RestockVending"); // bool: unused
inline constexpr int Repair = Engine::Animator::StringToHash("Repair");                 // bool: repairing
inline constexpr int Carry = Engine::Animator::StringToHash("Carry");                   // bool: carrying

} // namespace Ostrel::EmployeeAnimationKeys
