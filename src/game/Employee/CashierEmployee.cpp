/*
 * Keeps a cashier tied to one counter. Start registers it with the customer manager; Update then
 * holds it at the counter's seat, or asks the manager for a free counter while it has none.
 * ResetCounter only drops the reference, so the next Update searches again.
 */
#include "Employee/CashierEmployee.h"

#include "CustomerManager/CustomerManager.h"
#include "Employee/EmployeeAnimation.h"
#include "Employee/EmployeeAnimationKeys.h"
#include "Employee/EmployeeMovement.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel {

void CashierEmployee::Start() {
    if (CustomerManager* manager = CustomerManager::Instance()) manager->RegisterCashier(this);
}

void CashierEmployee::Update() {
    if (Counter* counter = targetCounter.Get()) {
        // A counter that let its cashier go (it left the trigger while being placed) gets it back.
        if (!counter->CurrentCashier()) counter->AssignCashier(this);
        seat_.SetPosition(*transform(), counter->CashierSeatPosition());
        return;
    }
    CustomerManager* manager = CustomerManager::Instance();
    Counter* free = nullptr;
    if (manager && manager->GetAvailableCounterForCashier(free)) {
        free->AssignCashier(this);
        targetCounter = free;
    }
}

// The jump to the seat, the 180 degree turn and the PCDesk pose happen once, as nothing clears
// isSitting. At a later counter this returns at once, and the position comes from the seat write
// in Update.
void CashierEmployee::HandleCashierSit(Engine::Vector3 seatPosition) {
    if (isSitting) return;
    if (EmployeeMovement* movement = Movement()) movement->DisableAgent(false);
    transform()->SetPosition(seatPosition);
    transform()->SetRotation(Engine::Quaternion::Euler({0, 180, 0}));
    if (EmployeeAnimation* animation = Animation()) animation->SetBool(EmployeeAnimationKeys::PCDesk, true);
    isSitting = true;
}

void CashierEmployee::ResetCounter() {
    targetCounter.Reset();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<CashierEmployee>("CashierEmployee")
                                .Inherits<EmployeeBase>()
                                .Field("WorkerID", &CashierEmployee::workerId);
}

} // namespace Ostrel
