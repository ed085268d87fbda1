#pragma once
// What rooms need of the style selection panel: queue a room for the player's choice. The panel joins with
// SetInstance when it becomes the scene's panel. Without one, Instance() is null and a room that needs the
// player's choice cannot queue itself.
#include "Room/IStylizeable.h"

#include "engine/core/Ref.h"

namespace Ostrel {

class IStyleSelectionQueue {
public:
    virtual ~IStyleSelectionQueue() = default;
    virtual void RegisterStylizeableToQueue(IStylizeable* stylizeable) = 0;

    // The implementer must be an engine object, so that the slot reads null once it is destroyed.
    static IStyleSelectionQueue* Instance() { return instance_.Get(); }
    static void SetInstance(IStyleSelectionQueue* panel) {
        instance_ = Engine::Ref<IStyleSelectionQueue>(panel);
    }

private:
    static inline Engine::Ref<IStyleSelectionQueue> instance_;
};

} // namespace Ostrel
