/*
 * Runs an arcade machine through play, wear and repair. Trigger contacts start either a game,
 * which runs as a coroutine and ends by lowering maintenance, or a repair, which Update advances
 * each frame until maintenance is full or the repairer is gone. Every change of maintenance after
 * loading goes through UpdateMaintenance, which clamps, saves, refreshes the icons and asks for
 * repair. IsOccupiedByCustomer, IsBeingRepaired and repairer_ decide which of the two may start.
 */
#include "Machines/ArcadeMachine.h"

#include "Customer/Customer.h"
#include "Customer/CustomerAnimationController.h"
#include "CustomerQueue/MachineCustomerQueue.h"
#include "Employee/RepairerManager.h"
#include "Machines/MachineIcons.h"
#include "Player/Player.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/CustomTimedWait.h"
#include "WorkPlaces/PlayerCharacter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Ostrel {

using SaveUtility::SimpleSave;

// Asks whether another customer may be sent here, so room in the line counts. IsAvailableToUse
// instead asks whether the front customer can be taken now, so it looks at the assigned customer
// and the occupied flag.
bool ArcadeMachine::IsTargetAvailable() const {
    return !IsBeingRepaired && maintenance > kWornThreshold && !IsLineFull();
}

bool ArcadeMachine::IsAvailableToUse() const {
    return maintenance > kWornThreshold && !assignedCustomer && !IsOccupiedByCustomer;
}

void ArcadeMachine::Start() {
    // The key must be built first, because both the load and the save inside UpdateMaintenance use
    // it.
    saveKey_ = SaveKey();
    if (SimpleSave* store = SimpleSave::Instance()) maintenance = store->GetData<float>(saveKey_, 1.0f);
    if (RepairerManager* repairers = RepairerManager::Instance()) repairers->AddTarget(this);
    // Passing the loaded value through brings the icons in line with it and raises the repair
    // request for a machine saved as worn. It runs after AddTarget, so a callback set during that
    // call would already be in place.
    UpdateMaintenance(maintenance);
}

void ArcadeMachine::OnDestroy() {
    if (RepairerManager* repairers = RepairerManager::Instance()) repairers->RemoveTarget(this);
}

void ArcadeMachine::UpdateMaintenance(float v) {
    // Only exactly -1 means no change. Other negative values are clamped: maintenance 0.03 less a
    // wear of 0.04 gives -0.01, which is stored as 0.
    if (v == kNoChange) return;
    maintenance = std::clamp(v, 0.0f, 1.0f);
    if (SimpleSave* store = SimpleSave::Instance()) store->SetData<float>(saveKey_, maintenance);
    MachineIcons::TweenFill(MaintenanceIcon.Get(), maintenance, 0.4f);
    const bool worn = maintenance <= kWornThreshold;
    // Repair adds to maintenance in small steps that may still lie below the threshold, so the
    // request is held back while a repair runs.
    if (worn && !IsBeingRepaired) onRepairNeed_.Invoke(this);
    MachineIcons::Show(ArcadeMachineDisabledIcon.Get(), worn);
    MachineIcons::Show(MaintenanceIcon_Dangerous.Get(), worn);
}

void ArcadeMachine::OnTriggerEnter(Engine::Collider& other) {
    TryStartUse(other, false);
}

void ArcadeMachine::OnTriggerStay(Engine::Collider& other) {
    TryStartUse(other, true);
    TryStartRepair(other);
}

void ArcadeMachine::TryStartUse(Engine::Collider& other, bool staying) {
    if (IsOccupiedByCustomer || (staying && IsBeingRepaired)) return;
    Customer* customer = other.GetComponent<Customer>();
    if (!customer || customer->CustomerState != Customer::CustomerStates::MovingToTarget) return;
    // The limit here is zero, not kWornThreshold: a customer already assigned still gets its game
    // at maintenance 0.03, though no new customer would be sent.
    if (customer != assignedCustomer.Get() || maintenance <= 0) return;
    // Occupied from here, so a second contact in the same step starts nothing.
    IsOccupiedByCustomer = true;
    StartCoroutine(Use(Engine::Ref<Customer>(customer)));
}

// The customer is held as a Ref and looked up again after the wait, since it may be destroyed
// while playing. Wear and clean-up run either way, so the machine doesn't stay occupied by a lost
// customer.
Engine::Routine ArcadeMachine::Use(Engine::Ref<Customer> customer) {
    MachineIcons::Show(ActiveScreen.Get(), true);
    IsOccupiedByCustomer = true;
    if (Customer* c = customer.Get()) {
        OnCustomerOccupyMachine.Raise(c);
        c->HandleCustomerOccupyTarget();
        if (Engine::Transform* stay = CustomerStayPosition.Get()) {
            Engine::Tweens::Move(c->transform(), stay->position(), 0.25f);
            Engine::Tweens::Rotate(c->transform(), stay->eulerAngles(), 0.25f, Engine::RotateMode::Shortest);
        }
        if (CustomerAnimationController* animation = c->CustomerAnimationController())
            animation->SetBool("ArcadeMachine", true);
    }
    co_yield CustomTimedWait::Seconds(CustomerUsageDuration());

    if (Customer* c = customer.Get()) {
        if (CustomerAnimationController* animation = c->CustomerAnimationController())
            animation->SetBool("ArcadeMachine", false);
        c->Leave();
        OnCustomerLeaveMachine.Raise(this, c);
    }
    // One game costs 0.0125 to 0.05, so a full machine reaches the worn threshold after roughly 19
    // to 76 games without repair.
    UpdateMaintenance(maintenance - Engine::Random::Range(kMinWearPerGame, kMaxWearPerGame));
    assignedCustomer.Reset();
    MachineIcons::Show(ActiveScreen.Get(), false);
    // Cleared last, so IsAvailableToUse stays false during the leave event and the wear update.
    IsOccupiedByCustomer = false;
}

void ArcadeMachine::TryStartRepair(Engine::Collider& other) {
    if (IsOccupiedByCustomer || IsBeingRepaired || maintenance >= 1.0f || repairer_) return;
    IRepairer* worker = other.GetComponent<IRepairer>();
    if (!worker || !worker->IsAvailableToRepair()) return;
    // Set before HandleRepairStarted, so Repairer() already names the worker during that call. A
    // filled repairer_ also keeps a second worker out.
    repairer_ = worker;
    worker->HandleRepairStarted();
    IsBeingRepaired = true;
    Engine::Image* icon = MaintenanceIcon.Get();
    MachineIcons::KillTweens(icon);
    MachineIcons::Pulse(icon, 1.1f, 0.25f, -1);
    MachineIcons::Fade(CircularGlow.Get(), 1.0f, 0.4f);
}

void ArcadeMachine::Update() {
    if (const Player* player = Player::Instance())
        MachineIcons::Show(MaintenanceMode.Get(), player->IsRepairing);
    if (!IsBeingRepaired) return;
    IRepairer* worker = repairer_.Get();
    if (!worker) {
        StopRepair();
        return;
    }
    // Speed is maintenance per second: at 0.2, going from 0.05 to 1 takes 4.75 seconds. Each step
    // is saved, so a repair broken off keeps its progress.
    UpdateMaintenance(maintenance + worker->RepairingSpeed() * Engine::Time::DeltaTime());
    if (maintenance >= 1.0f) StopRepair();
}

// Ends a repair whether it is finished, abandoned or has lost its worker; in the last case no
// callbacks run. The worker is released only after the callbacks, so they can still read
// Repairer(). The flag passed on is true only for full maintenance: leaving at 0.6 gives false.
void ArcadeMachine::StopRepair() {
    if (IsBeingRepaired) {
        const float m = maintenance;
        if (IRepairer* worker = repairer_.Get()) {
            worker->HandleRepairCompleted(this);
            InvokeForPlayer(worker, onRepaired_, this, m >= 1.0f);
        }
    }
    repairer_.Reset();
    IsBeingRepaired = false;
    Engine::Image* icon = MaintenanceIcon.Get();
    MachineIcons::KillTweens(icon);
    // The pulse may have been cut off at any size, so the icon is brought back to its normal
    // scale.
    MachineIcons::ScaleTo(icon, 1.0f, 0.1f);
    MachineIcons::Fade(CircularGlow.Get(), 0.0f, 0.4f);
}

void ArcadeMachine::OnTriggerExit(Engine::Collider& other) {
    IRepairer* worker = other.GetComponent<IRepairer>();
    // The null test matters: without it, a collider with no repairer would equal an empty
    // repairer_ and call StopRepair.
    if (worker && worker == repairer_.Get()) StopRepair();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<ArcadeMachine>("ArcadeMachine")
                                .Inherits<MachineBase>()
                                .Field("SaveData", &ArcadeMachine::SaveData)
                                .Field("CustomerStayPosition", &ArcadeMachine::CustomerStayPosition)
                                .Field("WorkPosition", &ArcadeMachine::workPosition)
                                .Field("ID", &ArcadeMachine::workID)
                                .Field("MaintenanceIcon", &ArcadeMachine::MaintenanceIcon)
                                .Field("MaintenanceIcon_Dangerous", &ArcadeMachine::MaintenanceIcon_Dangerous)
                                .Field("ArcadeMachineDisabledIcon", &ArcadeMachine::ArcadeMachineDisabledIcon)
                                .Field("MaintenanceMode", &ArcadeMachine::MaintenanceMode)
                                .Field("CircularGlow", &ArcadeMachine::CircularGlow)
                                .Field("ActiveScreen", &ArcadeMachine::ActiveScreen);
}

} // namespace Ostrel
