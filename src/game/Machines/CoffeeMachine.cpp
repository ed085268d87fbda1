/*
 * Counts up a brew timer each frame and places a cup under the spawn transform when it runs out.
 * The transform's child count is the stock, so a cup must be moved out from under it before the
 * next brew can start.
 */
#include "Machines/CoffeeMachine.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace Ostrel {

void CoffeeMachine::Update() {
    Engine::Transform* space = CoffeeSpawnPosition.Get();
    if (!space) return;
    Engine::Image* icon = MakingCoffeeIcon.Get();
    if (space->childCount() >= MaxAmountToSpawn) {
        if (icon) icon->SetFillAmount(1);
        // Held at zero while the counter is full, so taking a cup starts a whole brew.
        Timer = 0;
        return;
    }
    // With SpawnTime 15 and Timer 6 the icon is 0.4 full. A SpawnTime of 0 would divide by zero,
    // so it shows full instead; a cup then appears each frame until the counter is full.
    if (icon) icon->SetFillAmount(SpawnTime > 0 ? Timer / SpawnTime : 1.0f);
    Timer += Engine::Time::DeltaTime();
    if (Timer < SpawnTime) return;
    if (const Engine::Prefab* cup = CoffeeTemplate.Get())
        Engine::Instantiate(*cup, space->position(), space->rotation(), space);
    Timer = 0;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CoffeeMachine>("CoffeeMachine")
                                .Field("CoffeeTemplate", &CoffeeMachine::CoffeeTemplate)
                                .Field("CoffeeSpawnPosition", &CoffeeMachine::CoffeeSpawnPosition)
                                .Field("SpawnTime", &CoffeeMachine::SpawnTime)
                                .Field("MaxAmountToSpawn", &CoffeeMachine::MaxAmountToSpawn)
                                .Field("MakingCoffeeIcon", &CoffeeMachine::MakingCoffeeIcon);
}

} // namespace Ostrel
