#pragma once
// MoneyManager: spawns and returns every bill through the money pool, and keeps the bills of non-zero value
// in the key-value store under "moneySaveDatas", so that they are restored 1.5 s after the next start: onto
// the nearest stack within the stack manager's threshold, or loose where they lay.
#include "Money/Money.h"
#include "ObjectPooling/MoneyPool.h"
#include "SaveUtility/MoneySaveData.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "Utils/SceneInstance.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <vector>

namespace Ostrel {

class MoneyManager : public Engine::Component {
public:
    Engine::Ref<Pooling::MoneyPool> moneyPool;

    // Bills of non-zero value spawned here and not yet returned, in spawn order.
    std::vector<Engine::Ref<Money>> spawnedMoneyList;
    // Rebuilt at every save.
    std::vector<MoneySaveData> spawnedMoneyDatas;
    std::string saveDataKey = "moneySaveDatas";

    static constexpr float kRestoreDelay = 1.5f;
    static constexpr float kSpawnJitterXZ = 0.7f;
    static constexpr float kSpawnJitterUp = 0.55f;

    // The first manager; a later one destroys itself.
    static MoneyManager* Instance() { return instance_.Get(); }

    // A bill from the pool; a bill of non-zero value is listed and the list saved. Null without a pool.
    Engine::GameObject* SpawnMoneyOnWorld(Engine::Vector3 position, Engine::Quaternion rotation, int value);
    // A bill near `position` at a random turn, sent to `target` (or to the player when none).
    Money* SpawnMoneyRandomPositionRotation(Engine::Vector3 position, int value, Engine::Transform* target);
    // Back to the pool; a listed bill leaves the list, which is saved.
    void ReturnMoneyToPool(Money* money);
    void SaveSpawnedMoneyDatas();

    bool IsListed(const Money* money) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<void> RestoreSpawnedMoney();
    void List(Money* money);
    std::optional<MoneySaveDataList> ReadSavedList() const;

    bool isDuplicate_ = false;
    static inline SceneInstance<MoneyManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
