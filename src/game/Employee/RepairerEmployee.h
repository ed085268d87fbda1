#pragma once
// RepairerEmployee: keeps the arcade machines of its WorkerID running. It queues machines whose maintenance
// is low, fetches its toolbox at the registry's pick-up point, walks to the machine and stands in it while
// the machine restores its maintenance at the repairer's speed, then takes the next machine, or drops the
// toolbox off and goes back to where it started.
#include "Employee/EmployeeBase.h"
#include "Employee/IQueueWorker.h"
#include "WorkPlaces/IRepairable.h"
#include "WorkPlaces/IRepairer.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class RepairerEmployee : public EmployeeBase, public IRepairer, public IQueueWorker<IRepairable> {
public:
    int workerId = 0;                        // editor-set ("WorkerID")
    Engine::Ref<Engine::GameObject> toolbox; // editor-set: shown while carried
    Engine::Ref<Engine::GameObject> wrench;  // editor-set: shown with the toolbox

    static constexpr float kRepairThreshold = 0.95f; // below it a machine is queued at start and refresh
    static constexpr float kToolBoxReach = 0.25f;    // straight-line reach of the toolbox points
    static constexpr float kArrivalPath = 0.5f;      // path left at which a walk has arrived
    static constexpr float kRepairReach = 1.0f;      // repairs only this near its target's work position

    // IRepairer. Speed: levels 0 and 1 read the first entry, level n entry n - 1, the last from there on.
    float RepairingSpeed() const override;
    // Only at its own target, with the toolbox in hand.
    bool IsAvailableToRepair() const override;
    void HandleRepairCompleted(IRepairable* machine) override;
    void HandleRepairStarted() override;
    // IWorker
    int WorkerID() const override { return workerId; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    // IQueueWorker
    const std::deque<Engine::Ref<IRepairable>>& Targets() const override { return targets.Items(); }
    IRepairable* CurrentTarget() const override { return currentTarget.Get(); }
    void AddTargetToQueue(IRepairable* machine) override;
    void RemoveTargetFromQueue(IRepairable* machine) override;
    void DequeueTargetFromQueue(IRepairable* machine) { RemoveTargetFromQueue(machine); }

    bool IsAvailableToPickUpToolBox() const;
    bool IsAvailableToDropToolBox() const;
    void PickUpToolBox();
    void DropToolBox(Engine::GameObject*& droppedToolbox);
    bool HasToolBox() const { return hasToolBox; }

    void SetCurrentTarget();
    void UpdateWorkTargets();
    void HandleFocusTargetEnded(Engine::Transform* target) override;
    Engine::Vector3 WaitPosition() const { return waitPosition; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Walk { None, ToPickup, ToTarget, ToDrop, ToWait };

    Engine::Task<void> StartUp();
    void FetchAndQueue();
    void DetachFromMachines();
    void HandleRepairNeed(IRepairable* machine);
    void HandleRepaired(IRepairable* machine, bool full);
    void WalkTo(Engine::Vector3 position, Walk walk);
    bool Arrived();
    void ShowTools(bool shown);

    WorkQueue<IRepairable> targets;
    Engine::Ref<IRepairable> currentTarget;
    bool hasTarget_ = false;
    std::vector<Engine::Ref<IRepairable>> workTargets;
    Engine::Vector3 waitPosition;
    bool hasToolBox = false;
    bool started_ = false;
    bool repairing_ = false;
    bool noPickUpLogged_ = false;
    Walk walk_ = Walk::None;
    Callback<IRepairable*>::Handler needHandler_;
    Callback<IRepairable*, bool>::Handler repairedHandler_;
    Callback<>::Handler registryHandler_;
};

} // namespace Ostrel
