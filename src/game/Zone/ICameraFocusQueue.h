#pragma once
// What zones, payment points, employees and tutorials need of the camera: queue one camera visit. The camera
// manager registers itself with SetInstance when it becomes the scene's manager.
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

    // Queues the visit on the scene's camera; without one no visit is made and `onFocusComplete` runs at
    // once, so that nothing waiting for the visit is left locked.
    static void RequestVisit(Engine::Transform* target, float focusTime, std::function<bool()> condition,
                             std::function<void()> onFocus, std::function<void()> onFocusComplete) {
        if (ICameraFocusQueue* queue = Instance()) {
            queue->AddToFocusList(target, focusTime, std::move(condition), std::move(onFocus),
                                  std::move(onFocusComplete));
            return;
        }
        if (onFocusComplete) onFocusComplete();
    }

private:
    static inline Engine::Ref<ICameraFocusQueue> instance_;
};

} // namespace Ostrel
