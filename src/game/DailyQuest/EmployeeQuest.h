#pragma once
// EmployeeQuest: the base of the two employee quests. It counts one of the employee events whose kind is
// `employeeType`, or any kind when that is Any.
#include "DailyQuest/DailyQuestBase.h"
#include "Employee/EmployeeType.h"
#include "WorkPlaces/Callback.h"

namespace Ostrel {

class EmployeeQuest : public DailyQuestBase {
public:
    EmployeeType employeeType = EmployeeType::Any; // editor-set

    bool Counts(EmployeeType type) const { return employeeType == EmployeeType::Any || type == employeeType; }

    void StartQuest() override;
    void StopCounting() override;

protected:
    // The game event this kind counts.
    virtual Callback<EmployeeType>& CountedEvent() const = 0;

private:
    Callback<EmployeeType>::Handler counter_;
    bool counting_ = false;
};

// Counts hires: an employee's zone bought.
class HireEmployeeQuest : public EmployeeQuest {
protected:
    Callback<EmployeeType>& CountedEvent() const override;
};

// Counts level-ups: an employee's paid upgrade.
class EmployeeUpgradeQuest : public EmployeeQuest {
protected:
    Callback<EmployeeType>& CountedEvent() const override;
};

} // namespace Ostrel
