#pragma once
// MoneyStackBase: bills piling up on editor-placed slots, filled in list order. Each stack kind decides what
// money it receives and what happens when all of its slots are taken; by default the overflow is added to
// the bill on the first slot.
#include "Money/MoneyStackPosition.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Ostrel {

class MoneyStackBase : public Engine::Component {
public:
    std::vector<Engine::Ref<MoneyStackPosition>> moneyStackPositions;
    // Euler angles in degrees given to stacked bills.
    Engine::Vector3 moneyRotation{0, 270, 0};

    // The first free slot gets the bill; with none free, the overflow rule.
    void SpawnMoney(int value);
    void SpawnMoneyOnStack(int value) { SpawnMoney(value); }

    // The first free slot in list order, or none.
    MoneyStackPosition* FirstAvailableSlot() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The creation step: registers with the stack manager.
    virtual void HandleCreated();
    virtual void HandleSpawnMoney(MoneyStackPosition* slot, int value);
    virtual void HandleAvailableSlotIsNull(int value);
    Engine::Quaternion StackRotation() const;
};

} // namespace Ostrel
