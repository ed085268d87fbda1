#pragma once
// Customer: one pooled café visitor. The customer manager takes it from the customer pool and puts it into a
// counter line; the counter hands it its reserved target at checkout; stations and machines seat and release
// it; after a workstation visit it may make one detour to a vending machine or a toilet; then it walks back
// to the manager's position, where the pool takes it back.
#include "Character/CharacterAttachments.h"
#include "WorkPlaces/CustomerTargetType.h"
#include "WorkPlaces/ICustomerTarget.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {

class Counter;
class CustomerQueue;
class CustomerMovement;
class CustomerAnimationController;
class CustomerCustomizer;

class Customer : public Engine::Component {
public:
    enum class CustomerStates : int {
        MovingToTarget = 0,
        OccupyingTarget = 1,
        MovingToCounter = 2,
        Leaving = 3,
        InQueue = 4,
    };

    // Editor-set; the customer's own code does not use it.
    Engine::Ref<CharacterAttachments> attachments;

    // Raised when a leaving customer reaches the exit point; the customer pool listens.
    static inline Engine::Event<Customer*> OnCustomerLeave;
    // Raised when the customer is given a target to walk to; its own movement listens.
    Engine::Event<ICustomerTarget*> OnCustomerTargetSet;
    // Raised when a workstation releases the customer.
    Engine::Event<> OnCustomerLeaveTarget;

    // Stations read it: they seat only a customer in MovingToTarget that they reserved.
    CustomerStates CustomerState = CustomerStates::MovingToCounter;
    // The station or machine the customer is sent to.
    Engine::Ref<ICustomerTarget> CustomerTarget;
    // The counter whose line the customer joined.
    Engine::Ref<Counter> TargetCounter;
    // The line the customer stands in; a line clears it when it lets the customer go.
    Engine::Ref<CustomerQueue> TargetCustomerQueue;

    Ostrel::CustomerMovement* CustomerMovement() const { return movement_.Get(); }
    Ostrel::CustomerAnimationController* CustomerAnimationController() const {
        return animationController_.Get();
    }
    CustomerCustomizer* customerCustomizer() const { return customizer_.Get(); }
    bool SetBeforeLeaveTarget() const { return setBeforeLeaveTarget; }

    // Called by the customer pool when it hands the customer out: a fresh visit with a new look.
    void HandleCustomerSpawned(bool isOnStart);
    // Called by the customer pool when it takes the customer back.
    void HandleCustomerDespawned();

    // Called by a line when it accepts the customer. A customer stands in one line at a time: while it
    // records another line it logs "Customer already in queue: <line>", keeps that line and returns false.
    bool SetCustomerTargetQueue(CustomerQueue* queue);
    // Gives the customer a target (checkout, machine line hand-over); it walks there.
    void SetCustomerTarget(ICustomerTarget* target);
    // Asks the customer manager for a target of its own (a target already reserved for it comes first).
    void SetCustomerTarget();
    void HandleCustomerCheckoutCompleted(ICustomerTarget* target) { SetCustomerTarget(target); }
    // Forgets the recorded line (the line itself is not told).
    void RemoveCustomerFromQueue();

    // Called by workstations and arcade machines when the customer arrives: it stops walking.
    void HandleCustomerOccupyTarget();
    // Called by a workstation when the use ends. Ignored unless `customer` is this one. Once per visit there
    // is a 35 % chance of a detour to a vending machine or a toilet; otherwise the customer leaves.
    void HandleCustomerLeaveTarget(Customer* customer);
    // Picks an available target of the listed kinds for the detour and reserves it; none: the customer
    // leaves.
    void SetCustomerTargetBeforeLeaving(const std::vector<CustomerTargetType>& types);
    // Walks back to the customer manager's position. A leaving customer stands in no line.
    void Leave();
    // Called for each customer of a counter line that was switched off: it joins the line of a random counter
    // with room, or leaves when no counter has room.
    void HandleCounterDestroyed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleReachedExitPoint();

    Engine::Ref<Ostrel::CustomerMovement> movement_;
    Engine::Ref<Ostrel::CustomerAnimationController> animationController_;
    Engine::Ref<CustomerCustomizer> customizer_;
    bool setBeforeLeaveTarget = false; // the detour of this visit has been chosen
    bool reachedExitSubscribed_ = false;
};

using CustomerStates = Customer::CustomerStates;

} // namespace Ostrel
