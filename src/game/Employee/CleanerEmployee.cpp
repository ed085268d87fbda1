/*
 * Listens to the places CleanerManager assigns to this worker and keeps a queue of those needing
 * cleaning. StartUp and RefreshWorkTargets both go through FillTheList, which attaches the
 * handlers and queues places that are already dirty, and then SetCurrentTarget, which picks where
 * to walk. The place callbacks, Update and the end of a camera visit lead back to
 * SetCurrentTarget, so the choice is made in one place. DetachFromPlaces has to run while
 * workTargets still lists the places the handlers were added to.
 */
#include "Employee/CleanerEmployee.h"

#include "Employee/CleanerManager.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeMovement.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Ostrel {

void CleanerEmployee::Awake() {
    EmployeeBase::Awake();
    waitPosition = transform()->position();
    // The handlers are kept as members because DetachFromPlaces and OnDestroy must subtract the
    // same handler objects that were added.
    depletedHandler_ =
        Callback<ICleanable*>::Handler(this, [this](ICleanable* p) { HandleOnCleanlinessDepleted(p); });
    completedHandler_ = Callback<ICleanable*, bool>::Handler(
        this, [this](ICleanable* p, bool full) { HandleOnCleaningCompleted(p, full); });
    registryHandler_ = Callback<>::Handler(this, [this] { RefreshWorkTargets(); });
    StartWhenZoneUnlocked(DependentZone.Get(), [this] { StartUp().Forget(); });
}

Engine::Task<void> CleanerEmployee::StartUp() {
    co_await Engine::Async::WaitUntil([this] {
        Zone* zone = DependentZone.Get();
        return zone && zone->State() == ZoneState::Unlocked;
    });
    // Subscribing before the first fill lets a later registry change rebuild the lists through
    // RefreshWorkTargets. The flag tells OnDestroy that there is something to unsubscribe.
    if (CleanerManager* registry = CleanerManager::Instance()) {
        registry->OnTargetsUpdated += registryHandler_;
        registrySubscribed_ = true;
    }
    workTargets.clear();
    targets.Clear();
    currentTarget.Reset();
    FillTheList();
    SetCurrentTarget();
    // Set last: until then Update, HandleFocusTargetEnded and OnDestroy do no cleaner work, so
    // none of them meets half-built lists.
    isReady = true;
}

void CleanerEmployee::FillTheList() {
    CleanerManager* registry = CleanerManager::Instance();
    if (!registry) return;
    workTargets = registry->GetWorkTargetsByID(workerId);
    for (const Engine::Ref<ICleanable>& ref : workTargets) {
        ICleanable* place = ref.Get();
        // The handler is added to the place's existing callback and the sum is written back, so
        // other listeners on the same place stay attached.
        place->SetOnCleaningCompleted(place->OnCleaningCompleted() + completedHandler_);
        place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() + depletedHandler_);
    }
    // The handlers report only what happens from now on, so a place that is already below full
    // cleanliness has to be queued here or it would wait unnoticed.
    for (const Engine::Ref<ICleanable>& ref : workTargets)
        if (ICleanable* place = ref.Get(); place && place->Cleanliness() < 1.0f) AddTargetToQueue(place);
}

void CleanerEmployee::DetachFromPlaces() {
    // A place destroyed in the meantime took its callbacks with it, so an empty reference is
    // skipped.
    for (const Engine::Ref<ICleanable>& ref : workTargets)
        if (ICleanable* place = ref.Get()) {
            place->SetOnCleaningCompleted(place->OnCleaningCompleted() - completedHandler_);
            place->SetOnCleanlinessDepleted(place->OnCleanlinessDepleted() - depletedHandler_);
        }
}

void CleanerEmployee::RefreshWorkTargets() {
    // Must come before workTargets is cleared, since that list is the only record of where the
    // handlers sit. A place that stays assigned would otherwise hold them twice after FillTheList.
    DetachFromPlaces();
    workTargets.clear();
    targets.Clear();
    currentTarget.Reset();
    FillTheList();
    SetCurrentTarget();
}

float CleanerEmployee::CleaningSpeed() const {
    const CleanerConfig* config = ConfigAs<CleanerConfig>();
    // A missing config, or one of another type, gives 0, as does an empty list. With the default
    // list {0.25}, level 3 is past the end and still cleans at 0.25 per second.
    return config ? EmployeeConfig::AtLevel(config->cleaningSpeedPerLevel, CurrentLevel(), 0.0f) : 0.0f;
}

// Dirty, and not being cleaned by someone else (the player).
bool CleanerEmployee::NeedsThisCleaner(const ICleanable* place) const {
    if (!place || place->Cleanliness() >= 1.0f) return false;
    const ICleaner* cleaner = place->Cleaner();
    return !cleaner || cleaner == this;
}

void CleanerEmployee::SetCurrentTarget() {
    // A place cleaned meanwhile (or destroyed) has no business in the queue: the cleaner would idle at it.
    targets.DropDestroyed();
    // Runs after DropDestroyed because the test dereferences each place without a null check.
    targets.RemoveIf([](const ICleanable* p) { return p->Cleanliness() >= 1.0f; });
    std::vector<ICleanable*> dirty;
    // A place the player is cleaning is left out of the candidates but stays in the queue, so
    // Update can return to it if the player leaves it unfinished.
    for (const Engine::Ref<ICleanable>& ref : targets.Items())
        if (NeedsThisCleaner(ref.Get())) dirty.push_back(ref.Get());

    const Engine::Vector3 from = transform()->position();
    // Straight-line distance, not path length. A place without a work position counts as 1e9 away:
    // beside one at 4 it loses, but if it is the only candidate it still becomes the target, and
    // no walk is requested.
    auto distance = [from](ICleanable* p) {
        Engine::Transform* at = p->WorkPosition();
        return at ? Engine::Vector3::Distance(from, at->position()) : 1e9f;
    };
    auto nearest = std::min_element(dirty.begin(), dirty.end(),
                                    [&](ICleanable* a, ICleanable* b) { return distance(a) < distance(b); });
    EmployeeMovement* movement = Movement();
    if (nearest != dirty.end()) {
        currentTarget = *nearest;
        // Stays true when the chosen place is destroyed and currentTarget reads as null, which is
        // how Update tells a lost target from an idle cleaner.
        hasTarget_ = true;
        if (Engine::Transform* at = (*nearest)->WorkPosition(); at && movement)
            movement->MoveTo(at->position());
        return;
    }
    // No candidate is left, so the cleaner walks back to the position recorded in Awake. Places
    // held by the player may still be queued.
    if (movement) movement->MoveTo(waitPosition);
    currentTarget.Reset();
    hasTarget_ = false;
}

void CleanerEmployee::AddTargetToQueue(ICleanable* place) {
    targets.Enqueue(place);
}

void CleanerEmployee::RemoveTargetFromQueue(ICleanable* place) {
    // Chooses again only if the place was really queued; for an unknown place the current walk is
    // left alone.
    if (targets.Remove(place)) SetCurrentTarget();
}

void CleanerEmployee::HandleOnCleanlinessDepleted(ICleanable* place) {
    AddTargetToQueue(place);
    // A cleaner that already has a target finishes it first, even if the newly dirty place is
    // nearer.
    if (!currentTarget) SetCurrentTarget();
}

void CleanerEmployee::HandleOnCleaningCompleted(ICleanable* place, bool full) {
    // A cleaning that ended short of full leaves the place in the queue, so it can be chosen
    // again.
    if (full) RemoveTargetFromQueue(place);
}

bool CleanerEmployee::IsAvailableToClean(ICleanable* place) {
    ICleanable* target = currentTarget.Get();
    // Compares the work objects rather than the ICleanable pointers, so two cleanables that share
    // one work object both match the target.
    if (!target || !place || target->WorkObject() != place->WorkObject()) return false;
    EmployeeMovement* movement = Movement();
    return movement && movement->HasReachedTarget(kCleaningReach);
}

void CleanerEmployee::HandleCleaningStarted(ICleanable* /*place*/) {
    if (!currentTarget) return;
    // Stopping the agent also ramps the walking animation down, and makes the movement forget its
    // last request, so the next MoveTo plans a path even to the same spot.
    if (EmployeeMovement* movement = Movement()) movement->DisableAgent(true);
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Sweep, true);
}

void CleanerEmployee::HandleCleaningCompleted(ICleanable* place) {
    currentTarget.Reset();
    hasTarget_ = false;
    if (EmployeeMovement* movement = Movement()) movement->EnableAgent();
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::Sweep, false);
    RemoveTargetFromQueue(place);
    // Needed even though RemoveTargetFromQueue may already have chosen: if the place was no longer
    // queued, that call does nothing and the cleaner would be left without a target.
    SetCurrentTarget();
}

void CleanerEmployee::HandleFocusTargetEnded(Engine::Transform* target) {
    // The base call has to come first because it releases the movement lock. While locked, the
    // agent stays disabled and MoveTo would only log an error.
    EmployeeBase::HandleFocusTargetEnded(target);
    if (target == transform() && isReady) SetCurrentTarget();
}

// A target destroyed or taken by the player is given up within the frame, and an idle cleaner notices a
// queued place that has become free again.
void CleanerEmployee::Update() {
    if (!isReady) return;
    ICleanable* target = currentTarget.Get();
    // Runs once per lost target, since SetCurrentTarget either finds a new one or clears
    // hasTarget_.
    if (hasTarget_ && !target) {
        SetCurrentTarget();
        return;
    }
    if (target) {
        const ICleaner* cleaner = target->Cleaner();
        if (cleaner && cleaner != this) SetCurrentTarget();
        return;
    }
    for (const Engine::Ref<ICleanable>& ref : targets.Items())
        if (NeedsThisCleaner(ref.Get())) {
            SetCurrentTarget();
            // Leaves the loop at once, because SetCurrentTarget may remove entries from the very
            // queue being iterated.
            return;
        }
}

void CleanerEmployee::OnDestroy() {
    // StartUp attaches the handlers and sets isReady without suspending in between, so a cleaner
    // that is not ready has nothing to detach.
    if (!isReady) return;
    if (CleanerManager* registry = CleanerManager::Instance(); registry && registrySubscribed_)
        registry->OnTargetsUpdated -= registryHandler_;
    DetachFromPlaces();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CleanerEmployee>("CleanerEmployee")
                                .Inherits<EmployeeBase>()
                                .Field("WorkerID", &CleanerEmployee::workerId)
                                .Field("DependentZone", &CleanerEmployee::DependentZone);
}

} // namespace Ostrel
