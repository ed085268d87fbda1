#pragma once
// MoneyManager: spawns and returns every bill through the money pool, and keeps the bills of non-zero value
// in the key-value store under "moneySaveDatas", so that they are restored 1.5 s after the next start: onto
// the nearest stack within the stack manager's threshold, or loose where they lay.
//
// Each spawn, return or change of a listed bill records the bills' places and worth as they are at that
// moment, as one save of the whole list would; the list is written into the store only when the store next
// reads that key or saves, so that a café full of bills does not re-encode them all at every tip. Only the
// bills that may have changed since the last record (awake ones) are read again.
#include "Money/Money.h"
#include "ObjectPooling/MoneyPool.h"
#include "SaveUtility/CopyOnWrite.h"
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
    // Rebuilt when the list is written into the store at once (as the manager goes).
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
    // Records the listed bills as they are now and marks the saved list for writing.
    void SaveSpawnedMoneyDatas();

    bool IsListed(const Money* money) const;
    // A listed bill whose worth (or place) changed by other means than its own: the next record reads it
    // again.
    void NoteChanged(Money* money) { Unsettle(money); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class Money;
    // A listed bill as the last record saw it; `saved` is false for one of no worth or destroyed.
    struct Record {
        MoneySaveData data;
        bool saved = false;
    };

    Engine::Task<void> RestoreSpawnedMoney();
    void List(Money* money);
    std::optional<MoneySaveDataList> ReadSavedList() const;
    // A listed bill woke: its record may fall behind.
    void Unsettle(Money* money);
    void Settle(Money* money);
    // A listed bill is being destroyed: the next record drops it.
    void Lost(Money* money);
    void RecordChanges();
    MoneySaveDataList SavedList();
    static MoneySaveDataList SavedListOf(const std::vector<Record>& records);
    void WriteSavedListNow();

    // By the place in spawnedMoneyList; a save shares them while its worker makes the list.
    SaveUtility::CopyOnWrite<std::vector<Record>> records_;
    std::vector<Money*> unsettled_; // listed bills whose record may be behind
    std::vector<size_t> lost_;      // places of listed bills destroyed since the last record

    bool isDuplicate_ = false;
    static inline SceneInstance<MoneyManager, DuplicateRule::DestroyComponent> instance_;
};

} // namespace Ostrel
