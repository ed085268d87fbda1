#pragma once
// CashierEmployee: takes the first counter without a cashier, sits at its cashier seat and stays there; the
// counter checks customers out while a cashier sits. When a counter is unregistered every cashier forgets
// its counter and takes the first free one again the next frame.
#include "Counter/Counter.h"
#include "Employee/EmployeeBase.h"
#include "WorkPlaces/ICashier.h"

#include "engine/core/PoseWriteCache.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Ostrel {

class CashierEmployee : public EmployeeBase, public ICashier {
public:
    int workerId = 0; // editor-set ("WorkerID"); does not choose the counter

    // ICashier: a counter seats this cashier.
    void HandleCashierSit(Engine::Vector3 seatPosition) override;
    // IWorker
    int WorkerID() const override { return workerId; }
    Engine::GameObject* WorkerObject() const override { return gameObject(); }

    // Forget the counter (called by the customer manager when any counter is unregistered).
    void ResetCounter();
    Counter* TargetCounter() const { return targetCounter.Get(); }
    bool IsSitting() const { return isSitting; }

    void Start() override;
    void Update() override;

private:
    Engine::Ref<Counter> targetCounter;
    bool isSitting = false;
    Engine::PoseWriteCache seat_; // the seat's position is written every frame
};

} // namespace Ostrel
