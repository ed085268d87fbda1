/*
 * Spreads the starting of routines over frames. StartRoutineInPool appends to a queue, and Update
 * hands routines from its front to StartCoroutine. maxConcurrentRoutines limits the starts in one
 * Update, not the routines still running.
 */
#include "Utils/RoutineManager.h"

#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Ostrel {

void RoutineManager::Awake() {
    if (!instance_.Claim(this)) return;
}

void RoutineManager::StartRoutineInPool(std::shared_ptr<Engine::Routine> routine) {
    if (!routine || routine->Done()) {
        Logging::Logger::Log("Cannot queue a routine that is empty, finished or already started.",
                             Logging::LogLevel::Warning);
        return;
    }
    // A failed insert means this same object is already waiting, so the repeated request is
    // dropped without a log line.
    if (!queued_.insert(routine.get()).second) return;
    routineQueue.push_back({std::move(routine), Engine::Time::FrameCount()});
}

void RoutineManager::StartRoutineInPool(Engine::Routine routine) {
    StartRoutineInPool(std::make_shared<Engine::Routine>(std::move(routine)));
}

void RoutineManager::Update() {
    if (routineQueue.empty() || maxConcurrentRoutines <= 0) return;
    const std::int64_t frame = Engine::Time::FrameCount();
    // With a limit of 2 and five routines waiting from earlier frames, three updates start 2, 2
    // and 1.
    for (int started = 0; started < maxConcurrentRoutines && !routineQueue.empty(); ++started) {
        if (routineQueue.front().frame >= frame) break; // queued this frame: starts in a later one
        std::shared_ptr<Engine::Routine> routine = std::move(routineQueue.front().routine);
        routineQueue.pop_front();
        // Must go together with the pop: a leftover address would block a later routine allocated
        // at the same place.
        queued_.erase(routine.get());
        StartCoroutine(std::move(*routine));
    }
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<RoutineManager>("RoutineManager").Inherits<ManagerBase>();
}

} // namespace Ostrel
