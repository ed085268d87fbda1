#pragma once
// CoffeeMachine: brews a carriable coffee cup every SpawnTime seconds while its counter space holds fewer
// than MaxAmountToSpawn cups; a cup leaves when the player touches it and picks it up. No customer target.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Image;
class Prefab;
} // namespace Engine

namespace Ostrel {

class CoffeeMachine : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Prefab> CoffeeTemplate;
    // Cups become its children.
    Engine::Ref<Engine::Transform> CoffeeSpawnPosition;
    float SpawnTime = 15;
    int MaxAmountToSpawn = 1;
    Engine::Ref<Engine::Image> MakingCoffeeIcon;

    float Timer = 0;

    void Update() override;
};

} // namespace Ostrel
