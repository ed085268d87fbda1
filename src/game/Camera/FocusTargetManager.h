#pragma once
// FocusTargetManager: the scene's list of places the camera may be sent to, in the order they registered.
// Payment points register once their record is loaded and leave when destroyed.
#include "Camera/IFocusTarget.h"
#include "Utils/SceneInstance.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

class FocusTargetManager : public Engine::Component {
public:
    static FocusTargetManager* Instance() { return instance_.Get(); }

    FocusTargetManager() { SetReceivesUpdates(false); }

    // A target already listed is refused with a warning.
    void RegisterPaymentHandler(IFocusTarget* target);
    void UnregisterPaymentHandler(IFocusTarget* target);
    // Destroyed targets read null.
    const std::vector<Engine::Ref<IFocusTarget>>& GetFocusTargets() const { return focusTargets; }

    void Awake() override;

private:
    std::vector<Engine::Ref<IFocusTarget>> focusTargets;
    static inline SceneInstance<FocusTargetManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
