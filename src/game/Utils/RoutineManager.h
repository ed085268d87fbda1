#pragma once
// RoutineManager: a throttle for frame-stepped routines. Callers queue routines; each frame the manager
// starts at most `maxConcurrentRoutines` of those queued in earlier frames, in queue order, as its own
// routines. A routine already queued is not queued twice.
#include "Managers/ManagerBase.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Routine.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>

namespace Ostrel {

class RoutineManager : public ManagerBase {
public:
    int maxConcurrentRoutines = 15; // routines started per frame at most

    static RoutineManager* Instance() { return instance_.Get(); }

    // The first manager becomes Instance; a later one removes itself.
    void Awake() override;
    void Initialize() override {}

    // Queues the routine unless that same routine is already queued. Once started, the routine's body has
    // moved into the manager's routine, so the handle reads empty; an empty routine is refused with a
    // warning.
    void StartRoutineInPool(std::shared_ptr<Engine::Routine> routine);
    void StartRoutineInPool(Engine::Routine routine);

    std::size_t QueuedCount() const { return routineQueue.size(); }

    void Update() override;

private:
    struct QueuedRoutine {
        std::shared_ptr<Engine::Routine> routine;
        std::int64_t frame; // the frame it was queued in
    };
    std::deque<QueuedRoutine> routineQueue;
    std::unordered_set<const Engine::Routine*> queued_;
    static inline SceneInstance<RoutineManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
