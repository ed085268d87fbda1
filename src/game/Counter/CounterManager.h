#pragma once
// CounterManager: keeps exactly one counter object in the café, of level 1, 2 or 3 as the two cashier zones
// are unlocked, and wires the counters inside it to the counter money stack. The level is not saved: each
// launch starts from level 1 and follows the zones as their states are restored.
#include "Money/CounterMoneyStack.h"
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Ostrel {

class CounterManager : public Engine::Component {
public:
    Engine::Ref<CounterMoneyStack> counterMoneyStack;
    Engine::Ref<Zone> cashier2;
    Engine::Ref<Zone> cashier3;
    Engine::Ref<Engine::Prefab> counterLevel1Template;
    Engine::Ref<Engine::Prefab> counterLevel2Template;
    Engine::Ref<Engine::Prefab> counterLevel3Template;
    Engine::Ref<Engine::Transform> spawnpoint;

    Engine::Ref<Engine::GameObject> spawnedCounter;
    int currentCounterLevel = 0;

    // 3 when cashier3 is unlocked, else 2 when cashier2 is, else 1.
    int TargetCounterLevel() const;
    void CheckAndUpdateCounter();

    void Awake() override;
    void Start() override;

private:
    Engine::Task<void> CheckAfterFirstFrame();
    Engine::Prefab* TemplateOfLevel(int level) const;
};

} // namespace Ostrel
