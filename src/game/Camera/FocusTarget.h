#pragma once
// FocusTarget: one queued camera visit: where to look, how long to hold, and what to run on arrival and when
// the visit is over. The condition is kept with the visit but never evaluated.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>

namespace Ostrel {

struct FocusTarget {
    Engine::Ref<Engine::Transform> Target;
    std::function<bool()> FocusCondition;
    std::function<void()> OnFocus;
    std::function<void()> OnFocusComplete;
    // Seconds of game time; 0 holds the camera's default time.
    float FocusTime = 0;
};

} // namespace Ostrel
