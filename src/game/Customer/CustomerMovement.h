#pragma once
// CustomerMovement: walks a customer over the navigation mesh. It sends the customer to each new target,
// turns a customer waiting in line to face the way the line looks, and tells the customer when a leaving walk
// has reached the exit.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/PoseWriteCache.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Ostrel {

class Customer;
class CustomerQueue;
class ICustomerTarget;

class CustomerMovement : public Engine::Component {
public:
    // Raised each frame, while it has listeners, with the agent's speed (the length of its velocity).
    Engine::Event<float> OnCustomerMovementUpdate;
    Engine::Event<> OnCustomerReachedExitPoint;

    // Called once by the customer when it is created: finds the agent and follows the customer's targets.
    void Init(Customer* owner);

    // Walks to `position`; an inactive customer logs "Customer is not active!!!" and does not move. A leaving
    // customer is watched for the exit point from 0.25 s on.
    void MoveTo(Engine::Vector3 position);
    // Watches for the exit point; a leaving customer takes way over every other (priority 100 to 199).
    void SetLeavingTrue();
    // Back in the pool: no watch for the exit and no delayed call of the last visit may reach the next one.
    void ResetLeaving();
    // Stands the customer at `position` at once; the agent comes back on 1 s later.
    void SetPositionInstantly(Engine::Vector3 position);
    void StopAgent();
    void StartAgent();
    void EnableAgent();
    void ResetAvoidancePriority();
    void SetCustomerMovementSpeed(float speed);
    Engine::Vector3 GetDestination() const;

    Engine::NavMeshAgent* agent() const { return agent_.Get(); }
    bool IsLeaving() const { return isLeaving; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleCustomerTargetSet(ICustomerTarget* target);
    // Turns the customer the way the line looks (the turn is worked out again only when the line's changes).
    void FaceTheLine(Engine::Transform& t, const CustomerQueue& queue);

    Engine::Ref<Engine::NavMeshAgent> agent_;
    Engine::Ref<Customer> customer;
    bool isLeaving = false;
    Engine::Vector3 facingAngles_;
    Engine::Quaternion facing_ = Engine::Quaternion::Euler(Engine::Vector3{});
    Engine::PoseWriteCache facingWrite_; // the facing is written every frame while the customer waits
    Engine::SubscriptionId targetSetSubscription_ = 0;
};

} // namespace Ostrel
