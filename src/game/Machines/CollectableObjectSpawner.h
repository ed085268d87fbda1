#pragma once
// CollectableObjectSpawner: hands carriable items (stock boxes, game discs) to a collector standing in its
// volume. While a collector can take one more item (it carries fewer than CarryLimit) and the last item made
// has been picked up, the timer runs; every SpawnTime seconds a new item of ObjectValue is made and handed
// over. The ring shows the timer; leaving resets it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Collider;
class Image;
class Prefab;
} // namespace Engine

namespace Ostrel {

class CollectableObject;

class CollectableObjectSpawner : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Prefab> ObjectTemplate;
    Engine::Ref<Engine::Transform> SpawnPosition;
    float SpawnTime = 1;
    int CarryLimit = 2;  // the collector must carry fewer items than this
    int ObjectValue = 1; // written into each item's Value (a disc's game index)
    Engine::Ref<Engine::Image> IconFill;

    Engine::Ref<CollectableObject> SpawnedObject;
    float Timer = 0;

    void Start() override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    CollectableObject* Spawn();
};

} // namespace Ostrel
