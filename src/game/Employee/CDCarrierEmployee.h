#pragma once
// CDCarrierEmployee: serves the console and VR sets of its WorkerID. It queues each set with an open order,
// fetches a disc of the ordered game at the disc spawner point nearest that set, carries it to the set (which
// takes it when the disc carrier walks in), and throws discs it cannot use into the nearest trash bin.
#include "Employee/EmployeeBase.h"
#include "Employee/IQueueWorker.h"
#include "WorkPlaces/CollectableObject.h"
#include "WorkPlaces/ICdDeliverer.h"
#include "WorkPlaces/IObjectCollector.h"
#include "WorkPlaces/IUseGame.h"

#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class CdSpawnerPoint;

class CDCarrierEmployee : public EmployeeBase,
                          public ICdDeliverer,
                          public IQueueWorker<IUseGame>,
                          public IObjectCollector {
public:
    int workerId = 0;                                      // editor-set ("WorkerID")
    Engine::Ref<Engine::Transform> collectedObjectsParent; // editor-set: where carried discs hang

    static constexpr float kStandingSpeed = 0.1f; // "MoveSpeed" at or below this is standing

    int CarryCapacity() const;
    bool IsDelivering() const { return isDelivering; }

    // ICdDeliverer: only for its current target, with a disc of that game in hand.
    bool IsAvailableToDeliverCd(int game, IUseGame* station) override;
    void HandleCdDelivered(IUseGame* station) override;
    // IWorker
    int WorkerID() const override { return workerId; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }
    // IQueueWorker
    const std::deque<Engine::Ref<IUseGame>>& Targets() const override { return targets.Items(); }
    IUseGame* CurrentTarget() const override { return currentTarget.Get(); }
    void AddTargetToQueue(IUseGame* station) override;
    void RemoveTargetFromQueue(IUseGame* station) override;
    void DequeueTargetFromQueue(IUseGame* station);
    // IObjectCollector
    const std::vector<Engine::Ref<CollectableObject>>& CollectedObjects() const override { return collected; }
    bool IsAvailableToCollectObject(int collectLimit) override;
    bool IsAvailableToDropObject() override;
    void PickUpCollectableObject(CollectableObject* disc) override;
    void DropCollectableObject() override;

    void SetCurrentTarget();
    void UpdateWorkTargets();
    void HandleFocusTargetEnded(Engine::Transform* target) override;
    Engine::Vector3 WaitPosition() const { return waitPosition; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartUp();
    void SubscribeToStations();
    void DetachFromStations();
    void HandleCdDeliverNeed(IUseGame* station, int game);
    void HandleCdDeliveredByPlayer(IUseGame* station);
    void WalkTo(Engine::Vector3 position);
    void WalkToTrash();
    void WaitForMissingPoint(bool& logged, const char* message);
    CollectableObject* HeldDiscOf(int game) const;
    void ThrowAway(CollectableObject* disc);
    float MoveSpeed() const;

    WorkQueue<IUseGame> targets;
    Engine::Ref<IUseGame> currentTarget;
    bool hasTarget_ = false;
    std::vector<Engine::Ref<CollectableObject>> collected;
    std::vector<Engine::Ref<IUseGame>> workTargets;
    Engine::Vector3 waitPosition;
    Engine::Ref<CdSpawnerPoint> cdSpawnerPoint;
    bool isDelivering = false;
    bool started_ = false;
    bool carrying_ = false;
    bool noSpawnerLogged_ = false;
    bool noTrashLogged_ = false;
    Callback<IUseGame*, int>::Handler orderedHandler_;
    Callback<IUseGame*>::Handler deliveredHandler_;
    Callback<>::Handler registryHandler_;
};

} // namespace Ostrel
