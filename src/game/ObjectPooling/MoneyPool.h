#pragma once
// MoneyPool: the pool of bills. Spawning places and values a bill; despawning resets it for its next use.
#include "Money/Money.h"
#include "ObjectPooling/PoolAsset.h"

#include "engine/math/Vector.h"

namespace Ostrel::Pooling {

class MoneyPool : public PoolAsset<Money> {
public:
    // A bill at the given place and worth, its flight start point at the spawn position; nothing when the
    // pool cannot make one.
    Money* SpawnMoney(Engine::Vector3 position, Engine::Quaternion rotation, int value);
    // Back into the pool, then reset (worth 0, no target, not flying, collider a trigger, no physics body).
    void DespawnMoney(Money* money);

private:
    static void ResetMoney(Money& money);
};

} // namespace Ostrel::Pooling
