/*
 * Times how long a collector stands in the trigger and hands it a new item each time the timer
 * runs out. OnTriggerStay does the timing, Spawn builds the item, and OnTriggerExit resets the
 * timer and the ring. SpawnedObject remembers the last item, which holds back the next one until
 * it is collected.
 */
#include "Machines/CollectableObjectSpawner.h"

#include "Machines/MachineIcons.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/IObjectCollector.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace Ostrel {

void CollectableObjectSpawner::Start() {
    if (Engine::Image* ring = IconFill.Get()) ring->SetFillAmount(0);
}

void CollectableObjectSpawner::OnTriggerStay(Engine::Collider& other) {
    IObjectCollector* collector = other.GetComponent<IObjectCollector>();
    if (!collector || !collector->IsAvailableToCollectObject(CarryLimit)) return;
    // An uncollected item pauses the timer at its current value. If the last item has been
    // destroyed, the Ref is empty and timing goes on.
    if (const CollectableObject* last = SpawnedObject.Get(); last && !last->IsCollected) return;
    Timer += Engine::Time::DeltaTime();
    if (Timer >= SpawnTime) {
        // Reset before spawning, so a failed Spawn is tried again only after another full
        // SpawnTime.
        Timer = 0;
        if (CollectableObject* item = Spawn()) collector->PickUpCollectableObject(item);
    }
    if (Engine::Image* ring = IconFill.Get()) ring->SetFillAmount(SpawnTime > 0 ? Timer / SpawnTime : 0.0f);
}

CollectableObject* CollectableObjectSpawner::Spawn() {
    const Engine::Prefab* prefab = ObjectTemplate.Get();
    if (!prefab) return nullptr;
    Engine::GameObject* object = Engine::Instantiate(*prefab);
    CollectableObject* item = object->GetComponent<CollectableObject>();
    if (!item) {
        // A prefab without a CollectableObject can't be handed over, so the new object is
        // destroyed rather than left in the scene.
        Engine::Object::Destroy(object);
        return nullptr;
    }
    SpawnedObject = item;
    item->Value = ObjectValue;
    if (const Engine::Transform* at = SpawnPosition.Get()) object->transform()->SetPosition(at->position());
    return item;
}

void CollectableObjectSpawner::OnTriggerExit(Engine::Collider& other) {
    // Other colliders may pass through without disturbing a collector's progress.
    if (!other.GetComponent<IObjectCollector>()) return;
    Timer = 0;
    MachineIcons::TweenFill(IconFill.Get(), 0, 0.25f);
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CollectableObjectSpawner>("CollectableObjectSpawner")
        .Field("ObjectTemplate", &CollectableObjectSpawner::ObjectTemplate)
        .Field("SpawnPosition", &CollectableObjectSpawner::SpawnPosition)
        .Field("SpawnTime", &CollectableObjectSpawner::SpawnTime)
        .Field("CarryLimit", &CollectableObjectSpawner::CarryLimit)
        .Field("ObjectValue", &CollectableObjectSpawner::ObjectValue)
        .Field("IconFill", &CollectableObjectSpawner::IconFill);
}

} // namespace Ostrel
