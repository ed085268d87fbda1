#pragma once
// AdminPanel: the developer panel. One button spawns a bill of MoneyAmountToSpawn on the player (it is
// credited as any bill the player touches), the other switches the hoverboard on and off.
#include "engine/core/Component.h"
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

    void Start() override;

    void OnMoneySpawnerButton();
    void OnHoverboardButton();
};

} // namespace Ostrel
