#pragma once
// CarrierEmployee: keeps the vending machines of its WorkerID stocked once its zone is unlocked. It queues
// machines that ran out, fetches a box at the registry's stock pick-up point, carries it to the machine at
// the head of its queue (which refills itself when the carrier arrives), throws surplus boxes away at the
// trash point and waits where it started when there is nothing to do.
#include "Employee/EmployeeBase.h"
#include "Employee/IQueueWorker.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/ICarrier.h"
#include "WorkPlaces/IObjectCollector.h"
#include "WorkPlaces/IReady.h"
#include "WorkPlaces/IUseStock.h"
#include "Zone/Zone.h"

#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CarrierEmployee : public EmployeeBase,
                        public ICarrier,
                        public IObjectCollector,
                        public IQueueWorker<IUseStock>,
                        public IReady {
public:
    enum class CarrierState { Waiting = 0, GoingToPickup = 1, GoingToDrop = 2, GoingToTrash = 3 };

    int workerId = 0;                                      // editor-set ("WorkerID")
    Engine::Ref<Engine::Transform> collectedObjectsParent; // editor-set: where carried boxes hang
    Engine::Ref<Zone> DependentZone; // editor-set, required: its unlocking starts the carrier

    static constexpr float kStartDelay = 0.25f;   // after the zone is unlocked
    static constexpr float kStandingSpeed = 0.1f; // "MoveSpeed" at or below this is standing
    static constexpr float kBoxFollowRate = 15;   // share of the way to its slot per second
    static constexpr float kDeliveryReach = 1.5f; // a machine is restocked only this near its work position

    // Most boxes it may hold at its level.
    int CarryCapacity() const;
    bool HoldsStock() const;
    CarrierState State() const { return carrierState; }

    // ICarrier: only with a box in hand, and only at the machine it is carrying it to.
    bool IsAvailableToDeliverStock() const override;
    void HandleRestockingCompleted(IUseStock* machine) override;
    // IWorker
    int WorkerID() const override { return workerId; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    // IObjectCollector
    const std::vector<Engine::Ref<CollectableObject>>& CollectedObjects() const override { return collected; }
    bool IsAvailableToCollectObject(int collectLimit) override;
    bool IsAvailableToDropObject() override;
    void PickUpCollectableObject(CollectableObject* box) override;
    void DropCollectableObject() override;
    // IQueueWorker
    const std::deque<Engine::Ref<IUseStock>>& Targets() const override { return targets.Items(); }
    IUseStock* CurrentTarget() const override { return currentTarget.Get(); }
    void AddTargetToQueue(IUseStock* machine) override;
    void RemoveTargetFromQueue(IUseStock* machine) override;
    // IReady
    bool IsReady() const override { return isReady; }

    void SetCurrentTarget();
    void HandleFocusTargetEnded(Engine::Transform* target) override;
    Engine::Vector3 WaitPosition() const { return waitPosition; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartUp();
    void RefreshWorkTargets();
    void FillTheList();
    void DetachFromMachines();
    void HandleTargetOutOfStock(IUseStock* machine);
    void HandleStockDelivered(IUseStock* machine, bool full);
    void WalkTo(Engine::Vector3 position);
    float MoveSpeed() const;

    std::vector<Engine::Ref<CollectableObject>> collected;
    WorkQueue<IUseStock> targets;
    Engine::Ref<IUseStock> currentTarget;
    bool isReady = false;
    Engine::Vector3 waitPosition;
    std::vector<Engine::Ref<IUseStock>> workTargets;
    CarrierState carrierState = CarrierState::Waiting;
    bool registrySubscribed_ = false;
    Callback<IUseStock*>::Handler outOfStockHandler_;
    Callback<IUseStock*, bool>::Handler deliveredHandler_;
    Callback<>::Handler registryHandler_;
};

} // namespace Ostrel
