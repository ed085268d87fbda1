/*
 * Carries ordered discs from a spawner point to the stations this worker serves. A station's order
 * puts it in the queue, and SetCurrentTarget picks the next walk from the queue's head and the
 * discs in hand. Pick-ups, deliveries, drops and queue changes all lead back to that method, so
 * the choice is made in one place. Update follows the station during a delivery and keeps the
 * carry animation in step with the discs. The station and registry handlers are members, so they
 * can be detached when the targets change or the carrier is destroyed.
 */
#include "Employee/CDCarrierEmployee.h"

#include "Employee/CdDelivererManager.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeMovement.h"
#include "Machines/CdSpawnerPoint.h"
#include "Machines/Trash.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Ostrel {

void CDCarrierEmployee::Start() {
    // The place where the carrier stands at start becomes its idle spot, used when there is no
    // work or a needed point is missing.
    waitPosition = transform()->position();
    // The handlers are kept because removing one from a callback takes the same handler that was
    // added.
    orderedHandler_ =
        Callback<IUseGame*, int>::Handler(this, [this](IUseGame* s, int g) { HandleCdDeliverNeed(s, g); });
    deliveredHandler_ =
        Callback<IUseGame*>::Handler(this, [this](IUseGame* s) { HandleCdDeliveredByPlayer(s); });
    registryHandler_ = Callback<>::Handler(this, [this] { UpdateWorkTargets(); });
    if (CdDelivererManager* registry = CdDelivererManager::Instance())
        registry->OnTargetsUpdated += registryHandler_;
    StartUp().Forget();
}

Engine::Task<void> CDCarrierEmployee::StartUp() {
    // Waits a frame so that stations registering during this one are in the list, while started_
    // holds Update back until the first choice is made.
    co_await Engine::Async::NextFrame();
    SubscribeToStations();
    SetCurrentTarget();
    started_ = true;
}

void CDCarrierEmployee::SubscribeToStations() {
    CdDelivererManager* registry = CdDelivererManager::Instance();
    if (!registry) return;
    workTargets = registry->GetWorkTargetsByID(workerId);
    for (const Engine::Ref<IUseGame>& ref : workTargets) {
        IUseGame* station = ref.Get();
        // The callback is a property: it is read, extended and written back, and
        // DetachFromStations mirrors this with a subtraction.
        station->SetOnGameDelivered(station->OnGameDelivered() + deliveredHandler_);
        station->SetOnGameOrdered(station->OnGameOrdered() + orderedHandler_);
    }
    // Orders placed before the subscription raised no event here, so they are collected from the
    // stations' present state.
    for (const Engine::Ref<IUseGame>& ref : workTargets)
        if (IUseGame* station = ref.Get(); station && station->IsGameOrdered()) AddTargetToQueue(station);
}

void CDCarrierEmployee::DetachFromStations() {
    for (const Engine::Ref<IUseGame>& ref : workTargets)
        if (IUseGame* station = ref.Get()) {
            station->SetOnGameDelivered(station->OnGameDelivered() - deliveredHandler_);
            station->SetOnGameOrdered(station->OnGameOrdered() - orderedHandler_);
        }
}

// Only the enqueues re-choose: without open orders the disc carrier keeps its walk and its discs.
void CDCarrierEmployee::UpdateWorkTargets() {
    // Needs the old list, so it comes before the clear; otherwise a station that stays in the list
    // would get the handlers twice.
    DetachFromStations();
    workTargets.clear();
    targets.Clear();
    currentTarget.Reset();
    // Cleared together with currentTarget, or Update would take the empty reference for a
    // destroyed station.
    hasTarget_ = false;
    SubscribeToStations();
}

int CDCarrierEmployee::CarryCapacity() const {
    const CDCarrierConfig* config = ConfigAs<CDCarrierConfig>();
    // Without a config the carrier can hold one disc.
    return config ? EmployeeConfig::AtLevel(config->carryCapacityPerLevel, CurrentLevel(), 1) : 1;
}

float CDCarrierEmployee::MoveSpeed() const {
    const EmployeeAnimation* animation = Animation();
    // The speed is read from the animation's parameter; without an animation it is 0, which passes
    // as standing.
    return animation ? animation->GetFloat(EmployeeAnimationKeys::MoveSpeed) : 0.0f;
}

void CDCarrierEmployee::WalkTo(Engine::Vector3 position) {
    if (EmployeeMovement* movement = Movement()) movement->MoveTo(position);
}

// A missing spawner point or bin is reported once; meanwhile the disc carrier waits at its wait position.
void CDCarrierEmployee::WaitForMissingPoint(bool& logged, const char* message) {
    if (!logged) {
        logged = true;
        Logging::Logger::Log(message, Logging::LogLevel::Warning, this);
    }
    WalkTo(waitPosition);
}

void CDCarrierEmployee::WalkToTrash() {
    CdDelivererManager* registry = CdDelivererManager::Instance();
    Trash* bin = registry ? registry->GetClosestTrash(transform()) : nullptr;
    // A missing registry, bin or wait position all end in the same fallback.
    Engine::Transform* at = bin ? bin->WaitPosition() : nullptr;
    if (!at) {
        WaitForMissingPoint(noTrashLogged_, "Trash can't be found for employee!");
        return;
    }
    WalkTo(at->position());
}

CollectableObject* CDCarrierEmployee::HeldDiscOf(int game) const {
    for (const Engine::Ref<CollectableObject>& ref : collected)
        if (CollectableObject* disc = ref.Get(); disc && disc->Value == game) return disc;
    return nullptr;
}

// Decides the next walk. With a station at the head, empty hands lead to the spawner point, a disc
// of the ordered game leads to the station, and only wrong discs lead to the bin to free the
// hands. If the head orders game 3, holding discs 1 and 3 means delivering, while holding only
// disc 1 means the bin. With no station queued, the carrier goes to the bin with leftover discs or
// else to its wait position.
void CDCarrierEmployee::SetCurrentTarget() {
    isDelivering = false;
    // Destroyed stations and discs go first: a dead disc would make the hands look full and send
    // the carrier to the bin for nothing.
    targets.DropDestroyed();
    std::erase_if(collected, [](const Engine::Ref<CollectableObject>& d) { return !d; });
    if (IUseGame* head = targets.Head()) {
        currentTarget = head;
        // Remembers that a target was set, which lets Update tell a station destroyed since then
        // from having no target at all.
        hasTarget_ = true;
        if (collected.empty()) {
            CdDelivererManager* registry = CdDelivererManager::Instance();
            Engine::GameObject* stationObject = head->WorkObject();
            // The spawner point is the one closest to the station, not to the carrier.
            cdSpawnerPoint = registry && stationObject
                                 ? registry->GetClosestCdSpawnerPoint(stationObject->transform())
                                 : nullptr;
            CdSpawnerPoint* point = cdSpawnerPoint.Get();
            Engine::Transform* pickUp = point ? point->GetCdPointByIndex(head->OrderedGame()) : nullptr;
            if (!pickUp) {
                WaitForMissingPoint(noSpawnerLogged_, "CD spawner point can't be found for employee!");
                return;
            }
            WalkTo(pickUp->position());
        } else if (HeldDiscOf(head->OrderedGame())) {
            if (Engine::Transform* at = head->WorkPosition()) WalkTo(at->position());
            // Set even when the station has no work position yet; Update looks for one again each
            // frame.
            isDelivering = true;
        } else {
            WalkToTrash();
        }
        return;
    }
    currentTarget.Reset();
    hasTarget_ = false;
    if (collected.empty())
        WalkTo(waitPosition);
    else
        WalkToTrash();
}

void CDCarrierEmployee::Update() {
    if (!started_) return;
    if (hasTarget_ && !currentTarget) {
        // The station was destroyed while it was the target.
        SetCurrentTarget();
    } else if (IUseGame* target = currentTarget.Get(); isDelivering && target) {
        // The order may have ended by other means during the walk; taking the station out of the
        // queue triggers a new choice.
        if (!target->IsGameOrdered()) {
            DequeueTargetFromQueue(target);
        } else if (Engine::Transform* at = target->WorkPosition()) {
            // Sent each frame, so the walk follows a work position that moves.
            WalkTo(at->position());
        }
    }
    std::erase_if(collected, [](const Engine::Ref<CollectableObject>& d) { return !d; });
    const bool carrying = !collected.empty();
    // The animation flag is written only when the state changes, which also covers discs destroyed
    // elsewhere.
    if (carrying != carrying_) {
        carrying_ = carrying;
        if (EmployeeAnimation* animation = Animation())
            animation->SetBool(EmployeeAnimationKeys::Carry, carrying);
    }
}

bool CDCarrierEmployee::IsAvailableToDeliverCd(int game, IUseGame* station) {
    IUseGame* target = currentTarget.Get();
    // Compares the work objects and not the station pointers, and also requires a held disc of the
    // game asked for.
    return target && station && target->WorkObject() == station->WorkObject() && HeldDiscOf(game) != nullptr;
}

void CDCarrierEmployee::ThrowAway(CollectableObject* disc) {
    disc->transform()->SetParent(nullptr);
    disc->IsCollected = false;
    // Leaves the list right away, so the next choice no longer counts a disc that is being
    // destroyed.
    std::erase_if(collected, [disc](const Engine::Ref<CollectableObject>& d) { return d.Get() == disc; });
    Engine::Object::Destroy(disc->gameObject());
    if (collected.empty()) {
        carrying_ = false;
        if (EmployeeAnimation* animation = Animation())
            animation->SetBool(EmployeeAnimationKeys::Carry, false);
    }
}

void CDCarrierEmployee::HandleCdDelivered(IUseGame* station) {
    isDelivering = false;
    if (station)
        if (CollectableObject* disc = HeldDiscOf(station->OrderedGame())) ThrowAway(disc);
    DequeueTargetFromQueue(station);
}

bool CDCarrierEmployee::IsAvailableToCollectObject(int collectLimit) {
    const int held = static_cast<int>(collected.size());
    // Both limits apply: with a capacity of 3, a collectLimit of 2 and 2 discs held, it refuses.
    // It must also be standing, so discs are not taken in passing.
    return held < CarryCapacity() && held < collectLimit && MoveSpeed() <= kStandingSpeed;
}

bool CDCarrierEmployee::IsAvailableToDropObject() {
    return MoveSpeed() <= kStandingSpeed;
}

void CDCarrierEmployee::PickUpCollectableObject(CollectableObject* disc) {
    if (!disc) return;
    disc->IsCollected = true;
    collected.emplace_back(disc);
    // Without an assigned parent the disc hangs on the carrier itself.
    Engine::Transform* parent = collectedObjectsParent ? collectedObjectsParent.Get() : transform();
    disc->transform()->SetParent(parent, false);
    disc->transform()->localPosition = Engine::Vector3::Zero();
    disc->transform()->SetRotation(Engine::Quaternion::LookRotation(transform()->forward()));
    carrying_ = true;
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Carry, true);
    // With a disc in hand the choice is now the station or the bin, even if there is capacity
    // left.
    SetCurrentTarget();
}

void CDCarrierEmployee::DropCollectableObject() {
    std::erase_if(collected, [](const Engine::Ref<CollectableObject>& d) { return !d; });
    if (collected.empty()) return;
    // Each call drops one disc, the one held longest.
    ThrowAway(collected.front().Get());
    // The per-frame step sets "Carry" on again while discs remain.
    carrying_ = false;
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Carry, false);
    SetCurrentTarget();
}

void CDCarrierEmployee::AddTargetToQueue(IUseGame* station) {
    // Chooses again only when the queue reports a change, so a refused station does not disturb
    // the current walk.
    if (targets.Enqueue(station)) SetCurrentTarget();
}

void CDCarrierEmployee::RemoveTargetFromQueue(IUseGame* station) {
    if (targets.Remove(station)) SetCurrentTarget();
}

void CDCarrierEmployee::DequeueTargetFromQueue(IUseGame* station) {
    if (targets.Remove(station)) SetCurrentTarget();
}

void CDCarrierEmployee::HandleCdDeliverNeed(IUseGame* station, int /*game*/) {
    // The game number is not stored; SetCurrentTarget reads the station's OrderedGame() when it
    // chooses.
    AddTargetToQueue(station);
}

void CDCarrierEmployee::HandleCdDeliveredByPlayer(IUseGame* station) {
    // A disc already fetched for this station stays in hand, and the new choice uses it for the
    // next order or takes it to the bin.
    RemoveTargetFromQueue(station);
}

void CDCarrierEmployee::HandleFocusTargetEnded(Engine::Transform* target) {
    EmployeeBase::HandleFocusTargetEnded(target);
    // Only a focus on this carrier matters, and before StartUp has finished the first choice is
    // still to come.
    if (target == transform() && started_) SetCurrentTarget();
}

void CDCarrierEmployee::OnDestroy() {
    if (CdDelivererManager* registry = CdDelivererManager::Instance())
        registry->OnTargetsUpdated -= registryHandler_;
    // The handlers capture this, so they must not stay on stations that outlive the carrier.
    DetachFromStations();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CDCarrierEmployee>("CDCarrierEmployee")
                                .Inherits<EmployeeBase>()
                                .Field("WorkerID", &CDCarrierEmployee::workerId)
                                .Field("collectedObjectsParent", &CDCarrierEmployee::collectedObjectsParent);
}

} // namespace Ostrel
