#pragma once
// WorkstationBase: a seat in a room where one customer at a time plays (PC setups, console sets, VR sets).
// It saves its level and cleanliness, waits for its room and then loads the level object of the room's level
// (seat, usage cue, the level's numbers), registers as a customer target, seats its reserved customer for the
// usage time, lets it go with a tip and gets dirtier with every use. Whoever plays the cleaning role cleans
// it while standing in its trigger volume.
//
// Available while no customer is assigned, cleanliness is above 0.05 and the level object and its seat exist.
#include "SaveUtility/SaveableComponent.h"
#include "SaveUtility/WorkstationData.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"
#include "WorkPlaces/ICustomerTarget.h"
#include "WorkPlaces/IReady.h"
#include "WorkPlaces/IWorkstation.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace Engine {
class BoxCollider;
class ParticleSystem;
} // namespace Engine

namespace Ostrel {
class Customer;
namespace RoomSystem {
class Room;
}
} // namespace Ostrel

namespace Ostrel::Workstation {

class WorkstationLevel;

class WorkstationBase : public SaveUtility::SaveableComponent<WorkstationData>,
                        public IWorkstation,
                        public ICleanable,
                        public ICustomerTarget,
                        public IReady {
public:
    // Editor-set.
    Engine::Ref<RoomSystem::Room> DependentRoom;
    int workID = 0;                              // content field "ID"
    Engine::Ref<Engine::Transform> workPosition; // content field "WorkPosition": where a cleaner stands
    Engine::Ref<Engine::ParticleSystem> dirtinessVFX;
    Engine::Ref<Engine::Transform> workstationLevelParent;
    // One level object template (an address) per level index.
    std::vector<std::string> workstationLevelAssetReferences;
    // The customer's animation flag while seated; the VR set rewrites it per order.
    std::string customerAnimationName;

    // Raised when a customer has been seated / when its usage time is over.
    Callback<Customer*> OnCustomerEntersWorkstation;
    Callback<Customer*> OnCustomerLeavesWorkstation;
    // Raised when the record has been applied.
    Callback<> OnWorkstationLoaded;

    // Live state.
    Engine::Ref<Customer> assignedCustomer;
    float cleanliness = 0;
    int workstationLevel = 0;
    Engine::Ref<Engine::GameObject> workstationLevelInstance;
    Engine::Ref<WorkstationLevel> workstationLevelObject;
    Engine::Ref<Engine::Transform> customerSeatTransform;
    // Copied from the level's configuration.
    int revenuePerCustomer = 0;
    int minimumTipAmount = 0;
    int maximumTipAmount = 0;
    int customerLimitForCleanlinessDepletion = 0;
    int customerUsageDuration = 0;

    static constexpr float kDepletedThreshold = 0.05f;
    static constexpr float kDirtyVfxThreshold = 0.5f;
    static constexpr float kSeatTweenSeconds = 0.25f;

    // IWorkstation and ICustomerTarget.
    bool IsTargetAvailable() const override;
    Ostrel::CustomerTargetType CustomerTargetType() const override = 0;
    Customer* AssignedCustomer() const override;
    int TargetRevenue() const override { return revenuePerCustomer; }
    Engine::Vector3 CustomerTargetPosition(Engine::Vector3 point) const override;
    void SetAssignedCustomer(Customer* customer) override;

    // ICleanable.
    Callback<> OnCleaningStarted() const override { return onCleaningStarted_; }
    void SetOnCleaningStarted(Callback<> callback) override { onCleaningStarted_ = std::move(callback); }
    Callback<float> OnCleanlinessChanged() const override { return onCleanlinessChanged_; }
    void SetOnCleanlinessChanged(Callback<float> callback) override {
        onCleanlinessChanged_ = std::move(callback);
    }
    Callback<ICleanable*> OnCleanlinessDepleted() const override { return onCleanlinessDepleted_; }
    void SetOnCleanlinessDepleted(Callback<ICleanable*> callback) override {
        onCleanlinessDepleted_ = std::move(callback);
    }
    Callback<ICleanable*, bool> OnCleaningCompleted() const override { return onCleaningCompleted_; }
    void SetOnCleaningCompleted(Callback<ICleanable*, bool> callback) override {
        onCleaningCompleted_ = std::move(callback);
    }
    float Cleanliness() const override { return cleanliness; }
    // Stores the value unchanged, marks the record dirty and refreshes the dirt particles.
    void SetCleanliness(float value);
    ICleaner* Cleaner() const override { return cleaner_.Get(); }
    void SetCleaner(ICleaner* cleaner) override { cleaner_ = cleaner; }

    // IWork.
    int ID() const override { return workID; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return workPosition.Get(); }

    // IReady: set once the start-up has registered the station.
    bool IsReady() const override { return isReady_; }

    int CustomerUsageDuration() const { return customerUsageDuration; }
    void SetCustomerUsageDuration(int seconds) { customerUsageDuration = seconds; }

    // Follows the room's level: stores it, marks dirty and loads that level's object.
    void UpgradeWorkstation(int newLevel);
    // v clamped to [0, 1]; full completes a cleaning, below 0.05 raises the depletion; then the change.
    void UpdateCleanliness(float v);
    void StopCleaningWorkstation(bool isExit);
    // The tip bill of one use, behind the station.
    void PlaceCustomerTip(Customer* customer);
    Engine::Task<void> InstantiateWorkstationLevelAsync(int level);
    Engine::Task<void> OccupyWorkstationByCustomer(Customer* customer);

    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    // Saveable hooks.
    void HandleCreated() override;
    void HandleDestroyed() override;
    WorkstationData CreateDefaultData() override { return WorkstationData{0, 1.0f}; }
    void OnInitialDataCreated() override;
    void OnDataLoaded() override { OnWorkstationLoaded.Invoke(); }
    void OnDataLoadFailed() override;
    void DeserializeData() override;
    void SerializeData() override;

    // Hooks of the station kinds.
    virtual void HandleTriggerEnter(Engine::Collider& other);
    virtual void PrepareCustomerForOccupation(Customer* customer);
    virtual void SetCustomerAnimation(Customer* customer, bool state);
    virtual Engine::Task<void> PreOccupationTasks();
    virtual void PostOccupationTasks() {}
    // VR sets switch the customer's animation on only after the pre-tasks.
    virtual bool AnimatesAfterPreTasks() const { return false; }

    Callback<> onCleaningStarted_;
    Callback<float> onCleanlinessChanged_;
    Callback<ICleanable*> onCleanlinessDepleted_;
    Callback<ICleanable*, bool> onCleaningCompleted_;

private:
    Engine::Task<void> StartUp();
    Engine::Task<void> CustomerArrived(Customer* customer);
    void LoadWorkstationConfig();
    void SetUpLevelObject(Engine::GameObject* instance);
    void AttachedRoom_OnRoomInitialized();
    void AttachedRoom_OnRoomUpgraded();
    void RefreshDirtinessVFX();
    void SetUsageFeedback(bool shown);

    Engine::Ref<ICleaner> cleaner_;
    Engine::Ref<Engine::BoxCollider> boxCollider_;
    bool isReady_ = false;
    Engine::SubscriptionId roomInitializedSubscription_ = 0;
    Engine::SubscriptionId roomUpgradedSubscription_ = 0;
    Engine::Ref<RoomSystem::Room> subscribedRoom_;
    // Each level load takes a number; a load overtaken by a newer one drops what it made.
    int levelLoadGeneration_ = 0;
};

} // namespace Ostrel::Workstation
