#pragma once
// AdminPanel: the developer panel. One button spawns a bill of MoneyAmountToSpawn on the player (it is
// credited as any bill the player touches), the other switches the hoverboard on and off. The buttons stay
// hidden until the show button is pressed.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Prefab;
} // namespace Engine

namespace Ostrel {

class AdminPanel : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Prefab> moneyTemplate; // a bill
    Engine::Ref<Engine::Button> HoverboardButton;
    Engine::Ref<Engine::Button> MoneySpawnerButton;
    int MoneyAmountToSpawn = 2000;
    // Editor-set: the panel's buttons, hidden at start, and the button that shows and hides them.
    Engine::Ref<Engine::GameObject> PanelRoot;
    Engine::Ref<Engine::Button> ShowPanelButton;

    void Start() override;

    void OnMoneySpawnerButton();
    void OnHoverboardButton();
    void OnShowPanelButton();
};

} // namespace Ostrel
