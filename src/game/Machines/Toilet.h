#pragma once
// Toilet: a service machine that customers visit only on their way out, after a station. Each visit makes
// it dirtier by a quarter; an empty toilet (cleanliness 0) takes nobody until it is cleaned by whoever plays
// the cleaning role in its volume. Its cleanliness is kept in the key-value store (a new toilet is clean).
// An optional door swings open and shut around each visit.
#include "Machines/MachineBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/ICleanable.h"
#include "WorkPlaces/ICleaner.h"

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Engine {
class Collider;
}

namespace Ostrel {

class Toilet : public MachineBase, public ICleanable {
public:
    static constexpr float kDepletedThreshold = 0.05f;
    static constexpr float kDirtPerVisit = 0.25f;
    static constexpr float kDoorSeconds = 0.75f;
    static constexpr float kSeatSeconds = 0.4f;
    static constexpr float kFreeAfterLeaveSeconds = 0.5f;

    // Editor-set.
    Engine::Ref<Engine::Transform> toiletDoorTransform;
    Engine::Ref<Engine::Transform> customerSeatTransform;
    Engine::Ref<Engine::Transform> workPosition; // content field "WorkPosition"
    int workID = 0;                              // content field "ID"

    float cleanliness = 1.0f;

    std::string SaveKey() const { return "toilet_" + gameObject()->name + "_cleanliness"; }

    // ICustomerTarget and MachineBase.
    Ostrel::CustomerTargetType CustomerTargetType() const override { return CustomerTargetType::Toilet; }
    bool IsTargetAvailable() const override;
    bool IsAvailableToUse() const override;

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
    ICleaner* Cleaner() const override { return cleaner_.Get(); }
    void SetCleaner(ICleaner* cleaner) override { cleaner_ = cleaner; }

    // IWork.
    int ID() const override { return workID; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return workPosition.Get(); }

    // v clamped to [0, 1]; full completes a cleaning, below 0.05 raises the depletion; then the change and
    // the store.
    void UpdateCleanliness(float v);
    void StopCleaning(bool isExit);
    Engine::Task<void> OccupyToiletByCustomer(Customer* customer);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Routine StartUp();
    void HandleTrigger(Engine::Collider& other);
    Engine::Task<void> SwingDoor(float angle);

    Callback<> onCleaningStarted_;
    Callback<float> onCleanlinessChanged_;
    Callback<ICleanable*> onCleanlinessDepleted_;
    Callback<ICleanable*, bool> onCleaningCompleted_;
    Engine::Ref<ICleaner> cleaner_;
    std::string saveKey_;
    bool isStarted_ = false;
};

} // namespace Ostrel
