/*
 * Ties the upgrade payment base to one employee, which serves both as the upgradable the base
 * works with and as the receiver of the upgrade.
 */
#include "PaymentHandler/EmployeeUpgradePaymentHandler.h"

#include "engine/content/TypeRegistry.h"

namespace Ostrel {

void EmployeeUpgradePaymentHandler::TakeUpgradable() {
    attachedUpgradable = attachedEmployee.Get();
}

void EmployeeUpgradePaymentHandler::UpgradeAttached() {
    // With no employee attached the call does nothing.
    if (EmployeeBase* employee = attachedEmployee.Get()) employee->UpgradeEmployee();
}

namespace {
const auto g_registration =
    Engine::TypeRegistry::Component<EmployeeUpgradePaymentHandler>("EmployeeUpgradePaymentHandler")
        .Inherits<UpgradePaymentHandlerBase>()
        .Field("attachedEmployee", &EmployeeUpgradePaymentHandler::attachedEmployee);
}

} // namespace Ostrel
