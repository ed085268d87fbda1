/*
 * Places bills on a stack's slots and registers the stack for look-ups by position. SpawnMoney
 * searches the slots, then passes the value either to a new bill from MoneyManager or to the
 * overflow rule. Occupancy is not stored: a slot counts as taken because the bill becomes its
 * child.
 */
#include "Money/MoneyStackBase.h"

#include "Money/Money.h"
#include "Money/MoneyManager.h"
#include "Money/MoneyStackManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel {

void MoneyStackBase::Awake() {
    HandleCreated();
}

void MoneyStackBase::HandleCreated() {
    if (MoneyStackManager* manager = MoneyStackManager::Instance()) manager->RegisterMoneyStack(this);
}

void MoneyStackBase::OnDestroy() {
    if (MoneyStackManager* manager = MoneyStackManager::Instance()) manager->UnregisterMoneyStack(this);
}

MoneyStackPosition* MoneyStackBase::FirstAvailableSlot() const {
    for (const auto& ref : moneyStackPositions)
        if (MoneyStackPosition* slot = ref.Get(); slot && slot->IsAvailable()) return slot;
    return nullptr;
}

void MoneyStackBase::SpawnMoney(int value) {
    if (MoneyStackPosition* slot = FirstAvailableSlot())
        HandleSpawnMoney(slot, value);
    else
        HandleAvailableSlotIsNull(value);
}

Engine::Quaternion MoneyStackBase::StackRotation() const {
    return Engine::Quaternion::Euler(moneyRotation);
}

void MoneyStackBase::HandleSpawnMoney(MoneyStackPosition* slot, int value) {
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) return;
    Engine::GameObject* bill =
        manager->SpawnMoneyOnWorld(slot->transform()->position(), StackRotation(), value);
    // Parenting is what takes the slot. Without it the next SpawnMoney would pick the same slot
    // again.
    if (bill) bill->transform()->SetParent(slot->transform(), true);
}

// With every slot taken, a first bill worth 5 that receives 3 becomes worth 8, and no object is
// spawned.
void MoneyStackBase::HandleAvailableSlotIsNull(int value) {
    if (moneyStackPositions.empty()) return;
    MoneyStackPosition* first = moneyStackPositions.front().Get();
    Money* bill = first ? first->Money() : nullptr;
    if (!bill) return;
    bill->Value += value;
    if (MoneyManager* manager = MoneyManager::Instance()) {
        // Records reread only bills marked as possibly changed, so this must precede the save, or
        // the old worth would be kept.
        manager->NoteChanged(bill);
        manager->SaveSpawnedMoneyDatas();
    }
}

namespace {
const auto g_registration = Engine::TypeRegistry::Abstract<MoneyStackBase>("MoneyStackBase")
                                .Field("moneyStackPositions", &MoneyStackBase::moneyStackPositions)
                                .Field("moneyRotation", &MoneyStackBase::moneyRotation);
}

} // namespace Ostrel
