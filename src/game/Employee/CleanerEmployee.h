#pragma once
// CleanerEmployee: keeps the stations and toilets of its WorkerID clean once its zone is unlocked. It queues
// places that got dirty, walks to the nearest queued place that is still dirty and free, stands there while
// the place cleans itself at the cleaner's speed, then takes the next one or goes back to where it started.
#include "Employee/EmployeeBase.h"
#include "Employee/IQueueWorker.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/IReady.h"
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CleanerEmployee : public EmployeeBase, public ICleaner, public IQueueWorker<ICleanable>, public IReady {
public:
    int workerId = 0;                // editor-set ("WorkerID")
    Engine::Ref<Zone> DependentZone; // editor-set, required: its unlocking starts the cleaner

    // Within this much path of its target the cleaner may start cleaning.
    static constexpr float kCleaningReach = 0.75f;

    // ICleaner
    float CleaningSpeed() const override;
    ICleanable* CleanableTarget() const override { return currentTarget.Get(); }
    bool IsAvailableToClean(ICleanable* place) override;
    void HandleCleaningCompleted(ICleanable* place) override;
    void HandleCleaningStarted(ICleanable* place) override;
    // IWorker
    int WorkerID() const override { return workerId; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    // IQueueWorker
    const std::deque<Engine::Ref<ICleanable>>& Targets() const override { return targets.Items(); }
    ICleanable* CurrentTarget() const override { return currentTarget.Get(); }
    void AddTargetToQueue(ICleanable* place) override;
    void RemoveTargetFromQueue(ICleanable* place) override;
    // IReady
    bool IsReady() const override { return isReady; }

    // Walks to the nearest queued place that still needs cleaning, or back to the wait position.
    void SetCurrentTarget();
    void HandleFocusTargetEnded(Engine::Transform* target) override;
    Engine::Vector3 WaitPosition() const { return waitPosition; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartUp();
    void RefreshWorkTargets();
    void FillTheList();
    void DetachFromPlaces();
    bool NeedsThisCleaner(const ICleanable* place) const;
    void HandleOnCleanlinessDepleted(ICleanable* place);
    void HandleOnCleaningCompleted(ICleanable* place, bool full);

    WorkQueue<ICleanable> targets;
    Engine::Ref<ICleanable> currentTarget;
    bool hasTarget_ = false; // a target was chosen: notices when it is destroyed
    std::vector<Engine::Ref<ICleanable>> workTargets;
    Engine::Vector3 waitPosition;
    bool isReady = false;
    bool registrySubscribed_ = false;
    Callback<ICleanable*>::Handler depletedHandler_;
    Callback<ICleanable*, bool>::Handler completedHandler_;
    Callback<>::Handler registryHandler_;
};

} // namespace Ostrel
