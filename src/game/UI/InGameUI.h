#pragma once
// InGameUI: holds the in-game settings panel for the scene's wiring.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIElement;

class InGameUI : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<UIElement> SettingsPanel;

    InGameUI() { SetReceivesUpdates(false); }
};
