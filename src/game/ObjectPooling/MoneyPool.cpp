/*
 * Builds on the inherited queue: a bill is taken and dressed for its flight, and stripped again
 * once the queue has accepted it back.
 */
#include "ObjectPooling/MoneyPool.h"

#include "Player/Player.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Ostrel::Pooling {

Money* MoneyPool::SpawnMoney(Engine::Vector3 position, Engine::Quaternion rotation, int value) {
    Money* money = GetObject(nullptr);
    if (!money) return nullptr;
    money->transform()->SetPositionAndRotation(position, rotation);
    money->SetValue(value);
    // The flight starts at the spawn point's x and z, at the player's height (the spawn height without one).
    Engine::Vector3 start = position;
    // A spawn at (2, 0, 5) with the player at height 1 gives the start (2, 1, 5), while the bill
    // itself stays at (2, 0, 5).
    if (Player* player = Player::Instance()) start.y = player->transform()->position().y;
    money->ResetBlastStartPosition(start);
    money->ResetBlasting();
    return money;
}

void MoneyPool::DespawnMoney(Money* money) {
    // A refused bill is missing or already idle, so it must not be reset or even dereferenced.
    if (!ReturnObject(money)) return;
    ResetMoney(*money);
}

void MoneyPool::ResetMoney(Money& money) {
    money.SetValue(0);
    if (money.HasTarget()) money.ResetTarget();
    money.ResetBlasting();
    if (auto* box = money.GetComponent<Engine::BoxCollider>(); box && !box->isTrigger())
        box->SetIsTrigger(true);
    if (auto* body = money.GetComponent<Engine::Rigidbody>()) Engine::Object::Destroy(body);
}

namespace {
const auto g_registration =
    PoolAsset<Money>::WithPoolFields(Engine::TypeRegistry::Record<MoneyPool>("MoneyPool"));
}

} // namespace Ostrel::Pooling
