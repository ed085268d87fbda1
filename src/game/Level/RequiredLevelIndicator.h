#pragma once
// RequiredLevelIndicator: a sign in front of a gated area that shows the level it needs, and pops up a
// warning while the player stands in front of it. It shows what it is given; it does not compare levels.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine {
class TextLabel;
}

namespace Ostrel {

class RequiredLevelIndicator : public Engine::Component {
public:
    // Editor-set.
    int requiredLevel = 0;
    std::string levelContentText;
    std::string triggerWarningText;
    Engine::Ref<Engine::TextLabel> levelContentLabel;
    Engine::Ref<Engine::TextLabel> requiredLevelLabel;
    Engine::Ref<Engine::GameObject> triggerWarningContainer;
    Engine::Ref<Engine::TextLabel> triggerWarningLabel;
    Engine::Ref<Engine::TextLabel> triggerWarningRequiredLevelLabel;

    static constexpr float kWarningTweenDuration = 0.4f;

    void InitializeIndicator();

    RequiredLevelIndicator() { SetReceivesUpdates(false); }
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

} // namespace Ostrel
