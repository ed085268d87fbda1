/*
 * Sells from a counted stock to assigned customers and refills it from carriers, both driven by
 * trigger events. A customer's use runs as a routine that marks the machine occupied, waits, sends
 * the customer off and takes one item. A refill happens within a single call. Sales, refills and
 * the start-up all go through UpdateStocksNumber, which keeps the count, the visible items, the
 * icons and the store in step.
 */
#include "Machines/VendingMachine.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "Customer/CustomerMovement.h"
#include "Employee/CarrierManager.h"
#include "Machines/MachineIcons.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/CustomTimedWait.h"
#include "Utils/RoutineManager.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Ostrel {

using SaveUtility::SimpleSave;

bool VendingMachine::IsTargetAvailable() const {
    return stocksAmount > 0 && !IsLineFull();
}

// Beyond stock, this needs the machine to be empty and unassigned, while IsTargetAvailable accepts
// customers as long as the line has room.
bool VendingMachine::IsAvailableToUse() const {
    return stocksAmount > 0 && !IsOccupiedByCustomer && !assignedCustomer;
}

void VendingMachine::Start() {
    // The key has to be set first, because the update two lines down already writes to the store
    // under it.
    saveKey_ = SaveKey();
    if (SimpleSave* store = SimpleSave::Instance()) stocksAmount = store->GetData<int>(saveKey_, 0);
    // The stored number is clamped to the present maximum, so 12 saved items become 10 when
    // maxStocksNumber is 10. A stock of 0 reports itself at this point too.
    UpdateStocksNumber(stocksAmount);
    if (CarrierManager* carriers = CarrierManager::Instance()) carriers->AddTarget(this);
}

void VendingMachine::OnDestroy() {
    // Undoes the AddTarget of Start; the manager may already be gone when the machine is
    // destroyed.
    if (CarrierManager* carriers = CarrierManager::Instance()) carriers->RemoveTarget(this);
}

void VendingMachine::UpdateStocksNumber(int v) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    stocksAmount = std::clamp(v, 0, std::max(0, maxStocksNumber));
    UpdateVisibleItems(stocksAmount);
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<int>(saveKey_, stocksAmount);
    // The fill is the share in stock, 3 of 10 giving 0.3; a maximum of 0 shows an empty icon
    // instead of dividing by zero.
    MachineIcons::TweenFill(StocksIcon.Get(),
                            maxStocksNumber > 0 ? static_cast<float>(stocksAmount) / maxStocksNumber : 0.0f,
                            0.4f);
    const bool empty = stocksAmount == 0;
    MachineIcons::Show(OutOfStockIcon.Get(), empty);
    MachineIcons::Show(StocksIcon_Dangerous.Get(), empty);
    // Raised last, when the count is already stored and shown.
    if (empty) onOutOfStock_.Invoke(this);
    // The restocking tutorial starts here once the tutorial phases exist (PickupStocksTutorial does not yet).
}

// Each item in stock shows childCount / maxStocksNumber children, the first ones in order; a change touches
// at most 20 children.
void VendingMachine::UpdateVisibleItems(int stock) {
    Engine::Transform* parent = ItemsParent.Get();
    if (!parent || maxStocksNumber <= 0) return;
    const int children = parent->childCount();
    // Whole division leaves spare children hidden: 25 children for a maximum of 10 give 2 per
    // item, so a stock of 4 shows 8 and a full stock shows 20.
    const int perItem = children / maxStocksNumber;
    const int shownAfter = std::min(children, stock * perItem);
    int touched = 0;
    for (int i = 0; i < children && touched < kMaxChildrenTouchedPerUpdate; ++i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        const bool shown = i < shownAfter;
        // Children already in the right state do not count towards the limit, so a later update
        // goes on where this one stopped.
        if (child->activeSelf() == shown) continue;
        child->SetActive(shown);
        ++touched;
    }
}

// Returns the customer only if they are still walking to their target, are the one assigned here
// and there is something to sell; otherwise null, which both trigger handlers take as nothing to
// do.
Customer* VendingMachine::ArrivingCustomer(Engine::Collider& other) const {
    Customer* customer = other.GetComponent<Customer>();
    if (!customer || customer->CustomerState != Customer::CustomerStates::MovingToTarget) return nullptr;
    if (customer != assignedCustomer.Get() || stocksAmount <= 0) return nullptr;
    return customer;
}

void VendingMachine::OnTriggerEnter(Engine::Collider& other) {
    Customer* customer = ArrivingCustomer(other);
    if (!customer) return;
    // The routine may run on the manager and not on this component, so it gets references to both
    // sides and can notice when either is destroyed.
    Engine::Routine use = Use(Engine::Ref<VendingMachine>(this), Engine::Ref<Customer>(customer));
    if (RoutineManager* routines = RoutineManager::Instance())
        routines->StartRoutineInPool(std::move(use));
    else
        StartCoroutine(std::move(use));
}

void VendingMachine::OnTriggerStay(Engine::Collider& other) {
    // Restocking is tried before the occupied check, so a carrier can refill the machine while a
    // customer is using it.
    TryRestock(other);
    if (IsOccupiedByCustomer) return;
    if (Customer* customer = ArrivingCustomer(other))
        StartCoroutine(Use(Engine::Ref<VendingMachine>(this), Engine::Ref<Customer>(customer)));
}

Engine::Routine VendingMachine::Use(Engine::Ref<VendingMachine> machine, Engine::Ref<Customer> customer) {
    VendingMachine* self = machine.Get();
    // Enter and stay events can each start a routine for the same customer. This check lets the
    // first one through and ends the others, provided the flag below is set before the first wait.
    if (!self || self->IsOccupiedByCustomer || !customer) co_return;
    self->IsOccupiedByCustomer = true;
    Customer* c = customer.Get();
    self->OnCustomerOccupyMachine.Raise(c);
    c->CustomerState = Customer::CustomerStates::OccupyingTarget;
    if (CustomerMovement* movement = c->CustomerMovement()) movement->StopAgent();
    if (Engine::Transform* stay = self->CustomerStayPosition.Get()) {
        Engine::Tweens::Move(c->transform(), stay->position(), 0.25f);
        Engine::Tweens::Rotate(c->transform(), stay->eulerAngles(), 0.25f, Engine::RotateMode::Shortest);
    }
    if (CustomerAnimationController* animation = c->CustomerAnimationController())
        animation->SetBool("VendingMachine", true);
    co_yield CustomTimedWait::Seconds(self->CustomerUsageDuration());

    // Both references are asked again, as the machine or the customer may have been destroyed
    // during the wait. The pointers taken before it must not be used from here on.
    self = machine.Get();
    if (!self) co_return;
    if (Customer* guest = customer.Get()) {
        if (CustomerAnimationController* animation = guest->CustomerAnimationController())
            animation->SetBool("VendingMachine", false);
        guest->Leave();
        // Reverses the StopAgent from the start of the use so that the customer can walk away.
        if (CustomerMovement* movement = guest->CustomerMovement()) movement->EnableAgent();
        guest->CustomerState = Customer::CustomerStates::Leaving;
        self->OnCustomerLeaveMachine.Raise(self, guest);
    }
    // The item is taken even if the customer vanished during the wait. The occupied flag and the
    // assignment are cleared only afterwards, so out-of-stock listeners still see a machine in
    // use, and it becomes available with its new count already set.
    self->UpdateStocksNumber(self->stocksAmount - 1);
    self->assignedCustomer.Reset();
    self->IsOccupiedByCustomer = false;
}

void VendingMachine::TryRestock(Engine::Collider& other) {
    // A set deliverer means that a refill is under way, which keeps a callback raised during the
    // refill from starting another one.
    if (stocksAmount >= maxStocksNumber || stockDeliverer_) return;
    ICarrier* carrier = other.GetComponent<ICarrier>();
    if (!carrier || !carrier->IsAvailableToDeliverStock()) return;
    // Held until the end of the call, so listeners can ask StockDeliverer() who brought the stock.
    stockDeliverer_ = carrier;
    MachineIcons::Show(OutOfStockIcon.Get(), false);
    MachineIcons::Show(StocksIcon_Dangerous.Get(), false);
    Engine::Image* icon = StocksIcon.Get();
    // Completing the old tweens first brings a running pulse to its end, so the new one does not
    // start from a size in between. Its two half cycles take the icon to 1.1 and back in 0.5 s.
    MachineIcons::KillTweens(icon);
    MachineIcons::Pulse(icon, 1.1f, 0.25f, 2);
    MachineIcons::TweenFill(icon, 1.0f, RestockTime);
    // The stock is raised before the carrier and the delivery callback are told, so both find the
    // refilled count.
    UpdateStocksNumber(maxStocksNumber);
    carrier->HandleRestockingCompleted(this);
    InvokeForPlayer(carrier, onStockDelivered_, this, stocksAmount >= maxStocksNumber);
    stockDeliverer_.Reset();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<VendingMachine>("VendingMachine")
                                .Inherits<MachineBase>()
                                .Field("ID", &VendingMachine::workID)
                                .Field("maxStocksNumber", &VendingMachine::maxStocksNumber)
                                .Field("RestockTime", &VendingMachine::RestockTime)
                                .Field("CustomerStayPosition", &VendingMachine::CustomerStayPosition)
                                .Field("ItemsParent", &VendingMachine::ItemsParent)
                                .Field("WorkPosition", &VendingMachine::workPosition)
                                .Field("StocksIcon", &VendingMachine::StocksIcon)
                                .Field("StocksIcon_Dangerous", &VendingMachine::StocksIcon_Dangerous)
                                .Field("OutOfStockIcon", &VendingMachine::OutOfStockIcon);
}

} // namespace Ostrel
