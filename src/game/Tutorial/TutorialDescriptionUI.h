#pragma once
// TutorialDescriptionUI: shows the running phase's description in its panel from the phase's start (or from
// the game's return to Started when the start came during a pause) until the phase ends.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class TextLabel;
} // namespace Engine

namespace Ostrel::Tutorial {

class TutorialBase;
class TutorialManager;

class TutorialDescriptionUI : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::TextLabel> descriptionText;

    TutorialDescriptionUI() { SetReceivesUpdates(false); }

    void Start() override;
    void OnDestroy() override;

    void HandleOnTutorialStarted(TutorialBase* tutorial);
    void HandleOnTutorialFinished(TutorialBase* tutorial);

private:
    void Show(TutorialBase* tutorial);

    Engine::Ref<TutorialManager> manager_;
    Engine::SubscriptionId startedSubscription_ = 0;
    Engine::SubscriptionId finishedSubscription_ = 0;
    unsigned generation_ = 0; // a description waiting for the pause to end is dropped once the phase ends
};

} // namespace Ostrel::Tutorial
