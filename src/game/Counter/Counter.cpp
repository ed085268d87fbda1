/*
 * Runs the checkout from three things that arrive separately: the line's first customer, a target
 * reserved through SetCustomerTarget, and a cashier who comes by trigger or by call. Update checks
 * them each frame and advances the timer, and CompleteCheckout hands the target to the customer
 * and raises the event. Enabling and disabling the counter enters it in the customer manager and
 * takes it out again.
 */
#include "Counter/Counter.h"

#include "Camera/CameraManager.h"
#include "Customer/Customer.h"
#include "Customer/CustomerMovement.h"
#include "CustomerManager/CustomerManager.h"
#include "CustomerQueue/CounterCustomerQueue.h"
#include "Utils/Logger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace Ostrel {

void Counter::Awake() {
    if (!customerQueue)
        Logging::Logger::Log("CustomerQueue is not assigned. Counter won't function correctly.",
                             Logging::LogLevel::Error, this);
    if (!cashierSeatTransform)
        Logging::Logger::Log("Cashier seat transform is not assigned. Counter might behave incorrectly.",
                             Logging::LogLevel::Warning, this);
}

void Counter::OnEnable() {
    if (CustomerManager* manager = CustomerManager::Instance()) manager->RegisterCounter(this);
}

// The reservation is given back while the counter is still registered, and even when there is no
// manager.
void Counter::OnDisable() {
    ReleaseCustomerTarget();
    if (CustomerManager* manager = CustomerManager::Instance()) manager->UnregisterCounter(this);
}

// Without a seat the counter's own position serves, so a cashier can still be placed.
Engine::Vector3 Counter::CashierSeatPosition() const {
    if (Engine::Transform* seat = cashierSeatTransform.Get()) return seatPosition_.Read(*seat);
    return transform()->position();
}

void Counter::AssignCashier(ICashier* cashier) {
    currentCashier_ = cashier;
    if (cashier) cashier->HandleCashierSit(CashierSeatPosition());
}

void Counter::HandleCounterUnlocked() {
    if (CounterCustomerQueue* line = customerQueue.Get()) line->RepositionCustomersInQueue(true);
    if (ICashier* cashier = currentCashier_.Get()) cashier->HandleCashierSit(CashierSeatPosition());
}

// The first cashier keeps the place: a later one is ignored while someone is assigned.
void Counter::HandleCashierEnter(ICashier* cashier) {
    if (!currentCashier_) AssignCashier(cashier);
}

// Only the assigned cashier's leaving clears the place; another one walking off changes nothing.
void Counter::HandleCashierExit(ICashier* cashier) {
    if (cashier && currentCashier_.Get() == cashier) AssignCashier(nullptr);
}

void Counter::ReleaseCustomerTarget() {
    ICustomerTarget* target = customerTarget_.Get();
    // The counter forgets the target in every case, even if the target has been destroyed or its
    // customer is already on the way.
    customerTarget_.Reset();
    if (!target) return;
    // Still reserved for a customer who has not been sent there: nobody will come from this counter.
    Customer* reservedFor = target->AssignedCustomer();
    // A customer whose own CustomerTarget is this target has been sent there and keeps the
    // reservation; otherwise it is cleared.
    if (reservedFor && reservedFor->CustomerTarget.Get() != target) target->SetAssignedCustomer(nullptr);
}

void Counter::ResetCheckoutProgress() {
    checkoutTimer = 0;
    if (Engine::Image* ring = checkoutProgressImage.Get()) ring->SetFillAmount(0);
}

void Counter::Update() {
    CounterCustomerQueue* line = customerQueue.Get();
    Customer* customer = line ? line->GetFirstCustomerInQueue() : nullptr;
    if (!customer) return;
    // While the camera follows a customer the checkout is frozen: the timer neither grows nor resets.
    if (CameraManager* cameras = CameraManager::Instance();
        cameras && cameras->IsCustomerFollowCameraActive())
        return;
    // Stays false when the customer has no movement or no agent, so such a customer is never
    // checked out.
    bool atDestination = false;
    if (CustomerMovement* movement = customer->CustomerMovement(); movement && movement->agent()) {
        const Engine::Vector3 position = customer->transform()->position();
        atDestination =
            Engine::Vector3::Distance(position, movement->agent()->destination()) < kAtDestinationDistance;
    }
    if (!customerTarget_ || !atDestination || !currentCashier_) {
        ResetCheckoutProgress();
        return;
    }
    checkoutTimer += Engine::Time::DeltaTime();
    // The ring shows the elapsed share: 0.75 s of 1.5 s fills it by half. A checkoutTime of zero
    // shows a full ring instead of dividing by zero, and the checkout completes in the same frame.
    if (Engine::Image* ring = checkoutProgressImage.Get())
        ring->SetFillAmount(checkoutTime > 0 ? checkoutTimer / checkoutTime : 1.0f);
    if (checkoutTimer < checkoutTime) return;
    CompleteCheckout(customer);
}

// Needs a live reserved target, which Update has checked just before. Customer and target are
// linked both ways before the event is raised, so its listeners find the pair complete. The
// counter then lets go of the target, and the next checkout needs a new reservation.
void Counter::CompleteCheckout(Customer* customer) {
    ICustomerTarget* target = customerTarget_.Get();
    customer->SetCustomerTarget(target);
    target->SetAssignedCustomer(customer);
    OnCustomerCheckoutCompleted.Raise(customer);
    customerTarget_.Reset();
    ResetCheckoutProgress();
}

void Counter::OnTriggerEnter(Engine::Collider& other) {
    if (ICashier* cashier = other.GetComponent<ICashier>(); cashier && !currentCashier_)
        AssignCashier(cashier);
}

// Repeated for as long as the contact lasts, and for any cashier in the trigger, not just the
// assigned one.
void Counter::OnTriggerStay(Engine::Collider& other) {
    if (ICashier* cashier = other.GetComponent<ICashier>()) cashier->HandleCashierSit(CashierSeatPosition());
}

void Counter::OnTriggerExit(Engine::Collider& other) {
    if (ICashier* cashier = other.GetComponent<ICashier>(); cashier && currentCashier_.Get() == cashier)
        AssignCashier(nullptr);
    // The player's leaving starts the timer over even when another cashier is assigned and stays.
    if (other.CompareTag("Player")) ResetCheckoutProgress();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<Counter>("Counter")
                                .Field("checkoutTime", &Counter::checkoutTime)
                                .Field("checkoutProgressImage", &Counter::checkoutProgressImage)
                                .Field("cashierSeatTransform", &Counter::cashierSeatTransform)
                                .Field("customerQueue", &Counter::customerQueue);
}

} // namespace Ostrel
