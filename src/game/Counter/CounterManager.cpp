/*
 * Derives the wanted counter level from the two cashier zones and swaps the spawned counter object
 * when that level differs from the current one. The check runs in Awake, once more a frame after
 * Start, and then whenever one of the zones switches to unlocked. Each swap also rebuilds the
 * money stack's list of counters.
 */
#include "Counter/CounterManager.h"

#include "Counter/Counter.h"

#include "engine/async/Async.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"

#include <vector>

namespace Ostrel {

void CounterManager::Awake() {
    // currentCounterLevel starts at 0, which is no real level, so this first check always goes
    // through and a counter is there from the start.
    CheckAndUpdateCounter();
}

void CounterManager::Start() {
    CheckAfterFirstFrame().Forget();
}

Engine::Task<void> CounterManager::CheckAfterFirstFrame() {
    co_await Engine::Async::NextFrame();
    // Checked before subscribing, so that a zone unlocked since Awake is taken into account
    // although its event was not heard.
    CheckAndUpdateCounter();
    for (Zone* zone : {cashier2.Get(), cashier3.Get()})
        if (zone) zone->OnZoneSwitchedToUnlocked.Subscribe(this, [this] { CheckAndUpdateCounter(); });
}

// The higher zone is asked first and decides alone: with cashier3 unlocked the level is 3 even if
// cashier2 is still locked.
int CounterManager::TargetCounterLevel() const {
    if (cashier3 && cashier3->State() == ZoneState::Unlocked) return 3;
    if (cashier2 && cashier2->State() == ZoneState::Unlocked) return 2;
    return 1;
}

Engine::Prefab* CounterManager::TemplateOfLevel(int level) const {
    switch (level) {
    case 3:
        return counterLevel3Template.Get();
    case 2:
        return counterLevel2Template.Get();
    default:
        return counterLevel1Template.Get();
    }
}

void CounterManager::CheckAndUpdateCounter() {
    const int level = TargetCounterLevel();
    if (level == currentCounterLevel) return;
    if (Engine::GameObject* old = spawnedCounter.Get()) {
        // Switched off at once, so that its counters hand their customers on and leave the customer manager
        // before the new ones register.
        old->SetActive(false);
        Engine::Object::Destroy(old);
    }
    // Cleared before the template is looked up, so that a level without a template leaves no
    // reference to the old object.
    spawnedCounter.Reset();
    if (Engine::Prefab* prefab = TemplateOfLevel(level))
        spawnedCounter = Engine::Instantiate(*prefab, spawnpoint.Get());
    // Recorded even if nothing was spawned, so a missing template is not tried again until the
    // level changes.
    currentCounterLevel = level;
    CounterMoneyStack* stack = counterMoneyStack.Get();
    if (!stack) return;
    // The stack must drop the old counters before the new ones are added; this happens even when
    // there is no new counter object.
    stack->ResetCounters();
    if (Engine::GameObject* counterObject = spawnedCounter.Get()) {
        std::vector<Counter*> found;
        counterObject->GetComponentsInChildren<Counter>(found, true);
        for (Counter* counter : found)
            stack->AddCounter(counter);
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CounterManager>("CounterManager")
                                .Field("counterMoneyStack", &CounterManager::counterMoneyStack)
                                .Field("cashier2", &CounterManager::cashier2)
                                .Field("cashier3", &CounterManager::cashier3)
                                .Field("counterLevel1Template", &CounterManager::counterLevel1Template)
                                .Field("counterLevel2Template", &CounterManager::counterLevel2Template)
                                .Field("counterLevel3Template", &CounterManager::counterLevel3Template)
                                .Field("spawnpoint", &CounterManager::spawnpoint);
}

} // namespace Ostrel
