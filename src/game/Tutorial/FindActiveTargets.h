#pragma once
// FindActiveTargets: a button that sends the camera past every place the player may currently buy or
// upgrade, in the focus-target list's order.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

namespace Ostrel::Tutorial {

class FindActiveTargets : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Button> focusTargetsButton;

    FindActiveTargets() { SetReceivesUpdates(false); }

    void Start() override;
    void FocusCameraToActiveTargets();
};

} // namespace Ostrel::Tutorial
