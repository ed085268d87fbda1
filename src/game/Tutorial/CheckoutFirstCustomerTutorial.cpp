/*
 * Takes the phase from its delayed start to the first checkout, then follows that customer to the
 * station. Start launches a routine that registers the phase and later asks the manager to start
 * it; StartTutorial subscribes to the counter, and the checkout handler drops that subscription,
 * sets up the hand-over and finishes the phase. The hand-over lives in a shared state object owned
 * by the customer's handler and the watch task, so it does not need the phase.
 */
#include "Tutorial/CheckoutFirstCustomerTutorial.h"

#include "Camera/CameraManager.h"
#include "Counter/Counter.h"
#include "Counter/CounterManager.h"
#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"
#include "Player/Player.h"
#include "Tutorial/TutorialManager.h"
#include "Workstation/WorkstationBase.h"

#include "engine/async/Async.h"
#include "engine/async/Routine.h"
#include "engine/content/TypeRegistry.h"

#include <memory>

namespace Ostrel::Tutorial {

namespace {

// The phase is held as a Ref and looked up again after each wait, since it may be gone by the time
// the routine resumes.
Engine::Routine RegisterThenStart(Engine::Ref<CheckoutFirstCustomerTutorial> phase) {
    for (int i = 0; i < CheckoutFirstCustomerTutorial::kRegisterAfterFrames; ++i)
        co_yield nullptr;
    TutorialManager* manager = TutorialManager::Instance();
    if (!manager || !phase.Get()) co_return;
    phase.Get()->ClearStaleActiveFlag();
    manager->RegisterTutorial(phase.Get());
    co_yield Engine::WaitForSeconds{CheckoutFirstCustomerTutorial::kStartDelaySeconds};
    // The manager is fetched afresh after the three seconds, and a phase completed in the meantime
    // is not started.
    manager = TutorialManager::Instance();
    if (!manager || !phase.Get() || phase.Get()->IsCompleted()) co_return;
    manager->StartTutorial<CheckoutFirstCustomerTutorial>();
}

void SetSpeed(Customer* customer, float speed) {
    if (CustomerMovement* movement = customer ? customer->CustomerMovement() : nullptr)
        movement->SetCustomerMovementSpeed(speed);
}

// The followed customer's hand-over, kept alive by its handlers and its watch task once the phase is gone.
struct FollowedCustomer {
    Engine::Ref<Customer> customer;
    Engine::Ref<Workstation::WorkstationBase> station;
    // The station's duration before it was shortened, for RestoreStation to write back.
    int savedUsageDuration = 0;
    // Set once by EndFollowing; it blocks a second run and releases the watch task.
    bool leftStation = false;
    Engine::SubscriptionId leaveTargetSubscription = 0;
    Callback<Customer*>::Handler leaveStationHandler;
};

// Can be reached from the station's handler, the customer's handler and the watch task. The first
// to arrive does the work and later calls return at once, so the camera and joystick are given
// back a single time.
void EndFollowing(FollowedCustomer& state) {
    if (state.leftStation) return;
    state.leftStation = true;
    if (Workstation::WorkstationBase* station = state.station.Get())
        station->OnCustomerLeavesWorkstation =
            station->OnCustomerLeavesWorkstation - state.leaveStationHandler;
    if (CameraManager* cameras = CameraManager::Instance()) cameras->FinishFollowCustomer();
    if (Player* player = Player::Instance()) player->ToggleJoystick(true);
}

// Separate from EndFollowing because the station's handler ends the following without touching the
// duration; the customer's handler restores it.
void RestoreStation(FollowedCustomer& state) {
    if (Workstation::WorkstationBase* station = state.station.Get())
        station->SetCustomerUsageDuration(state.savedUsageDuration);
}

// A customer or station that goes before the customer has left the station still gives the player the
// joystick and the camera back.
Engine::Task<void> WatchFollowedCustomer(std::shared_ptr<FollowedCustomer> state) {
    co_await Engine::Async::WaitUntil(
        [state] { return state->leftStation || !state->customer.Get() || !state->station.Get(); });
    if (!state->leftStation) {
        EndFollowing(*state);
        RestoreStation(*state);
    }
}

} // namespace

void CheckoutFirstCustomerTutorial::Start() {
    StartCoroutine(RegisterThenStart(this));
}

void CheckoutFirstCustomerTutorial::StartTutorial() {
    TutorialBase::StartTutorial();
    WatchCounter();
}

// The counter manager replaces its counter when a cashier zone opens; the phase moves to the new one.
void CheckoutFirstCustomerTutorial::Update() {
    // This also retries each frame when no counter was found at the start.
    if (IsRunning() && !watchedCounter_.Get()) WatchCounter();
}

void CheckoutFirstCustomerTutorial::WatchCounter() {
    // Drops the previous subscription first, so the phase listens to one counter at most.
    RestoreWorld();
    // A counter that is already set wins; the manager's spawned one is looked up only when the
    // reference is empty.
    if (!counter.Get())
        if (const CounterManager* manager = counterManager.Get())
            if (Engine::GameObject* spawned = manager->spawnedCounter.Get())
                counter = spawned->GetComponentInChildren<Counter>();
    Counter* c = counter.Get();
    if (!c) return;
    watchedCounter_ = c;
    checkoutSubscription_ = c->OnCustomerCheckoutCompleted.Subscribe(
        this, [this](Customer* customer) { HandleCustomerCheckoutCompleted(customer); });
}

void CheckoutFirstCustomerTutorial::RestoreWorld() {
    if (Counter* c = watchedCounter_.Get()) c->OnCustomerCheckoutCompleted.Unsubscribe(checkoutSubscription_);
    // Clearing the reference makes a repeated call harmless: WatchCounter and the checkout handler
    // both come through here.
    watchedCounter_.Reset();
    checkoutSubscription_ = 0;
}

void CheckoutFirstCustomerTutorial::HandleCustomerCheckoutCompleted(Customer* customer) {
    // Unsubscribes before anything else, so a later checkout cannot begin a second hand-over.
    RestoreWorld();
    // A first customer bound for anything but a station completes the phase without the hand-over.
    auto* station =
        customer ? dynamic_cast<Workstation::WorkstationBase*>(customer->CustomerTarget.Get()) : nullptr;
    if (station) {
        auto state = std::make_shared<FollowedCustomer>();
        state->customer = customer;
        state->station = station;
        // The station's handler is stored inside the state, so a shared pointer captured there
        // would make the state own itself and never be freed.
        std::weak_ptr<FollowedCustomer> weak = state;
        state->leaveTargetSubscription = customer->OnCustomerLeaveTarget.Subscribe(customer, [state] {
            if (Customer* c = state->customer.Get())
                c->OnCustomerLeaveTarget.Unsubscribe(state->leaveTargetSubscription);
            EndFollowing(*state);
            RestoreStation(*state);
            SetSpeed(state->customer.Get(), kNormalSpeed);
        });
        if (Player* player = Player::Instance()) player->ToggleJoystick(false);
        if (CameraManager* cameras = CameraManager::Instance()) cameras->StartFollowCustomer(customer);
        SetSpeed(customer, kHurriedSpeed);
        // Must be read before the next line overwrites it: a station at 10 is set to 2 and later
        // gets its 10 back.
        state->savedUsageDuration = station->CustomerUsageDuration();
        station->SetCustomerUsageDuration(kShortUsageSeconds);
        // Kept in the state because EndFollowing needs this same handler to subtract it from the
        // station's callback.
        state->leaveStationHandler = Callback<Customer*>::Handler(station, [weak](Customer*) {
            if (auto s = weak.lock()) EndFollowing(*s);
        });
        station->OnCustomerLeavesWorkstation =
            station->OnCustomerLeavesWorkstation + state->leaveStationHandler;
        WatchFollowedCustomer(state).Forget();
    }
    Finish();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<CheckoutFirstCustomerTutorial>("CheckoutFirstCustomerTutorial")
        .Inherits<TutorialBase>()
        .Field("RevenueForTutorial", &CheckoutFirstCustomerTutorial::RevenueForTutorial)
        .Field("counter", &CheckoutFirstCustomerTutorial::counter)
        .Field("counterManager", &CheckoutFirstCustomerTutorial::counterManager);
}

} // namespace Ostrel::Tutorial
