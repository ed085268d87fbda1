#pragma once
// ArcadeMachine: a service machine that wears with every game and is repaired by whoever plays the
// repairing role standing in its volume while no customer plays. Its maintenance is kept in the key-value
// store; a machine with nothing saved starts in perfect order. At or below 0.05 it takes no new customers
// and asks for a repair at every maintenance update.
#include "Machines/MachineBase.h"
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IRepairable.h"
#include "WorkPlaces/IRepairer.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace Engine {
class Collider;
class Image;
} // namespace Engine

namespace Ostrel {

class ArcadeMachine : public MachineBase, public IRepairable {
public:
    static constexpr float kWornThreshold = 0.05f;
    static constexpr float kMinWearPerGame = 0.0125f;
    static constexpr float kMaxWearPerGame = 0.05f;
    static constexpr float kNoChange = -1.0f;

    // Editor-set.
    std::string SaveData; // names the machine in its save key
    Engine::Ref<Engine::Transform> CustomerStayPosition;
    Engine::Ref<Engine::Transform> workPosition; // content field "WorkPosition"
    int workID = 0;                              // content field "ID"
    Engine::Ref<Engine::Image> MaintenanceIcon;
    Engine::Ref<Engine::Image> MaintenanceIcon_Dangerous;
    Engine::Ref<Engine::Image> ArcadeMachineDisabledIcon;
    Engine::Ref<Engine::GameObject> MaintenanceMode;
    Engine::Ref<Engine::Image> CircularGlow;
    Engine::Ref<Engine::GameObject> ActiveScreen;

    float maintenance = 1.0f;
    bool IsBeingRepaired = false;

    std::string SaveKey() const { return "ArcadeMachine_" + SaveData + "_Maintenance"; }

    // ICustomerTarget and MachineBase.
    Ostrel::CustomerTargetType CustomerTargetType() const override {
        return CustomerTargetType::ArcadeMachine;
    }
    bool IsTargetAvailable() const override;
    bool IsAvailableToUse() const override;

    // IRepairable.
    Callback<IRepairable*> OnRepairNeed() const override { return onRepairNeed_; }
    void SetOnRepairNeed(Callback<IRepairable*> callback) override { onRepairNeed_ = std::move(callback); }
    Callback<IRepairable*, bool> OnRepaired() const override { return onRepaired_; }
    void SetOnRepaired(Callback<IRepairable*, bool> callback) override { onRepaired_ = std::move(callback); }
    IRepairer* Repairer() const override { return repairer_.Get(); }
    void SetRepairer(IRepairer* repairer) override { repairer_ = repairer; }
    float Maintenance() const override { return maintenance; }

    // IWork.
    int ID() const override { return workID; }
    Engine::GameObject* WorkObject() const override { return gameObject(); }
    Engine::Transform* WorkPosition() const override { return workPosition.Get(); }

    // v clamped to [0, 1] and stored; kNoChange does nothing.
    void UpdateMaintenance(float v);
    void StopRepair();

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void TryStartUse(Engine::Collider& other, bool staying);
    void TryStartRepair(Engine::Collider& other);
    Engine::Routine Use(Engine::Ref<Customer> customer);

    Callback<IRepairable*> onRepairNeed_;
    Callback<IRepairable*, bool> onRepaired_;
    Engine::Ref<IRepairer> repairer_;
    std::string saveKey_;
};

} // namespace Ostrel
