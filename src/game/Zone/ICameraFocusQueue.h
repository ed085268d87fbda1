#pragma once
// What zones and payment points need of the camera manager: queue one camera visit. The camera manager joins
// with SetInstance when it becomes the scene's manager; without one no visit is made.
#include "engine/core/Ref.h"

#include <functional>

namespace Engine {
class Transform;
}

namespace Ostrel {

class ICameraFocusQueue {
public:
    virtual ~ICameraFocusQueue() = default;
    // Appends a visit to `target`, held for `focusTime` seconds (0: the camera's default hold). The condition
    // and callbacks may be empty.
    virtual void AddToFocusList(Engine::Transform* target, float focusTime, std::function<bool()> condition,
                                std::function<void()> onFocus, std::function<void()> onFocusComplete) = 0;

    // The implementer must be an engine object, so that the slot reads null once it is destroyed.
    static ICameraFocusQueue* Instance() { return instance_.Get(); }
    static void SetInstance(ICameraFocusQueue* queue) { instance_ = Engine::Ref<ICameraFocusQueue>(queue); }

private:
    static inline Engine::Ref<ICameraFocusQueue> instance_;
};

} // namespace Ostrel
