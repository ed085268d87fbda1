/*
 * Spawns bills from the pool and saves those with a value, so that they come back after a restart.
 * spawnedMoneyList and records_ run in parallel: the same index in both means the same bill, which
 * keeps that index in listIndex_. Bills whose record may be behind wait in unsettled_, and
 * destroyed ones leave their index in lost_. RecordChanges works through these two lists before a
 * save, so settled bills cost nothing there. Start reads the saved list back and spawns its bills
 * after a delay.
 */
#include "Money/MoneyManager.h"

#include "Money/MoneyStackManager.h"
#include "Money/RestingBills.h"
#include "SaveUtility/MoneySaveDataList.h"
#include "SaveUtility/SimpleSave.h"
#include "Utils/Logger.h"

#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>

namespace Ostrel {

void MoneyManager::Awake() {
    if (!instance_.Claim(this)) {
        // Keeps Start from restoring the saved bills a second time.
        isDuplicate_ = true;
        return;
    }
}

void MoneyManager::Start() {
    if (isDuplicate_) return;
    RestoreSpawnedMoney().Forget();
}

void MoneyManager::OnDestroy() {
    // A duplicate skips this block, so it cannot touch the saved list of the manager that holds
    // the instance.
    if (instance_.Get() == this) {
        WriteSavedListNow();
        // Bills can outlive the manager. With their indices back at -1 they no longer count as
        // listed anywhere.
        for (const Engine::Ref<Money>& ref : spawnedMoneyList)
            if (Money* money = ref.Get()) money->listIndex_ = money->unsettledIndex_ = -1;
        spawnedMoneyList.clear();
        records_.Write().clear();
        unsettled_.clear();
        lost_.clear();
    }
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
    // With no store at the start, the first read found nothing, so it is tried once more after the
    // wait.
    if (!readAtStart) saved = ReadSavedList();
    if (!saved || !saved->MoneyDataList) co_return;
    for (const MoneySaveData& record : *saved->MoneyDataList) {
        MoneyStackManager* stacks = MoneyStackManager::Instance();
        // With a stack available, the saved position only selects the nearest one and the stack
        // places the bill; otherwise the bill returns to its saved position and rotation.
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
    // Bills of value 0 are effects: they are neither listed nor saved.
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
    // One random angle serves all three axes.
    const float r = static_cast<float>(Engine::Random::Range(0, 360));
    Money* money = pool->SpawnMoney(position + offset, Engine::Quaternion::Euler({r, r, r}), value);
    if (!money) return nullptr;
    money->HandleOnSpawned(target);
    if (value != 0) List(money);
    return money;
}

void MoneyManager::List(Money* money) {
    // The size before the append is the new index: with three bills listed, the new one gets 3.
    // The list and the records must both grow before Unsettle and the save, which rely on that
    // index.
    money->listIndex_ = static_cast<int>(spawnedMoneyList.size());
    spawnedMoneyList.emplace_back(money);
    records_.Write().emplace_back();
    Unsettle(money);
    SaveSpawnedMoneyDatas();
}

bool MoneyManager::IsListed(const Money* money) const {
    return money && money->listIndex_ >= 0 &&
           static_cast<size_t>(money->listIndex_) < spawnedMoneyList.size() &&
           spawnedMoneyList[static_cast<size_t>(money->listIndex_)].Get() == money;
}

// Does nothing for a bill already waiting or not listed, so callers need not check first.
void MoneyManager::Unsettle(Money* money) {
    if (money->unsettledIndex_ >= 0 || !IsListed(money)) return;
    money->unsettledIndex_ = static_cast<int>(unsettled_.size());
    unsettled_.push_back(money);
}

void MoneyManager::Settle(Money* money) {
    if (money->unsettledIndex_ < 0) return;
    const size_t index = static_cast<size_t>(money->unsettledIndex_);
    // Fills the gap with the last entry: settling A in [A, B, C] gives [C, B], and C's index
    // becomes 0. If the bill is itself the last, it is moved onto itself, which is why its own -1
    // is set at the end.
    unsettled_[index] = unsettled_.back();
    unsettled_[index]->unsettledIndex_ = static_cast<int>(index);
    unsettled_.pop_back();
    money->unsettledIndex_ = -1;
}

// Leaves the list entry in place, so the indices of the other bills stay valid while bills are
// being destroyed; RecordChanges later takes the record out of the save. Settle is needed because
// unsettled_ holds raw pointers.
void MoneyManager::Lost(Money* money) {
    if (!IsListed(money)) return;
    Settle(money);
    lost_.push_back(static_cast<size_t>(money->listIndex_));
    money->listIndex_ = -1;
}

void MoneyManager::ReturnMoneyToPool(Money* money) {
    if (!money) return;
    if (IsListed(money)) {
        // Bills are mostly returned soon after they came: the entries behind it are few.
        const size_t index = static_cast<size_t>(money->listIndex_);
        Settle(money);
        // Cleared before the bill goes to the pool, so that a Wake during the despawn cannot put
        // it back among the unsettled.
        money->listIndex_ = -1;
        spawnedMoneyList.erase(spawnedMoneyList.begin() + static_cast<std::ptrdiff_t>(index));
        std::vector<Record>& records = records_.Write();
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
        for (size_t i = index; i < spawnedMoneyList.size(); ++i)
            if (Money* later = spawnedMoneyList[i].Get()) later->listIndex_ = static_cast<int>(i);
        // The erased entry moved the later ones down: after removing index 2, a lost index of 4
        // becomes 3 and one of 1 stays.
        for (size_t& lost : lost_)
            if (lost > index) --lost;
        SaveSpawnedMoneyDatas();
    }
    if (Pooling::MoneyPool* pool = moneyPool.Get()) pool->DespawnMoney(money);
}

void MoneyManager::RecordChanges() {
    // A resting bill does not move (nor change worth without NoteChanged), so its record stays true once
    // taken while it rests; one under a parent that moved wakes here.
    RestingBills::Get().WakeMovedStacked();
    if (unsettled_.empty() && lost_.empty()) return;
    std::vector<Record>& records = records_.Write();
    // Runs backwards because Settle moves the last entry into the gap, and from this end that
    // entry has already been handled.
    for (size_t i = unsettled_.size(); i-- > 0;) {
        Money* money = unsettled_[i];
        Record& record = records[static_cast<size_t>(money->listIndex_)];
        // A bill worth 0 or less keeps its record, so the indices still match, but is left out of
        // the saved list.
        record.saved = money->Value > 0;
        if (record.saved)
            record.data =
                MoneySaveData{money->transform()->position(), money->transform()->rotation(), money->Value};
        // An awake bill stays unsettled, since it may move again, and is recorded anew at the next
        // save.
        if (money->IsResting()) Settle(money);
    }
    for (size_t lost : lost_)
        if (lost < records.size()) records[lost].saved = false;
    lost_.clear();
}

// Static and fed only with records, so the list can be built from a shared copy without touching
// the manager or its bills.
MoneySaveDataList MoneyManager::SavedListOf(const std::vector<Record>& records) {
    std::vector<MoneySaveData> saved;
    saved.reserve(records.size());
    for (const Record& record : records)
        if (record.saved) saved.push_back(record.data);
    return MoneySaveDataList{std::move(saved)};
}

MoneySaveDataList MoneyManager::SavedList() {
    MoneySaveDataList list = SavedListOf(records_.Read());
    spawnedMoneyDatas = *list.MoneyDataList;
    return list;
}

void MoneyManager::SaveSpawnedMoneyDatas() {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    if (!store) return;
    // Done even while a write is pending, because that write reads the records and not the bills.
    RecordChanges();
    // One write is pending at a time; it reads the records as they are when it runs.
    if (store->HasPendingData(saveDataKey))
        store->MarkDirty();
    else
        store->SetDataLaterShared<MoneySaveDataList>(
            saveDataKey, [self = Engine::Ref<MoneyManager>(this)]() -> std::function<MoneySaveDataList()> {
                // A manager writes its list before it goes.
                MoneyManager* manager = self.Get();
                if (!manager) throw std::logic_error("no money manager");
                // The records as they are now, shared; the list is made from them where it is encoded.
                return [records = manager->records_.Share()] { return SavedListOf(*records); };
            });
}

void MoneyManager::WriteSavedListNow() {
    SaveUtility::SimpleSave* store = SaveUtility::SimpleSave::Instance();
    // With no write pending, nothing is stored. A manager destroyed during the restore delay,
    // before it has listed a bill, thus leaves the saved list as it was.
    if (store && store->HasPendingData(saveDataKey))
        store->SetData<MoneySaveDataList>(saveDataKey, SavedList());
}

namespace {
const auto g_registration = Engine::TypeRegistry::Component<MoneyManager>("MoneyManager")
                                .Field("moneyPool", &MoneyManager::moneyPool);
}

} // namespace Ostrel
