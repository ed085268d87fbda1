#pragma once
// StartUI: the start screen. Its button hides the screen and starts the game (the game manager's state
// becomes Started, on which customer spawning, joystick input and the ad timers wait).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
}

class StartUI : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::GameObject> startPanel;
    Engine::Ref<Engine::Button> startButton;

    static constexpr const char* kStartEventName = "engagement_with_core_gameplay";

    StartUI() { SetReceivesUpdates(false); }
    void Awake() override;

    void OnStartButtonClicked();
};
