/*
 * Queues a camera stop for each focusable target when the button is clicked. The click handler
 * gets the targets from one manager and hands their transforms to the other, and logs a warning
 * and stops if either is absent.
 */
#include "Tutorial/FindActiveTargets.h"

#include "Camera/CameraManager.h"
#include "Camera/FocusTargetManager.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Ostrel::Tutorial {

// Content fields are set after construction, so the click is attached before the first frame.
void FindActiveTargets::Start() {
    if (Engine::Button* button = focusTargetsButton.Get())
        button->onClick.Subscribe(this, [this] { FocusCameraToActiveTargets(); });
}

void FindActiveTargets::FocusCameraToActiveTargets() {
    FocusTargetManager* targets = FocusTargetManager::Instance();
    if (!targets) {
        Logging::Logger::Log("Couldn't find and focus active targets for player as FocusTargetManager is not "
                             "found on scene!",
                             Logging::LogLevel::Warning, this);
        return;
    }
    CameraManager* cameras = CameraManager::Instance();
    // Checked before the loop, since every stop is queued through this manager.
    if (!cameras) {
        Logging::Logger::Log(
            "Couldn't find and focus active targets for player as CameraManager is not found on scene!",
            Logging::LogLevel::Warning, this);
        return;
    }
    for (const Engine::Ref<IFocusTarget>& ref : targets->GetFocusTargets()) {
        IFocusTarget* target = ref.Get();
        // Focusability is asked at each click, so a target that has changed since the last one is
        // judged by its present state. Empty references are passed over.
        if (target && target->IsFocusable()) cameras->AddToFocusList(target->FocusTransform(), 0, {}, {}, {});
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<FindActiveTargets>("FindActiveTargets")
                                .Field("focusTargetsButton", &FindActiveTargets::focusTargetsButton);
}

} // namespace Ostrel::Tutorial
