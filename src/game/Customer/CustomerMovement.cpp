/*
 * Steers the navigation agent for one customer and reports what the walk is doing. Each target
 * announced by the owner goes through MoveTo, which sets the destination and, for a leaving
 * customer, arms the exit watch. Update then publishes the speed, turns a customer who waits in
 * line and checks the distance to the exit. Delayed calls go by the names registered in Awake.
 * Between visits, ResetLeaving and ResetAvoidancePriority together undo what leaving has changed.
 */
#include "Customer/CustomerMovement.h"

#include "Customer/Customer.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/CustomerQueue.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Ostrel {

namespace {
constexpr float kLeavingWatchDelay = 0.25f;
constexpr float kAgentBackOnDelay = 1.0f;
constexpr int kLeavingPriorityRaise = 100;
// A waiting customer turns to face the line once it has nearly arrived and nearly stopped.
constexpr float kQueueFacingDistance = 1.0f;
constexpr float kQueueFacingSpeed = 0.1f;
constexpr float kExitPointDistance = 4.0f;
} // namespace

void CustomerMovement::Awake() {
    RegisterInvokable("SetLeavingTrue", [this] { SetLeavingTrue(); });
    RegisterInvokable("EnableAgent", [this] { EnableAgent(); });
}

void CustomerMovement::Init(Customer* owner) {
    customer = owner;
    agent_ = GetComponent<Engine::NavMeshAgent>();
    if (auto* a = agent_.Get()) a->avoidancePriority = Engine::Random::Range(1, 100);
    if (owner)
        targetSetSubscription_ = owner->OnCustomerTargetSet.Subscribe(
            this, [this](ICustomerTarget* target) { HandleCustomerTargetSet(target); });
}

void CustomerMovement::OnDestroy() {
    if (auto* owner = customer.Get(); owner && targetSetSubscription_)
        owner->OnCustomerTargetSet.Unsubscribe(targetSetSubscription_);
    targetSetSubscription_ = 0;
}

void CustomerMovement::HandleCustomerTargetSet(ICustomerTarget* target) {
    // A cleared target does not stop the customer; the agent keeps its last destination.
    if (!target) return;
    MoveTo(target->CustomerTargetPosition(transform()->position()));
}

void CustomerMovement::MoveTo(Engine::Vector3 position) {
    if (!gameObject()->activeInHierarchy()) {
        Engine::Log::Error("Customer is not active!!!", this);
        return;
    }
    if (auto* a = agent_.Get()) {
        // The agent may still be off after StopAgent or SetPositionInstantly. A move within the
        // second after an instant placement switches it on early, and the pending EnableAgent then
        // changes nothing.
        if (!a->enabled()) a->SetEnabled(true);
        a->SetDestination(position);
    }
    // The state is read at this moment, so the owner has to be Leaving before it calls for the
    // move to the exit.
    if (auto* owner = customer.Get(); owner && owner->CustomerState == Customer::CustomerStates::Leaving)
        Invoke("SetLeavingTrue", kLeavingWatchDelay);
}

void CustomerMovement::SetLeavingTrue() {
    if (isLeaving) return; // a second walk out in the same visit keeps the raise at 100
    isLeaving = true;
    // A customer who drew 37 now has 137. ResetLeaving does not take the raise back; without
    // ResetAvoidancePriority the next visit would end at 237.
    if (auto* a = agent_.Get()) a->avoidancePriority += kLeavingPriorityRaise;
}

void CustomerMovement::ResetLeaving() {
    // This drops a pending EnableAgent as well, so an agent switched off by SetPositionInstantly
    // stays off until MoveTo, StartAgent or EnableAgent is called.
    CancelInvoke();
    isLeaving = false;
}

void CustomerMovement::SetPositionInstantly(Engine::Vector3 position) {
    // The agent is off while the transform is set by hand, so the two do not both move the
    // customer.
    StopAgent();
    transform()->SetPosition(position);
    Invoke("EnableAgent", kAgentBackOnDelay);
}

void CustomerMovement::StopAgent() {
    if (auto* a = agent_.Get()) {
        // Cleared so that no speed from before the stop carries over into the next walk.
        a->SetVelocity({});
        a->SetEnabled(false);
    }
}

void CustomerMovement::StartAgent() {
    if (auto* a = agent_.Get()) {
        a->SetVelocity({});
        a->SetEnabled(true);
    }
}

void CustomerMovement::EnableAgent() {
    if (auto* a = agent_.Get()) a->SetEnabled(true);
}

void CustomerMovement::ResetAvoidancePriority() {
    if (auto* a = agent_.Get()) a->avoidancePriority = Engine::Random::Range(0, 100);
}

void CustomerMovement::SetCustomerMovementSpeed(float speed) {
    if (auto* a = agent_.Get()) a->speed = speed;
}

Engine::Vector3 CustomerMovement::GetDestination() const {
    auto* a = agent_.Get();
    return a ? a->destination() : Engine::Vector3{};
}

void CustomerMovement::Update() {
    Engine::NavMeshAgent* a = agent_.Get();
    // Raise walks its subscribers once and returns at once without any.
    OnCustomerMovementUpdate.Raise(a ? a->velocity().Magnitude() : 0.0f);

    Customer* owner = customer.Get();
    if (!owner) return;
    // The speed first: it is at hand, and the distance left walks the path.
    if (owner->CustomerState == Customer::CustomerStates::InQueue && a && a->enabled() &&
        a->velocity().Magnitude() < kQueueFacingSpeed && a->remainingDistance() < kQueueFacingDistance) {
        if (CustomerQueue* queue = owner->TargetCustomerQueue.Get()) FaceTheLine(*owner->transform(), *queue);
    }

    if (isLeaving) {
        CustomerManager* manager = CustomerManager::Instance();
        if (manager && Engine::Vector3::Distance(owner->transform()->position(),
                                                 manager->CustomerExitPoint()) < kExitPointDistance) {
            // Cleared before the event, so that the exit is reported once per walk and a listener
            // that starts a new leave does not have its flag overwritten. A distance of 3.9 counts
            // as arrived, 4.0 does not.
            isLeaving = false;
            OnCustomerReachedExitPoint.Raise();
        }
    }
}

void CustomerMovement::FaceTheLine(Engine::Transform& t, const CustomerQueue& queue) {
    const Engine::Vector3 angles = queue.CustomerFacingRotations;
    // Exact comparison is enough because the angles are copied from the queue, not calculated. The
    // conversion to a quaternion runs only when they differ.
    if (!(angles == facingAngles_)) {
        facingAngles_ = angles;
        facing_ = Engine::Quaternion::Euler(angles);
    }
    facingWrite_.SetRotation(t, facing_);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CustomerMovement>("CustomerMovement");
}

} // namespace Ostrel
