#pragma once
// EmployeeUpgradePaymentHandler: the upgrade point of an employee; a paid upgrade raises its level by one.
#include "Employee/EmployeeBase.h"
#include "PaymentHandler/UpgradePaymentHandlerBase.h"

#include "engine/core/Ref.h"

namespace Ostrel {

class EmployeeUpgradePaymentHandler : public UpgradePaymentHandlerBase {
public:
    Engine::Ref<EmployeeBase> attachedEmployee;

protected:
    void TakeUpgradable() override;
    void UpgradeAttached() override;
};

} // namespace Ostrel
