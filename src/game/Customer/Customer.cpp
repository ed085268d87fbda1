/*
 * Runs one visit as a chain of states that other objects drive: lines, counters, stations and the
 * pool call in, and each call moves the customer on and tells its movement what to do. The
 * recorded line, target and counter belong to a single visit and are cleared at the next spawn,
 * since the object is reused. Every way out of a visit here goes through Leave, and the customer
 * is announced as gone only once its movement reports the exit point.
 */
#include "Customer/Customer.h"

#include "Counter/Counter.h"
#include "Customer/CustomerAnimationController.h"
#include "Customer/CustomerCustomizer.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "CustomerQueue/CustomerQueue.h"
#include "Utils/Extensions.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace Ostrel {

void Customer::Awake() {
    movement_ = GetComponent<Ostrel::CustomerMovement>();
    animationController_ = GetComponent<Ostrel::CustomerAnimationController>();
    customizer_ = GetComponent<CustomerCustomizer>();
    if (auto* movement = movement_.Get()) movement->Init(this);
    if (auto* animation = animationController_.Get()) animation->customer = this;
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->Sleep();
}

void Customer::Start() {
    if (auto* movement = movement_.Get()) {
        movement->OnCustomerReachedExitPoint.Subscribe(this, [this] { HandleReachedExitPoint(); });
        // OnDestroy can run without Start having run; the flag limits the unsubscribing to a
        // subscription that was made.
        reachedExitSubscribed_ = true;
    }
}

void Customer::OnDestroy() {
    if (reachedExitSubscribed_)
        if (auto* movement = movement_.Get()) movement->OnCustomerReachedExitPoint.UnsubscribeAll(this);
}

void Customer::HandleReachedExitPoint() {
    // The event is shared by all customers, so the argument tells listeners which one has left.
    OnCustomerLeave.Raise(this);
}

void Customer::HandleCustomerSpawned(bool /*isOnStart*/) {
    CustomerState = CustomerStates::MovingToCounter;
    CustomerTarget.Reset();
    TargetCounter.Reset();
    // A line left over from the last visit would make SetCustomerTargetQueue refuse every new one.
    TargetCustomerQueue.Reset();
    // The look is chosen before the animator is read from the customizer further down.
    if (auto* customizer = customizer_.Get()) customizer->CustomizeCustomer();
    if (auto* movement = movement_.Get()) {
        if (auto* agent = movement->agent()) agent->avoidancePriority = Engine::Random::Range(0, 100);
        movement->StartAgent();
    }
    if (auto* animation = animationController_.Get())
        animation->animator = customizer_ ? customizer_->modelAnimator() : nullptr;
    // Opens the detour again for the new visit.
    setBeforeLeaveTarget = false;
}

void Customer::HandleCustomerDespawned() {
    CustomerState = CustomerStates::MovingToCounter;
    if (auto* movement = movement_.Get()) movement->ResetLeaving();
}

// Only records the line; listing the customer is the line's own work. A refusal changes neither
// the state nor the recorded line.
bool Customer::SetCustomerTargetQueue(CustomerQueue* queue) {
    if (CustomerQueue* current = TargetCustomerQueue.Get()) {
        Engine::Log::Info("Customer already in queue: " + current->gameObject()->name, this);
        return false;
    }
    CustomerState = CustomerStates::InQueue;
    TargetCustomerQueue = queue;
    return true;
}

void Customer::SetCustomerTarget(ICustomerTarget* target) {
    CustomerTarget = target;
    // Raised before the state changes, so a handler that reads CustomerState still sees the
    // previous one.
    OnCustomerTargetSet.Raise(target);
    CustomerState = CustomerStates::MovingToTarget;
}

// Without a manager or an available target nothing changes, and the customer keeps its state and
// its old target.
void Customer::SetCustomerTarget() {
    CustomerManager* manager = CustomerManager::Instance();
    if (!manager) return;
    if (ICustomerTarget* target = manager->GetRandomAvailableCustomerTarget(this)) SetCustomerTarget(target);
}

void Customer::RemoveCustomerFromQueue() {
    TargetCustomerQueue.Reset();
}

void Customer::HandleCustomerOccupyTarget() {
    if (auto* movement = movement_.Get()) movement->StopAgent();
    CustomerState = CustomerStates::OccupyingTarget;
}

// The results 0 to 34 are 35 of the 100 from 0 to 99. After a detour the flag is set, so the roll
// is skipped and the customer leaves.
void Customer::HandleCustomerLeaveTarget(Customer* customer) {
    if (customer != this) return;
    OnCustomerLeaveTarget.Raise();
    // The roll is drawn only while the detour of this visit is still open.
    if (!setBeforeLeaveTarget && Engine::Random::Range(0, 100) <= 34)
        SetCustomerTargetBeforeLeaving({CustomerTargetType::VendingMachine, CustomerTargetType::Toilet});
    else
        Leave();
}

void Customer::SetCustomerTargetBeforeLeaving(const std::vector<CustomerTargetType>& types) {
    // The finished target is dropped first, so a customer that finds no detour does not leave with
    // it still recorded.
    CustomerTarget.Reset();
    CustomerManager* manager = CustomerManager::Instance();
    std::vector<ICustomerTarget*> targets;
    if (manager) targets = manager->GetCustomerTargetsByType(types);
    if (targets.empty()) {
        Leave();
        return;
    }
    ICustomerTarget* target = Extensions::GetRandom(targets);
    // Target, state and flag are set before the target is told, because that call can put the
    // customer into a line or send it away; setting the state afterwards would overwrite InQueue
    // or Leaving. OnCustomerTargetSet is not raised here.
    CustomerTarget = target;
    CustomerState = CustomerStates::MovingToTarget;
    setBeforeLeaveTarget = true;
    // A machine puts the customer into its line, or sends it away when the line refuses.
    target->SetAssignedCustomer(this);
}

void Customer::Leave() {
    CustomerState = CustomerStates::Leaving;
    // A leaving customer must not stay listed: the line would wait for it, or hand it on, after it is gone.
    if (CustomerQueue* queue = TargetCustomerQueue.Get()) queue->RemoveCustomerFromQueue(this);
    // Cleared only after the line has been told, since this reference is how the line is found.
    TargetCustomerQueue.Reset();
    CustomerManager* manager = CustomerManager::Instance();
    if (!manager) return;
    if (auto* movement = movement_.Get()) movement->MoveTo(manager->CustomerExitPoint());
}

// The old line must have let the customer go before this call: while it is still recorded,
// SetCustomerTargetQueue refuses the new line. The new counter is recorded only once its line has
// accepted the customer.
void Customer::HandleCounterDestroyed() {
    CustomerManager* manager = CustomerManager::Instance();
    Counter* counter = manager ? manager->GetRandomCounterForCustomer() : nullptr;
    CounterCustomerQueue* line = counter ? counter->GetCounterCustomerQueue() : nullptr;
    // No counter with room: the visit is over.
    if (!line || !line->AddCustomerToQueue(this, false)) {
        Leave();
        return;
    }
    TargetCounter = counter;
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<Customer>("Customer").Field("attachments", &Customer::attachments);
}

} // namespace Ostrel
