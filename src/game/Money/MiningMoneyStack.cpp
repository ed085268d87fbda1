/*
 * Makes the money generated by mining rigs fly from the rig to a slot of the stack. A rig's event
 * reaches HandleGenerateMoney, which remembers the rig and calls SpawnMoney; the two spawn
 * handlers then cover a free slot and a full stack. Both take the start point from SourceRig and
 * share FlyToSlot for the movement.
 */
#include "Money/MiningMoneyStack.h"

#include "Machines/MiningRig.h"

#include "Money/Money.h"
#include "Money/MoneyManager.h"
#include "Utils/Extensions.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tweens/Tweens.h"

namespace Ostrel {

void MiningMoneyStack::HandleCreated() {
    MoneyStackBase::HandleCreated();
    for (const auto& entry : miningRigs)
        if (MiningRig* rig = entry.Get())
            subscriptions_.emplace_back(
                entry, rig->OnMoneyGenerated.Subscribe(
                           this, [this](Engine::Transform* t, int v) { HandleGenerateMoney(t, v); }));
}

void MiningMoneyStack::OnDestroy() {
    for (const auto& [rig, id] : subscriptions_)
        if (MiningRig* r = rig.Get()) r->OnMoneyGenerated.Unsubscribe(id);
    subscriptions_.clear();
    MoneyStackBase::OnDestroy();
}

void MiningMoneyStack::HandleGenerateMoney(Engine::Transform* rig, int revenue) {
    // Set before SpawnMoney, because the spawn handlers read it through SourceRig to place the new
    // bill.
    currentRig = rig;
    currentRevenue = revenue;
    SpawnMoney(revenue);
    OnMoneySpawnedOnStack.Invoke();
}

int MiningMoneyStack::GetMoneyCount() const {
    int count = 0;
    // A bill still flying counts too, since FlyToSlot makes it a child of the slot at the start of
    // the flight.
    for (const auto& ref : moneyStackPositions)
        if (MoneyStackPosition* slot = ref.Get(); slot && slot->transform()->childCount() > 0) ++count;
    return count;
}

// Falls back from the rig that paid last to the first listed rig that still exists, then to the
// stack itself, so the result can be dereferenced without a check.
Engine::Transform* MiningMoneyStack::SourceRig() const {
    if (Engine::Transform* rig = currentRig.Get()) return rig;
    for (const auto& entry : miningRigs)
        if (MiningRig* rig = entry.Get()) return rig->transform();
    return transform();
}

namespace {
// A bill that flies from the rig to its slot does not take part in the flight to the player meanwhile.
void FlyToSlot(Money* bill, MoneyStackPosition* slot, bool returnWhenDone) {
    // Parented before the tween, so that the local target of zero is the slot's own origin.
    bill->transform()->SetParent(slot->transform(), true);
    bill->SetEnabled(false);
    // The callback holds a reference instead of the raw pointer, because the bill may be destroyed
    // before the tween ends.
    Engine::Ref<Money> ref(bill);
    Engine::Tweens::LocalMove(bill->transform(), Engine::Vector3::Zero(), MiningMoneyStack::kFlyToSlotSeconds)
        .OnKill([ref, returnWhenDone] {
            Money* money = ref.Get();
            if (!money) return;
            // Enabling runs Money::OnEnable, which takes the place reached as the start of the
            // bill's next flight.
            money->SetEnabled(true);
            if (!returnWhenDone) return;
            if (MoneyManager* manager = MoneyManager::Instance()) manager->ReturnMoneyToPool(money);
        });
}
} // namespace

void MiningMoneyStack::HandleSpawnMoney(MoneyStackPosition* slot, int value) {
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager) return;
    Engine::GameObject* bill = manager->SpawnMoneyOnWorld(SourceRig()->position(), StackRotation(), value);
    if (Money* money = bill ? bill->GetComponent<Money>() : nullptr) FlyToSlot(money, slot, false);
}

void MiningMoneyStack::HandleAvailableSlotIsNull(int value) {
    MoneyManager* manager = MoneyManager::Instance();
    if (!manager || moneyStackPositions.empty()) return;
    MoneyStackPosition* randomSlot = Extensions::GetRandom(moneyStackPositions).Get();
    if (randomSlot) {
        // This bill is only for show: with value 0 the manager does not list or save it, and it
        // goes back to the pool on arrival.
        Engine::GameObject* effect = manager->SpawnMoneyOnWorld(SourceRig()->position(), StackRotation(), 0);
        if (Money* money = effect ? effect->GetComponent<Money>() : nullptr)
            FlyToSlot(money, randomSlot, true);
    }
    MoneyStackPosition* last = moneyStackPositions.back().Get();
    Money* bill = last ? last->Money() : nullptr;
    if (!bill) return;
    // The worth goes onto the bill in the last slot instead of a new one: a bill of 10 that
    // receives 25 is then worth 35.
    bill->Value += value;
    // A resting bill's record is not refreshed by itself, so the change has to be reported before
    // the save below.
    manager->NoteChanged(bill);
    manager->SaveSpawnedMoneyDatas();
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MiningMoneyStack>("MiningMoneyStack")
                                .Inherits<MoneyStackBase>()
                                .Field("miningRigs", &MiningMoneyStack::miningRigs);
} // namespace

} // namespace Ostrel
