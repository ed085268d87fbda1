/*
 * Runs a worker that carries boxes to machines that ran out, driven by callbacks and a small state
 * machine. Once the zone is unlocked, StartUp subscribes to the registry and the machines and
 * queues the empty ones; Update does nothing before that. SetCurrentTarget is the central planner:
 * it picks the destination from the head of the queue and from whether a box is in hand. The head
 * stays queued while it is being served, so planning again simply repeats the decision until a
 * box, the queue or a machine changes.
 */
#include "Employee/CarrierEmployee.h"

#include "Employee/CarrierManager.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeMovement.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Ostrel {

// The handlers are built once and kept as members, because the same ones must later be subtracted
// from the callbacks.
void CarrierEmployee::Awake() {
    EmployeeBase::Awake();
    waitPosition = transform()->position();
    outOfStockHandler_ =
        Callback<IUseStock*>::Handler(this, [this](IUseStock* m) { HandleTargetOutOfStock(m); });
    deliveredHandler_ = Callback<IUseStock*, bool>::Handler(
        this, [this](IUseStock* m, bool full) { HandleStockDelivered(m, full); });
    registryHandler_ = Callback<>::Handler(this, [this] { RefreshWorkTargets(); });
    StartWhenZoneUnlocked(DependentZone.Get(), [this] { StartUp().Forget(); });
}

// Nothing suspends after the delay, so subscribing, filling the queue and setting isReady happen
// as one step. OnDestroy relies on this when it takes "not ready" to mean that there is nothing to
// detach.
Engine::Task<void> CarrierEmployee::StartUp() {
    co_await Engine::Async::Delay(kStartDelay);
    if (CarrierManager* registry = CarrierManager::Instance()) {
        registry->OnTargetsUpdated += registryHandler_;
        registrySubscribed_ = true;
    }
    targets.Clear();
    workTargets.clear();
    currentTarget.Reset();
    carrierState = CarrierState::Waiting;
    FillTheList();
    SetCurrentTarget();
    isReady = true;
}

void CarrierEmployee::FillTheList() {
    CarrierManager* registry = CarrierManager::Instance();
    if (!registry) return;
    workTargets = registry->GetWorkTargetsByID(workerId);
    for (const Engine::Ref<IUseStock>& ref : workTargets) {
        IUseStock* machine = ref.Get();
        machine->SetOnStockDelivered(machine->OnStockDelivered() + deliveredHandler_);
        machine->SetOnOutOfStock(machine->OnOutOfStock() + outOfStockHandler_);
    }
    // Machines that are already empty are queued here, as their out-of-stock callback may have
    // fired before the handler was attached.
    for (const Engine::Ref<IUseStock>& ref : workTargets)
        if (IUseStock* machine = ref.Get(); machine && machine->StocksAmount() <= 0)
            AddTargetToQueue(machine);
}

void CarrierEmployee::DetachFromMachines() {
    for (const Engine::Ref<IUseStock>& ref : workTargets)
        if (IUseStock* machine = ref.Get()) {
            machine->SetOnStockDelivered(machine->OnStockDelivered() - deliveredHandler_);
            machine->SetOnOutOfStock(machine->OnOutOfStock() - outOfStockHandler_);
        }
}

// Detaching must come first because it walks workTargets; clearing that list earlier would leave
// handlers on machines the carrier no longer knows. Held boxes and carrierState survive the
// refresh.
void CarrierEmployee::RefreshWorkTargets() {
    DetachFromMachines();
    targets.Clear();
    workTargets.clear();
    currentTarget.Reset();
    FillTheList();
    SetCurrentTarget();
}

int CarrierEmployee::CarryCapacity() const {
    const CarrierConfig* config = ConfigAs<CarrierConfig>();
    return config ? EmployeeConfig::AtLevel(config->carryCapacityPerLevel, CurrentLevel(), 1) : 1;
}

bool CarrierEmployee::HoldsStock() const {
    for (const Engine::Ref<CollectableObject>& box : collected)
        if (box) return true;
    return false;
}

float CarrierEmployee::MoveSpeed() const {
    const EmployeeAnimation* animation = Animation();
    return animation ? animation->GetFloat(EmployeeAnimationKeys::MoveSpeed) : 0.0f;
}

void CarrierEmployee::WalkTo(Engine::Vector3 position) {
    if (EmployeeMovement* movement = Movement()) movement->MoveTo(position);
}

// With a machine queued, empty hands lead to the pick-up point and a held box leads to the
// machine. With none queued, boxes go to the trash and empty hands to waitPosition. The head is
// only peeked at, so RemoveTargetFromQueue has to take it out once it is served.
void CarrierEmployee::SetCurrentTarget() {
    targets.DropDestroyed();
    CarrierManager* registry = CarrierManager::Instance();
    if (IUseStock* head = targets.Head()) {
        currentTarget = head;
        if (!HoldsStock()) {
            if (Engine::Transform* pickUp = registry ? registry->StockPickUpPoint.Get() : nullptr) {
                carrierState = CarrierState::GoingToPickup;
                WalkTo(pickUp->position());
            }
        } else {
            carrierState = CarrierState::GoingToDrop;
            if (Engine::Transform* at = head->WorkPosition()) WalkTo(at->position());
        }
        return;
    }
    if (HoldsStock()) {
        if (Engine::Transform* trash = registry ? registry->TrashPoint.Get() : nullptr) {
            carrierState = CarrierState::GoingToTrash;
            WalkTo(trash->position());
        }
    } else {
        WalkTo(waitPosition);
    }
    // The target is also empty on a trash run, so HandleTargetOutOfStock plans at once and turns
    // the carrier back with its box.
    currentTarget.Reset();
}

void CarrierEmployee::Update() {
    if (!isReady) return;
    std::erase_if(collected, [](const Engine::Ref<CollectableObject>& box) { return !box; });
    const bool holding = !collected.empty();
    switch (carrierState) {
    // Planning again each frame is what notices a picked-up box: even with capacity 3, one box in
    // hand switches the next pass to GoingToDrop.
    case CarrierState::Waiting:
    case CarrierState::GoingToPickup:
        SetCurrentTarget();
        break;
    case CarrierState::GoingToDrop:
        // Without a box, or with its machine gone or served, it would stand at the machine for good.
        if (!holding || !currentTarget) SetCurrentTarget();
        break;
    case CarrierState::GoingToTrash:
        if (!holding) {
            WalkTo(waitPosition);
            carrierState = CarrierState::Waiting;
        }
        break;
    }
}

void CarrierEmployee::FixedUpdate() {
    if (collected.empty()) return;
    // At a step of 0.02 s the share is 15 * 0.02 = 0.3 of the way to the slot. The clamp keeps
    // steps longer than 1/15 s from overshooting.
    const float t = std::clamp(kBoxFollowRate * Engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
    const Engine::Transform* self = transform();
    const Engine::Transform* parent = collectedObjectsParent.Get();
    const Engine::Vector3 base = parent ? parent->position() : self->position();
    for (size_t i = 0; i < collected.size(); ++i)
        if (CollectableObject* box = collected[i].Get()) box->FollowStackSlot(base, *self, i, t);
}

// HoldsStock is not enough here: the box must be a VendingMachineBox and the carrier near the work
// position, so a distance of 1.4 passes and 1.6 does not.
bool CarrierEmployee::IsAvailableToDeliverStock() const {
    IUseStock* target = currentTarget.Get();
    if (!target || carrierState != CarrierState::GoingToDrop) return false;
    bool holdsBox = false;
    for (const Engine::Ref<CollectableObject>& box : collected)
        if (box && box->ObjectType == CollectableObjectType::VendingMachineBox) holdsBox = true;
    Engine::Transform* at = target->WorkPosition();
    return holdsBox && at &&
           Engine::Vector3::Distance(transform()->position(), at->position()) <= kDeliveryReach;
}

// One box is used up per restocking. With two held, the other stays in hand and goes to the next
// queued machine, or to the trash if none is left. As currentTarget is cleared first, Update plans
// again even if the machine was not in the queue.
void CarrierEmployee::HandleRestockingCompleted(IUseStock* machine) {
    DropCollectableObject();
    currentTarget.Reset();
    RemoveTargetFromQueue(machine);
    if (!HoldsStock())
        if (EmployeeAnimation* animation = Animation())
            animation->SetBool(EmployeeAnimationKeys::Carry, false);
}

bool CarrierEmployee::IsAvailableToCollectObject(int collectLimit) {
    const int held = static_cast<int>(collected.size());
    return held < CarryCapacity() && held < collectLimit;
}

bool CarrierEmployee::IsAvailableToDropObject() {
    return MoveSpeed() <= kStandingSpeed;
}

void CarrierEmployee::PickUpCollectableObject(CollectableObject* box) {
    if (!box) return;
    box->IsCollected = true;
    collected.emplace_back(box);
    box->transform()->SetParent(collectedObjectsParent ? collectedObjectsParent.Get() : transform(), false);
    box->transform()->localPosition = Engine::Vector3::Zero();
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Carry, true);
    // A full load heads for the machine at once. If the state is still GoingToPickup, it becomes
    // GoingToDrop in the next Update, and delivery is refused until then.
    if (static_cast<int>(collected.size()) >= CarryCapacity())
        if (IUseStock* target = currentTarget.Get())
            if (Engine::Transform* at = target->WorkPosition()) WalkTo(at->position());
}

// Destroyed boxes are purged first so that front() is a live one. Each call then destroys a single
// box, the one held longest.
void CarrierEmployee::DropCollectableObject() {
    std::erase_if(collected, [](const Engine::Ref<CollectableObject>& box) { return !box; });
    if (!collected.empty()) {
        Engine::Object::Destroy(collected.front()->gameObject());
        collected.erase(collected.begin());
    }
    if (collected.empty())
        if (EmployeeAnimation* animation = Animation())
            animation->SetBool(EmployeeAnimationKeys::Carry, false);
}

void CarrierEmployee::AddTargetToQueue(IUseStock* machine) {
    targets.Enqueue(machine);
}

void CarrierEmployee::RemoveTargetFromQueue(IUseStock* machine) {
    if (targets.Remove(machine)) SetCurrentTarget();
}

void CarrierEmployee::HandleTargetOutOfStock(IUseStock* machine) {
    AddTargetToQueue(machine);
    if (!currentTarget) SetCurrentTarget();
}

void CarrierEmployee::HandleStockDelivered(IUseStock* machine, bool full) {
    // A delivery that does not fill the machine leaves it queued.
    if (full) RemoveTargetFromQueue(machine);
}

void CarrierEmployee::HandleFocusTargetEnded(Engine::Transform* target) {
    EmployeeBase::HandleFocusTargetEnded(target);
    if (target == transform() && isReady) SetCurrentTarget();
}

void CarrierEmployee::OnDestroy() {
    if (!isReady) return;
    if (CarrierManager* registry = CarrierManager::Instance(); registry && registrySubscribed_)
        registry->OnTargetsUpdated -= registryHandler_;
    DetachFromMachines();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CarrierEmployee>("CarrierEmployee")
                                .Inherits<EmployeeBase>()
                                .Field("WorkerID", &CarrierEmployee::workerId)
                                .Field("collectedObjectsParent", &CarrierEmployee::collectedObjectsParent)
                                .Field("DependentZone", &CarrierEmployee::DependentZone);
}

} // namespace Ostrel
