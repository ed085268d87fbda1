#include "Money/MoneyManager.h"

#include "Money/MoneyStackManager.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace Ostrel {

void MoneyManager::Awake() {
    if (!instance_.Claim(this)) {
        isDuplicate_ = true;
        return;
    }
}

void MoneyManager::Start() {
    if (isDuplicate_) return;
    RestoreSpawnedMoney().Forget();
}

void MoneyManager::OnDestroy() {
    instance_.Release(this);
}

Engine::Task<void> MoneyManager::RestoreSpawnedMoney() {
    if (!moneyPool) {
        Logging::Logger::Log(
            "Money pool object is not found for MoneyManager. Destroying MoneyManager as it won't "
            "work properly.",
            Logging::LogLevel::Error, this);
        Engine::Object::Destroy(gameObject());
        co_return;
    }
    // The saved list is read before the wait, so that a bill spawned meanwhile cannot overwrite it first.
    const bool readAtStart = SaveUtility::SimpleSave::Instance() != nullptr;
    std::optional<MoneySaveDataList> saved = ReadSavedList();
    co_await Engine::Async::Delay(kRestoreDelay);
    if (!readAtStart) saved = ReadSavedList();
    if (!saved || !saved->MoneyDataList) co_return;
    for (const MoneySaveData& record : *saved->MoneyDataList) {
        MoneyStackManager* stacks = MoneyStackManager::Instance();
        if (MoneyStackBase* stack = stacks ? stacks->GetNearestMoneyStack(record.WorldPosition) : nullptr)
            stack->SpawnMoney(record.Value);
        else
            SpawnMoneyOnWorld(record.WorldPosition, record.WorldRotation, record.Value);
    }
}

std::optional<MoneySaveDataList> MoneyManager::ReadSavedList() const {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    if (!store || !store->HasKey(saveDataKey)) return std::nullopt;
    return store->GetData<MoneySaveDataList>(saveDataKey, MoneySaveDataList{});
}

Engine::GameObject* MoneyManager::SpawnMoneyOnWorld(Engine::Vector3 position, Engine::Quaternion rotation,
                                                    int value) {
    Pooling::MoneyPool* pool = moneyPool.Get();
    if (!pool) return nullptr;
    Money* money = pool->SpawnMoney(position, rotation, value);
    if (!money) return nullptr;
    if (value != 0) List(money);
    return money->gameObject();
}

Money* MoneyManager::SpawnMoneyRandomPositionRotation(Engine::Vector3 position, int value,
                                                      Engine::Transform* target) {
    Pooling::MoneyPool* pool = moneyPool.Get();
    if (!pool) return nullptr;
    const Engine::Vector3 offset{Engine::Random::Range(-kSpawnJitterXZ, kSpawnJitterXZ),
                                 Engine::Random::Range(0.0f, kSpawnJitterUp),
                                 Engine::Random::Range(-kSpawnJitterXZ, kSpawnJitterXZ)};
    const float r = static_cast<float>(Engine::Random::Range(0, 360));
    Money* money = pool->SpawnMoney(position + offset, Engine::Quaternion::Euler({r, r, r}), value);
    if (!money) return nullptr;
    money->HandleOnSpawned(target);
    if (value != 0) List(money);
    return money;
}

void MoneyManager::List(Money* money) {
    spawnedMoneyList.emplace_back(money);
    SaveSpawnedMoneyDatas();
}

bool MoneyManager::IsListed(const Money* money) const {
    return std::any_of(spawnedMoneyList.begin(), spawnedMoneyList.end(),
                       [money](const Engine::Ref<Money>& m) { return m.Get() == money; });
}

void MoneyManager::ReturnMoneyToPool(Money* money) {
    if (!money) return;
    auto it = std::find_if(spawnedMoneyList.begin(), spawnedMoneyList.end(),
                           [money](const Engine::Ref<Money>& m) { return m.Get() == money; });
    if (it != spawnedMoneyList.end()) {
        spawnedMoneyList.erase(it);
        SaveSpawnedMoneyDatas();
    }
    if (Pooling::MoneyPool* pool = moneyPool.Get()) pool->DespawnMoney(money);
}

void MoneyManager::SaveSpawnedMoneyDatas() {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    if (!store) return;
    spawnedMoneyDatas.clear();
    for (const Engine::Ref<Money>& ref : spawnedMoneyList) {
        Money* money = ref.Get();
        if (!money || money->Value <= 0) continue;
        spawnedMoneyDatas.push_back(
            MoneySaveData{money->transform()->position(), money->transform()->rotation(), money->Value});
    }
    store->SetData<MoneySaveDataList>(saveDataKey, MoneySaveDataList{spawnedMoneyDatas});
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MoneyManager>("MoneyManager")
                                .Field("moneyPool", &MoneyManager::moneyPool);
}

} // namespace Ostrel
