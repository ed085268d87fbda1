/*
 * Derives a slot's state from its transform's children and frees the slot when the player collects
 * its bill. Start subscribes to the player's collection event, and OnDestroy ends that
 * subscription, whose callback holds this slot.
 */
#include "Money/MoneyStackPosition.h"

#include "Money/Money.h"
#include "Player/Player.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"

namespace Ostrel {

bool MoneyStackPosition::IsAvailable() const {
    return transform()->childCount() == 0;
}

Money* MoneyStackPosition::Money() const {
    if (transform()->childCount() == 0) return nullptr;
    // The type is qualified because inside this class plain Money names the method.
    return transform()->GetChild(0)->GetComponent<Ostrel::Money>();
}

void MoneyStackPosition::Start() {
    if (Player* player = Player::Instance())
        collectedSubscription_ = player->OnPlayerCollectedMoney.Subscribe(
            this, [this](Ostrel::Money* money) { HandlePlayerCollectedMoney(money); });
}

void MoneyStackPosition::OnDestroy() {
    if (Player* player = Player::Instance(); player && collectedSubscription_)
        player->OnPlayerCollectedMoney.Unsubscribe(collectedSubscription_);
    collectedSubscription_ = 0;
}

void MoneyStackPosition::HandlePlayerCollectedMoney(Ostrel::Money* money) {
    if (!money || transform()->childCount() == 0) return;
    // Every slot hears of every collected bill, so one that holds another bill must ignore the
    // event.
    if (transform()->GetChild(0) != money->transform()) return;
    money->transform()->SetParent(nullptr, true);
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MoneyStackPosition>("MoneyStackPosition");
}

} // namespace Ostrel
