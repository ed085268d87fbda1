/*
 * Adds a game order to the base workstation's use cycle. Seating a customer draws a game and
 * announces it; the pre-occupation wait then holds the cycle until the trigger handler meets a
 * deliverer ready to hand over that game. isGameOrdered_ and orderDelivered link the two sides, so
 * one order takes one delivery.
 */
#include "Workstation/ConsoleSet.h"

#include "Employee/CdDelivererManager.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace Ostrel::Workstation {

void ConsoleSet::Start() {
    if (CdDelivererManager* discCarriers = CdDelivererManager::Instance()) discCarriers->AddTarget(this);
}

void ConsoleSet::SetOrderIcon(int game, bool shown) {
    if (game < 0 || game >= static_cast<int>(orderIcons.size())) return;
    if (Engine::GameObject* icon = orderIcons[static_cast<size_t>(game)].Get()) icon->SetActive(shown);
}

void ConsoleSet::PrepareCustomerForOccupation(Customer* customer) {
    WorkstationBase::PrepareCustomerForOccupation(customer);
    isGameOrdered_ = true;
    // The upper bound is exclusive, so this draws 0, 1 or 2.
    orderedGame_ = Engine::Random::Range(0, kGameCount);
    SetOrderIcon(orderedGame_, true);
    onGameOrdered_.Invoke(this, orderedGame_);
    // The disc tutorial starts here once the tutorial phases exist (PickupGameTutorial does not yet).
}

Engine::Task<void> ConsoleSet::PreOccupationTasks() {
    co_await WorkstationBase::PreOccupationTasks();
    co_await Engine::Async::WaitUntil([this] { return orderDelivered; });
    SetOrderIcon(orderedGame_, false);
}

void ConsoleSet::HandleTriggerEnter(Engine::Collider& other) {
    WorkstationBase::HandleTriggerEnter(other);
    ICdDeliverer* deliverer = other.GetComponent<ICdDeliverer>();
    if (!deliverer || !isGameOrdered_ || orderDelivered) return;
    if (!deliverer->IsAvailableToDeliverCd(orderedGame_, this)) return;
    // Held during the calls below, so they can ask the set who is delivering.
    cdDeliverer_ = deliverer;
    InvokeForPlayer(deliverer, onGameDelivered_, this);
    // Releases the waiting PreOccupationTasks, which polls this flag; PostOccupationTasks clears
    // it for the next customer.
    orderDelivered = true;
    deliverer->HandleCdDelivered(this);
    cdDeliverer_.Reset();
    isGameOrdered_ = false;
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<ConsoleSet>("ConsoleSet")
                                .Inherits<WorkstationBase>()
                                .Field("orderIcons", &ConsoleSet::orderIcons);
}

} // namespace Ostrel::Workstation
