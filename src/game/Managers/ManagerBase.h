#pragma once
// The abstract base of the scene managers: one operation, Initialize, that each manager calls when its own
// life says so (when created, before its first frame, after a delay, or on an event).
#include "Utils/IInitializable.h"
#include "engine/core/Component.h"

namespace Ostrel {

class ManagerBase : public Engine::Component, public IInitializable {
public:
    void Initialize() override = 0;
};

// An abstract scene component with an Initialize of its own; it is not an IInitializable.
class SOManagerBase : public Engine::Component {
public:
    virtual void Initialize() = 0;
};

} // namespace Ostrel
