/*
 * Runs a toilet's visits and its cleaning from trigger events. Each event is offered to the
 * cleaning job first and then checked for the assigned customer, whose visit runs as an
 * asynchronous task: door, seat, wait, leaving, dirt. Update adds the cleaner's work frame by
 * frame. Cleaning, visits and the start-up all change the cleanliness through UpdateCleanliness,
 * which clamps it, informs the listeners and stores it.
 */
#include "Machines/Toilet.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "Customer/CustomerMovement.h"
#include "Employee/CleanerManager.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"
#include "WorkPlaces/CleaningJob.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"

#include <algorithm>

namespace Ostrel {

using Logging::Logger;
using Logging::LogLevel;
using SaveUtility::SimpleSave;

bool Toilet::IsTargetAvailable() const {
    return cleanliness > 0 && !IsLineFull();
}

// Stricter than IsTargetAvailable, which only asks for room in the line. Both customer checks are
// needed, because a finished visit clears assignedCustomer half a second before it clears the
// occupied flag.
bool Toilet::IsAvailableToUse() const {
    return cleanliness > 0 && !assignedCustomer && !IsOccupiedByCustomer;
}

void Toilet::Start() {
    StartCoroutine(StartUp());
}

Engine::Routine Toilet::StartUp() {
    co_yield nullptr;
    saveKey_ = SaveKey();
    if (SimpleSave* store = SimpleSave::Instance()) cleanliness = store->GetData<float>(saveKey_, 1.0f);
    isStarted_ = true;
    // Passing the stored value through the update clamps it and informs the listeners, so a toilet
    // saved below 0.05 reports its depletion again after loading.
    UpdateCleanliness(cleanliness);
    if (!machineConfiguration)
        Logger::Log("Machine configuration is not set!", LogLevel::Warning, gameObject());
    if (CleanerManager* cleaners = CleanerManager::Instance())
        cleaners->AddTarget(this);
    else
        Logger::Log("CleanerManager is not found, workstation is not added to target of cleaners!",
                    LogLevel::Error, this);
}

void Toilet::UpdateCleanliness(float v) {
    // The field is set before any callback runs, so listeners that ask for Cleanliness() get the
    // new value. The depletion is raised on every update below the threshold, not just on the
    // first: a rise from 0 to 0.02 raises it again.
    cleanliness = std::clamp(v, 0.0f, 1.0f);
    if (cleanliness >= 1.0f)
        StopCleaning(false);
    else if (cleanliness < kDepletedThreshold)
        onCleanlinessDepleted_.Invoke(this);
    onCleanlinessChanged_.Invoke(cleanliness);
    // Before its start-up the key is not known yet; the start-up writes the value it read.
    if (!isStarted_) return;
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<float>(saveKey_, cleanliness);
}

void Toilet::OnTriggerEnter(Engine::Collider& other) {
    HandleTrigger(other);
}

void Toilet::OnTriggerStay(Engine::Collider& other) {
    HandleTrigger(other);
}

void Toilet::HandleTrigger(Engine::Collider& other) {
    // Cleaning comes before the early return below, since a toilet at 0 would otherwise never get
    // a cleaner.
    CleaningJob::TryStart(*this, other, cleaner_, onCleaningStarted_);
    if (IsOccupiedByCustomer || cleanliness <= 0) return;
    Customer* customer = other.GetComponent<Customer>();
    if (!customer || customer->CustomerState != Customer::CustomerStates::MovingToTarget) return;
    // Only the assigned customer is let in, so others walking through the volume are ignored. Stay
    // events repeat the test, which also catches a customer who is assigned while already inside.
    if (customer != assignedCustomer.Get()) return;
    OccupyToiletByCustomer(customer).Forget();
}

void Toilet::Update() {
    // The speed is a share of full cleanliness per second: at 0.5, an empty toilet is full after 2
    // s.
    if (ICleaner* worker = cleaner_.Get())
        UpdateCleanliness(cleanliness + worker->CleaningSpeed() * Engine::Time::DeltaTime());
}

void Toilet::StopCleaning(bool isExit) {
    CleaningJob::Stop(*this, cleaner_, onCleaningCompleted_, isExit);
}

void Toilet::OnTriggerExit(Engine::Collider& other) {
    CleaningJob::StopIfCleanerLeft(*this, other, cleaner_, onCleaningCompleted_);
}

// The angle is an absolute local rotation about y: 180 opens the door and 90 shuts it. Without a
// door the task finishes at once and the visit goes on with no door time.
Engine::Task<void> Toilet::SwingDoor(float angle) {
    Engine::Transform* door = toiletDoorTransform.Get();
    if (!door) co_return;
    co_await Engine::Tweens::Await(Engine::Tweens::LocalRotate(door, {0, angle, 0}, kDoorSeconds));
}

Engine::Task<void> Toilet::OccupyToiletByCustomer(Customer* customer) {
    // The customer can be destroyed during any of the waits below, so the code keeps a reference
    // and asks it again after them instead of using the raw pointer.
    Engine::Ref<Customer> guest(customer);
    // Set before the first wait, so that later trigger events do not start a second visit.
    IsOccupiedByCustomer = true;
    co_await SwingDoor(180);
    if (Customer* c = guest.Get()) {
        OnCustomerOccupyMachine.Raise(c);
        c->CustomerState = Customer::CustomerStates::OccupyingTarget;
        if (CustomerMovement* movement = c->CustomerMovement()) movement->StopAgent();
        if (Engine::Transform* seat = customerSeatTransform.Get()) {
            Engine::Tweens::Move(c->transform(), seat->position(), kSeatSeconds);
            Engine::Tweens::Rotate(c->transform(), seat->eulerAngles(), kSeatSeconds,
                                   Engine::RotateMode::Shortest);
        }
        if (CustomerAnimationController* animation = c->CustomerAnimationController())
            animation->SetBool("BarStool", true);
    }
    co_await SwingDoor(90);
    co_await Engine::Async::Delay(CustomerUsageDuration());
    co_await SwingDoor(180);

    Customer* c = guest.Get();
    if (c) {
        if (CustomerAnimationController* animation = c->CustomerAnimationController())
            animation->SetBool("BarStool", false);
        c->Leave();
    }
    // The dirt is added even when the customer is gone by now. From 1 the visits leave 0.75, 0.5,
    // 0.25 and 0, so the fourth one closes the toilet to customers.
    UpdateCleanliness(cleanliness - kDirtPerVisit);
    if (c) OnCustomerLeaveMachine.Raise(this, c);
    assignedCustomer.Reset();
    co_await Engine::Async::Delay(kFreeAfterLeaveSeconds);
    // The toilet counts as free before the door has shut; the last swing is not part of the
    // occupied time.
    IsOccupiedByCustomer = false;
    co_await SwingDoor(90);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Toilet>("Toilet")
                                .Inherits<MachineBase>()
                                .Field("toiletDoorTransform", &Toilet::toiletDoorTransform)
                                .Field("customerSeatTransform", &Toilet::customerSeatTransform)
                                .Field("WorkPosition", &Toilet::workPosition)
                                .Field("ID", &Toilet::workID);
}

} // namespace Ostrel
