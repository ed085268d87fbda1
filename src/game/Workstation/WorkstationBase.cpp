/*
 * Runs a seat's whole cycle: start-up, level loading, a customer's use, wear and cleaning.
 * Start-up restores the record, ties the station to its room and registers it with the managers,
 * while the level object loads on its own. A reserved customer entering the trigger starts one
 * coroutine that seats it, waits, takes the tip and lowers cleanliness. Cleanliness is shared by
 * both sides: use lowers it, Update raises it while a cleaner is set, and availability depends on
 * it.
 */
#include "Workstation/WorkstationBase.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "CustomerManager/CustomerManager.h"
#include "Employee/CleanerManager.h"
#include "Money/Money.h"
#include "Money/MoneyManager.h"
#include "Room/Room.h"
#include "Utils/AssetCacheManager.h"
#include "Utils/Logger.h"
#include "WorkPlaces/CleaningJob.h"
#include "Workstation/WorkstationLevel.h"

#include "engine/async/Async.h"
#include "engine/content/Assets.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tweens/Tweens.h"
#include "engine/visuals/ParticleSystem.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Ostrel::Workstation {

using Logging::Logger;
using Logging::LogLevel;

// ---- start-up and the room ------------------------------------------------------------------------------

void WorkstationBase::HandleCreated() {
    SaveableComponent::HandleCreated();
    boxCollider_ = GetComponent<Engine::BoxCollider>();
    // Start-up outlives this call, so others must ask IsReady() rather than rely on the component
    // having been created.
    StartUp().Forget();
}

Engine::Task<void> WorkstationBase::StartUp() {
    // The record must be applied first, because the saved level picks the object loaded below.
    co_await LoadAsync();
    RoomSystem::Room* room = DependentRoom.Get();
    if (!room) {
        Logger::Log("Attached room is not found for workstation!", LogLevel::Error, gameObject());
        // Without a room the station is switched off before it registers anywhere, and IsReady()
        // stays false.
        gameObject()->SetActive(false);
        co_return;
    }
    // Remembered separately so that HandleDestroyed unsubscribes from this very room, even if
    // DependentRoom is changed later.
    subscribedRoom_ = room;
    // A room that is already initialized is not waited for; the level load starts at once.
    if (room->IsFullyInitialized)
        InstantiateWorkstationLevelAsync(workstationLevel).Forget();
    else
        roomInitializedSubscription_ =
            room->OnRoomInitialized.Subscribe(this, [this] { AttachedRoom_OnRoomInitialized(); });
    roomUpgradedSubscription_ =
        room->OnRoomUpgraded.Subscribe(this, [this] { AttachedRoom_OnRoomUpgraded(); });

    if (CustomerManager* manager = CustomerManager::Instance())
        manager->RegisterCustomerTarget(this);
    else
        Logger::Log("CustomerManager is not found, workstation is not added to targets!", LogLevel::Error,
                    this);
    if (CleanerManager* cleaners = CleanerManager::Instance()) cleaners->AddTarget(this);

    // OnInitialDataCreated sets cleanliness directly, so the particles are brought into line here.
    RefreshDirtinessVFX();
    // Ready means registered, not usable: the level object may still be loading, which
    // IsTargetAvailable checks for itself.
    isReady_ = true;
}

void WorkstationBase::HandleDestroyed() {
    SaveableComponent::HandleDestroyed();
    // The reference is null if the room was destroyed first, and then there is nothing to
    // unsubscribe from.
    if (RoomSystem::Room* room = subscribedRoom_.Get()) {
        if (roomInitializedSubscription_) room->OnRoomInitialized.Unsubscribe(roomInitializedSubscription_);
        if (roomUpgradedSubscription_) room->OnRoomUpgraded.Unsubscribe(roomUpgradedSubscription_);
    }
    roomInitializedSubscription_ = roomUpgradedSubscription_ = 0;
}

void WorkstationBase::AttachedRoom_OnRoomInitialized() {
    InstantiateWorkstationLevelAsync(workstationLevel).Forget();
}

void WorkstationBase::AttachedRoom_OnRoomUpgraded() {
    RoomSystem::Room* room = DependentRoom.Get();
    if (!room) return;
    const int level = room->CurrentLevel();
    // A room level without an object of its own leaves the station as it is. With two references,
    // room level 2 is ignored, and so is a level whose address is empty.
    if (level < 0 || level >= static_cast<int>(workstationLevelAssetReferences.size())) return;
    if (workstationLevelAssetReferences[static_cast<size_t>(level)].empty()) return;
    UpgradeWorkstation(level);
}

void WorkstationBase::UpgradeWorkstation(int newLevel) {
    workstationLevel = newLevel;
    // The new level is put down for saving before the load, so it is kept even if the object fails
    // to load.
    MarkDirty();
    InstantiateWorkstationLevelAsync(newLevel).Forget();
}

// ---- level objects --------------------------------------------------------------------------------------

Engine::Task<void> WorkstationBase::InstantiateWorkstationLevelAsync(int level) {
    const std::string& objectName = gameObject()->name;
    if (level < 0 || level >= static_cast<int>(workstationLevelAssetReferences.size())) {
        Logger::Log("[" + objectName + "] Initialization failed: invalid workstation level " +
                        std::to_string(level) + ".",
                    LogLevel::Error, this);
        co_return;
    }
    // Taken only after the level check, so a call with an invalid level does not cancel a load
    // already under way.
    const int generation = ++levelLoadGeneration_;
    try {
        if (Engine::GameObject* current = workstationLevelInstance.Get()) Engine::Object::Destroy(current);
        // The old object and its seat are dropped before the first wait, which keeps
        // IsTargetAvailable false until the new ones are set.
        workstationLevelInstance.Reset();
        workstationLevelObject.Reset();
        customerSeatTransform.Reset();

        const std::string address = workstationLevelAssetReferences[static_cast<size_t>(level)];
        Engine::Prefab* prefab = nullptr;
        if (AssetCacheManager* cache = AssetCacheManager::Instance()) {
            prefab = co_await cache->LoadAssetAsync<Engine::Prefab>(address);
            // The cache has logged a failed load; the station stays without a level object.
            if (!prefab) co_return;
        } else {
            Engine::AssetLoadResult<Engine::Object> result = co_await Engine::Assets::LoadAsync(address);
            // An asset of another type casts to null and is reported below like a failed load.
            if (result.status == Engine::AsyncOperationStatus::Succeeded)
                prefab = dynamic_cast<Engine::Prefab*>(result.asset);
        }
        if (!prefab) {
            Logger::Log("[" + objectName + "] Failed to load asset with GUID " + address + ".",
                        LogLevel::Error, this);
            co_return;
        }
        // Tested after the wait and before instantiating. If a load for level 1 takes number 1 and
        // one for level 2 takes number 2, the first finds 2 here and leaves, so two objects never
        // end up under the parent.
        if (generation != levelLoadGeneration_) co_return; // a newer level load has started meanwhile
        Engine::GameObject* instance = Engine::Instantiate(*prefab, workstationLevelParent.Get());
        workstationLevelInstance = instance;
        SetUpLevelObject(instance);
        co_await Engine::Async::NextFrame();
    } catch (const std::exception& e) {
        // The callers in this class forget the task, so errors are logged here rather than left to
        // them.
        Logger::Log(std::string("Error instantiating workstation level: ") + e.what(), LogLevel::Error, this);
    }
}

void WorkstationBase::SetUpLevelObject(Engine::GameObject* instance) {
    WorkstationLevel* levelObject = instance ? instance->GetComponent<WorkstationLevel>() : nullptr;
    if (!levelObject) {
        Logger::Log("WorkstationLevel component is missing on the instantiated workstation level object.",
                    LogLevel::Error, this);
        // The level reference and the seat stay null, so the station takes no customers.
        return;
    }
    // Must be set before LoadWorkstationConfig, which reads the configuration through it.
    workstationLevelObject = levelObject;
    levelObject->Initialize(this);
    customerSeatTransform = levelObject->CustomerSeatTransform;
    LoadWorkstationConfig();
}

void WorkstationBase::LoadWorkstationConfig() {
    if (RoomSystem::Room* room = DependentRoom.Get()) {
        // The room's current level replaces the restored one; the numbers below still come from
        // the object that was loaded.
        workstationLevel = room->CurrentLevel();
    } else {
        Logger::Log("Attached room is not set for workstation, can not load workstation level and style!",
                    LogLevel::Error, this);
        workstationLevel = 0;
    }
    WorkstationLevel* levelObject = workstationLevelObject.Get();
    if (!levelObject) {
        Logger::Log("Workstation level object is not instantiated for workstation!", LogLevel::Critical,
                    this);
        return;
    }
    WorkstationConfiguration* config = levelObject->WorkstationConfig.Get();
    if (!config) {
        Logger::Log("Configuration is not set for workstation!", LogLevel::Critical, this);
        return;
    }
    // Copies, so a customer's use needs no access to the configuration. Each level load overwrites
    // them, including a duration given to SetCustomerUsageDuration.
    customerUsageDuration = config->CustomerUsageDuration;
    revenuePerCustomer = config->RevenuePerCustomer;
    minimumTipAmount = config->MinimumTipAmount;
    maximumTipAmount = config->MaximumTipAmount;
    customerLimitForCleanlinessDepletion = config->CustomerLimitForCleanlinessDepletion;
}

// ---- customer target ------------------------------------------------------------------------------------

bool WorkstationBase::IsTargetAvailable() const {
    // The level object and seat are tested because both are null while a level loads. A cleaner at
    // work does not block the station by itself.
    return !assignedCustomer && cleanliness > kDepletedThreshold && workstationLevelObject &&
           customerSeatTransform;
}

Customer* WorkstationBase::AssignedCustomer() const {
    return assignedCustomer.Get();
}

Engine::Vector3 WorkstationBase::CustomerTargetPosition(Engine::Vector3 point) const {
    // Gives the point of the box nearest to the asker, so customers from different sides get
    // different goals; without a box the station's own position serves.
    if (Engine::BoxCollider* box = boxCollider_.Get()) return box->ClosestPoint(point);
    return transform()->position();
}

void WorkstationBase::SetAssignedCustomer(Customer* customer) {
    assignedCustomer = customer;
}

// ---- a customer's use -----------------------------------------------------------------------------------

void WorkstationBase::OnTriggerEnter(Engine::Collider& other) {
    HandleTriggerEnter(other);
}

void WorkstationBase::HandleTriggerEnter(Engine::Collider& other) {
    Customer* customer = other.GetComponent<Customer>();
    // Customers merely passing through are ignored: only one still walking to its target, and
    // reserved for this station, may sit down.
    if (!customer || customer->CustomerState != Customer::CustomerStates::MovingToTarget) return;
    if (customer != assignedCustomer.Get()) return;
    CustomerArrived(customer).Forget();
}

Engine::Task<void> WorkstationBase::CustomerArrived(Customer* customer) {
    co_await OccupyWorkstationByCustomer(customer);
}

Engine::Task<void> WorkstationBase::OccupyWorkstationByCustomer(Customer* customer) {
    // The customer may be destroyed during the waits below, so each later step asks this reference
    // again instead of using the raw pointer.
    Engine::Ref<Customer> guest(customer);
    // Comes before the pre-tasks because a console set places its order here and then waits for it
    // there.
    PrepareCustomerForOccupation(customer);
    customer->HandleCustomerOccupyTarget();
    OnCustomerEntersWorkstation.Invoke(customer);
    // Ends at once for a plain station; a console set stays here until its disc arrives, so the
    // usage time starts only afterwards.
    co_await PreOccupationTasks();
    // The pre-tasks of a VR set choose the animation name, so the flag can be set only now.
    if (AnimatesAfterPreTasks() && guest) SetCustomerAnimation(guest.Get(), true);
    SetUsageFeedback(true);
    co_await Engine::Async::Delay(static_cast<float>(customerUsageDuration));

    if (Customer* c = guest.Get()) {
        OnCustomerLeavesWorkstation.Invoke(c);
        c->HandleCustomerLeaveTarget(c);
    }
    // Runs even if the customer is gone, so a console set still clears its delivery flag.
    PostOccupationTasks();
    if (Customer* c = guest.Get()) PlaceCustomerTip(c);
    // A limit of 4 costs 0.25 per use: a full station goes to 0.75, 0.5, 0.25 and 0, and closes
    // after the fourth customer. A limit of zero or less means no wear and avoids the division.
    const float wear = customerLimitForCleanlinessDepletion > 0
                           ? 1.0f / static_cast<float>(customerLimitForCleanlinessDepletion)
                           : 0.0f;
    UpdateCleanliness(cleanliness - wear);

    if (Customer* c = guest.Get())
        if (CustomerAnimationController* animation = c->CustomerAnimationController())
            animation->SetBool(customerAnimationName, false);
    // Released only after the tip, the wear and the hook, so the next customer cannot be taken
    // while this use is still being wound up.
    assignedCustomer.Reset();
    SetUsageFeedback(false);
    // The cleaning tutorial starts here once the tutorial phases exist (CleanPCSetupTutorial does not yet).
}

void WorkstationBase::PrepareCustomerForOccupation(Customer* customer) {
    // Without a seat the customer stays where it stands, and the use goes on.
    if (Engine::Transform* seat = customerSeatTransform.Get()) {
        Engine::Tweens::Move(customer->transform(), seat->position(), kSeatTweenSeconds);
        Engine::Tweens::Rotate(customer->transform(), seat->eulerAngles(), kSeatTweenSeconds,
                               Engine::RotateMode::Shortest);
    }
    if (!AnimatesAfterPreTasks()) SetCustomerAnimation(customer, true);
}

void WorkstationBase::SetCustomerAnimation(Customer* customer, bool state) {
    if (CustomerAnimationController* animation = customer ? customer->CustomerAnimationController() : nullptr)
        animation->SetBool(customerAnimationName, state);
}

Engine::Task<void> WorkstationBase::PreOccupationTasks() {
    // Makes this a coroutine that finishes immediately, so the use cycle can await it in every
    // kind of station.
    co_return;
}

void WorkstationBase::SetUsageFeedback(bool shown) {
    // Looked up on every call, because a level change during a use may have replaced the object
    // that holds the cue.
    WorkstationLevel* levelObject = workstationLevelObject.Get();
    if (Engine::GameObject* cue = levelObject ? levelObject->UsageFeedbackObject.Get() : nullptr)
        cue->SetActive(shown);
}

void WorkstationBase::PlaceCustomerTip(Customer* customer) {
    // The integer upper bound is exclusive, hence the + 1: limits of 2 and 5 draw 2, 3, 4 or 5.
    const int amount = Engine::Random::Range(minimumTipAmount, maximumTipAmount + 1);
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) return;
    const Engine::Vector3 forward = transform()->forward();
    // One unit from the customer against the station's forward direction.
    const Engine::Vector3 spawnPosition = customer->transform()->position() - forward;
    Engine::GameObject* bill =
        manager->SpawnMoneyOnWorld(spawnPosition, Engine::Quaternion::Identity(), amount);
    Money* money = bill ? bill->GetComponent<Money>() : nullptr;
    if (!money) return;
    const float u1 = Engine::Random::Range(0.5f, 1.5f);
    const float u2 = Engine::Random::Range(-2.5f, 2.5f);
    // The bill ends 0.15 higher and another 0.5 to 1.5 units back, so 1.5 to 2.5 behind the
    // customer in all, with up to 2.5 units of scatter either way along the world X axis.
    money->TweenMoveToTarget(spawnPosition + Engine::Vector3{0, 0.15f, 0} - forward * u1 +
                             Engine::Vector3{1, 0, 0} * u2);
}

// ---- cleanliness and cleaning ---------------------------------------------------------------------------

void WorkstationBase::SetCleanliness(float value) {
    cleanliness = value;
    MarkDirty();
    RefreshDirtinessVFX();
}

void WorkstationBase::UpdateCleanliness(float v) {
    // Clamping makes full exact: 0.98 plus 0.05 is stored as 1.0, so the test below catches it.
    SetCleanliness(std::clamp(v, 0.0f, 1.0f));
    // Depletion is raised on every update that ends below the threshold, not just on crossing it,
    // so its listener must accept repeats.
    if (cleanliness >= 1.0f)
        StopCleaningWorkstation(false);
    else if (cleanliness < kDepletedThreshold)
        onCleanlinessDepleted_.Invoke(this);
    onCleanlinessChanged_.Invoke(cleanliness);
}

void WorkstationBase::RefreshDirtinessVFX() {
    Engine::ParticleSystem* vfx = dirtinessVFX.Get();
    if (!vfx) return;
    if (cleanliness < kDirtyVfxThreshold) {
        // Update comes through here each frame during cleaning; the isPlaying tests keep the
        // effect from being restarted or stopped again.
        if (!vfx->isPlaying()) vfx->Play();
    } else if (vfx->isPlaying()) {
        vfx->Stop();
    }
}

void WorkstationBase::OnTriggerStay(Engine::Collider& other) {
    // Tried for as long as a collider stays inside, so a cleaner who was already there when the
    // station got dirty needs no new entry.
    CleaningJob::TryStart(*this, other, cleaner_, onCleaningStarted_);
}

void WorkstationBase::Update() {
    if (ICleaner* worker = cleaner_.Get())
        UpdateCleanliness(cleanliness + worker->CleaningSpeed() * Engine::Time::DeltaTime());
}

void WorkstationBase::StopCleaningWorkstation(bool isExit) {
    // UpdateCleanliness passes false for isExit when the station has become full.
    CleaningJob::Stop(*this, cleaner_, onCleaningCompleted_, isExit);
}

void WorkstationBase::OnTriggerExit(Engine::Collider& other) {
    CleaningJob::StopIfCleanerLeft(*this, other, cleaner_, onCleaningCompleted_);
}

// ---- the record -----------------------------------------------------------------------------------------

void WorkstationBase::OnInitialDataCreated() {
    SaveableComponent::OnInitialDataCreated();
    workstationLevel = 0;
    cleanliness = 1.0f;
}

void WorkstationBase::OnDataLoadFailed() {
    // Falls back to a clean station, and marks the record dirty through SetCleanliness.
    SetCleanliness(1.0f);
}

void WorkstationBase::DeserializeData() {
    workstationLevel = data()->Level;
    // Goes through the clamp, so a stored 1.3 becomes 1.0, and the particles follow the restored
    // value.
    UpdateCleanliness(data()->Cleanliness);
}

void WorkstationBase::SerializeData() {
    // There may be no record yet, and the fields below need one to write to.
    if (!data()) data().emplace();
    data()->Level = workstationLevel;
    data()->Cleanliness = cleanliness;
}

namespace {
// Registered as abstract because CustomerTargetType is left to the derived kinds. The quoted names
// are the content's keys and may differ from the members, as "ID" does from workID; renaming a key
// would break its link to existing content.
const auto g_registration =
    Engine::TypeRegistry::Abstract<WorkstationBase>("WorkstationBase")
        .Inherits<SaveUtility::SaveableComponent<WorkstationData>>()
        .Field("DependentRoom", &WorkstationBase::DependentRoom)
        .Field("ID", &WorkstationBase::workID)
        .Field("WorkPosition", &WorkstationBase::workPosition)
        .Field("dirtinessVFX", &WorkstationBase::dirtinessVFX)
        .Field("workstationLevelParent", &WorkstationBase::workstationLevelParent)
        .Field("workstationLevelAssetReferences", &WorkstationBase::workstationLevelAssetReferences)
        .Field("customerAnimationName", &WorkstationBase::customerAnimationName);
}

} // namespace Ostrel::Workstation
