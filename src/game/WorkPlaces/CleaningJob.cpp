/*
 * Each step works on the place's cleaner slot, passed by reference: TryStart fills it, Stop
 * empties it, and StopIfCleanerLeft reaches Stop just for the worker in the slot. A filled slot
 * blocks another start until Stop has run.
 */
#include "WorkPlaces/CleaningJob.h"

#include "DailyQuest/QuestEvents.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Ostrel::CleaningJob {

void TryStart(ICleanable& place, Engine::Collider& other, Engine::Ref<ICleaner>& cleaner,
              const Callback<>& onStarted) {
    if (place.Cleanliness() >= 1.0f || cleaner) return;
    ICleaner* worker = other.GetComponent<ICleaner>();
    if (!worker || !worker->IsAvailableToClean(&place)) return;
    // Filled before the notifications, so a handler that reads the slot already finds the worker.
    cleaner = worker;
    worker->HandleCleaningStarted(&place);
    InvokeForPlayer(worker, onStarted);
}

void Stop(ICleanable& place, Engine::Ref<ICleaner>& cleaner, const Callback<ICleanable*, bool>& onCompleted,
          bool isExit) {
    ICleaner* worker = cleaner.Get();
    if (!worker) return;
    // Read before the handlers run, so the callback and the quest check agree even if one changes
    // the cleanliness.
    const float c = place.Cleanliness();
    worker->HandleCleaningCompleted(&place);
    if (PlayerCharacter::Is(worker)) {
        onCompleted.Invoke(&place, c >= 1.0f);
        if (c >= 1.0f && !isExit) QuestEvents::OnCleaningCompleted.Invoke();
    }
    cleaner.Reset();
}

void StopIfCleanerLeft(ICleanable& place, Engine::Collider& other, Engine::Ref<ICleaner>& cleaner,
                       const Callback<ICleanable*, bool>& onCompleted) {
    ICleaner* worker = other.GetComponent<ICleaner>();
    if (worker && worker == cleaner.Get()) Stop(place, cleaner, onCompleted, true);
}

} // namespace Ostrel::CleaningJob
