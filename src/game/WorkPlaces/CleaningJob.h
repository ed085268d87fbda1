#pragma once
// How every cleanable place (stations, toilets) starts and ends a cleaning, so they all keep the same rule:
// the worker hears of start and end through its role operations, the player's work also raises the place's
// callbacks, and a full cleaning by the player that was not ended by leaving counts for the daily quests.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"

#include "engine/core/Ref.h"

namespace Engine {
class Collider;
}

namespace Ostrel::CleaningJob {

// A cleaner in the volume starts cleaning a place that is not spotless and has no cleaner, when it is
// available for it.
void TryStart(ICleanable& place, Engine::Collider& other, Engine::Ref<ICleaner>& cleaner,
              const Callback<>& onStarted);
// Ends the running cleaning, if any; `isExit` when the cleaner walked out.
void Stop(ICleanable& place, Engine::Ref<ICleaner>& cleaner, const Callback<ICleanable*, bool>& onCompleted,
          bool isExit);
// The cleaner leaving the volume ends its cleaning as an exit.
void StopIfCleanerLeft(ICleanable& place, Engine::Collider& other, Engine::Ref<ICleaner>& cleaner,
                       const Callback<ICleanable*, bool>& onCompleted);

} // namespace Ostrel::CleaningJob
