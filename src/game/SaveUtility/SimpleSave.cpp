#include "SaveUtility/SimpleSave.h"

#include "SaveUtility/RecordBytes.h"
#include "SaveUtility/SaveData.h"
#include "SaveUtility/SaveLoad.h"
#include "SaveUtility/SaveManager.h"
#include "Utils/Logger.h"
#include "Utils/SceneInstance.h"
#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Failures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Ostrel::SaveUtility {
namespace {

using Bytes = std::vector<uint8_t>;

const auto g_registration = Engine::TypeRegistry::Component<SimpleSave>("SimpleSave")
                                .Field("_autoCompression", &SimpleSave::_autoCompression);

SceneInstance<SimpleSave, DuplicateRule::DestroyGameObject> s_instance;

} // namespace

// The map and its flags. Every change bumps `changes`, so a save clears the dirty flag only when nothing
// changed after it serialised the map.
class SimpleSave::Store final : public ISaveable, public std::enable_shared_from_this<Store> {
public:
    SaveData _saveData;
    std::atomic<int> _dirtyFlag{0};
    std::atomic<int> _dataLoadedFlag{0};
    std::atomic<uint64_t> changes{0};
    bool autoCompression = true;
    bool loading = false;
    Engine::Ref<SimpleSave> owner; // the log lines' context

    Engine::MessagePackSerializerOptions Options() const {
        return Engine::MessagePackSerializer::DefaultOptions().WithCompression(
            autoCompression ? Engine::MessagePackCompression::Lz4Block
                            : Engine::MessagePackCompression::None);
    }

    void LogCritical(std::string_view message) const {
        Logging::Logger::Log("[SimpleSave] " + std::string(message), Logging::LogLevel::Critical,
                             owner.Get());
    }

    // Values to produce when first needed (SetDataLater), by key.
    std::vector<std::pair<std::string, SimpleSave::Producer>> pending;
    // Values produced for a save and left to its worker to encode, until they are made; then a failure is
    // logged here, on the frame loop.
    std::vector<std::pair<std::string, std::shared_ptr<const StoredBytes>>> encodedElsewhere;

    // Stores the pending value of `key` (every pending value when null); one that fails keeps the bytes the
    // key had. `now`: encoded here and now; otherwise only the copy is taken here and the bytes are made by
    // whoever reads them first (the periodic save's worker).
    void ProducePending(const std::string* key, bool now = true) {
        for (size_t i = 0; i < pending.size();) {
            if (key && pending[i].first != *key) {
                ++i;
                continue;
            }
            auto [name, produce] = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            try {
                StoredBytes::Encoder encode = produce(Options());
                if (now)
                    _saveData.Storage.Set(name, encode());
                else
                    encodedElsewhere.emplace_back(name,
                                                  _saveData.Storage.SetEncoded(name, std::move(encode)));
                Changed();
            } catch (const std::exception&) {
                LogCritical("Serialization failed for key: " + name);
            }
        }
    }
    // What encodes the store as it is now, on any thread: a copy of the map, whose entries share their bytes
    // (pending values are taken first: ProducePending(nullptr, false)). The copy keeps the map's order, so
    // the bytes are those that encoding the store here gives. `size`, when given, receives the store's size.
    SaveLoad::Encoder EncoderOfStore(std::shared_ptr<size_t> size) const {
        return [data = _saveData, options = Options(), size] {
            const Bytes store = Engine::MessagePackSerializer::Serialize(data, options);
            if (size) *size = store.size();
            return RecordBytes::Encode(store);
        };
    }
    // Logs the failures of values encoded elsewhere that are made by now (a failed one kept its earlier
    // bytes).
    void ReportEncodedElsewhere() {
        std::erase_if(encodedElsewhere, [this](const auto& entry) {
            if (!entry.second->Made()) return false;
            if (entry.second->TakeFailure()) LogCritical("Serialization failed for key: " + entry.first);
            return true;
        });
    }
    // True when a pending value was dropped.
    bool DropPending(const std::string* key) {
        return std::erase_if(pending, [key](const auto& p) { return !key || p.first == *key; }) > 0;
    }

    void Changed() {
        ++changes;
        stamp = NextStamp();
        _dirtyFlag.exchange(1);
    }
    // What SimpleSave::ContentStamp reads: renewed by every change of the map and by the load.
    std::uint64_t stamp = NextStamp();
    static std::uint64_t NextStamp() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    // The file's bytes are only usable when the store decodes from them; otherwise the file layer reads the
    // backup before the store starts empty.
    SaveLoad::Acceptor<Bytes> DecodesAsStore() const {
        const Engine::MessagePackSerializerOptions options = Options();
        return [options](const Bytes& bytes) {
            try {
                Engine::MessagePackSerializer::Deserialize<SaveData>(bytes, options);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
    }

    // Reads before the load has ended wait for it: the one small file is read now, on this thread.
    void EnsureLoaded() {
        if (_dataLoadedFlag.load() == 1) return;
        const bool existed = SaveLoad::FileExists(std::string(SaveKey));
        Apply(existed, SaveLoad::LoadDataSync<Bytes>(std::string(SaveKey), DecodesAsStore()));
    }

    // The first load to end wins; a later one changes nothing.
    void Apply(bool mainFileExisted, std::optional<Bytes> bytes) {
        if (_dataLoadedFlag.load() == 1) return;
        try {
            if (bytes || mainFileExisted) {
                if (!bytes) throw std::runtime_error("no readable data in " + std::string(SaveKey));
                _saveData = Engine::MessagePackSerializer::Deserialize<SaveData>(*bytes, Options());
            }
        } catch (const std::exception& error) {
            LogCritical(std::string("Async load failed: ") + error.what());
            _saveData = SaveData{};
        }
        stamp = NextStamp();
        _dataLoadedFlag.exchange(1);
    }

    static Engine::Task<void> Load(std::shared_ptr<Store> self) {
        if (self->_dataLoadedFlag.load() == 1) co_return;
        if (self->loading) {
            co_await Engine::Async::WaitUntil(
                [self] { return !self->loading || self->_dataLoadedFlag.load() == 1; });
            co_return;
        }
        self->loading = true;
        struct Finished {
            Store* store;
            ~Finished() { store->loading = false; }
        } finished{self.get()};
        const bool existed = SaveLoad::FileExists(std::string(SaveKey));
        std::optional<Bytes> bytes =
            co_await SaveLoad::LoadDataAsync<Bytes>(std::string(SaveKey), self->DecodesAsStore());
        self->Apply(existed, std::move(bytes));
    }

    static Engine::Task<bool> SaveAsync(std::shared_ptr<Store> self, bool forceSave) {
        if (self->_dataLoadedFlag.load() != 1) co_return false;
        if (self->_dirtyFlag.load() == 0 && !forceSave) {
            Engine::Log::Info("Save skipped: No changes");
            co_return false;
        }
        // The frame loop only takes copies: of pending values, and of the map, whose bytes are shared. Their
        // encoding, the compression and the file work run on the worker.
        self->ProducePending(nullptr, false);
        try {
            const uint64_t covered = self->changes.load();
            auto size = std::make_shared<size_t>(0);
            SaveLoad::Encoder encode = self->EncoderOfStore(size);
            const bool result = co_await SaveLoad::TrySaveEncodedOnWorkerAsync(std::string(SaveKey),
                                                                               std::move(encode), false);
            self->ReportEncodedElsewhere();
            Engine::Log::Info("Save result: " + std::string(result ? "True" : "False") +
                              " | Size: " + std::to_string(*size));
            if (result && self->changes.load() == covered) self->_dirtyFlag.exchange(0);
            co_return result;
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("Save failed: ") + error.what());
            co_return false;
        }
    }

    // ISaveable.
    std::string GetSaveKey() const override { return std::string(SaveKey); }
    bool IsDataLoaded() const override { return _dataLoadedFlag.load() == 1; }
    bool IsDirty() const override { return _dirtyFlag.load() != 0; }
    void MarkDirty() override {
        ++changes;
        _dirtyFlag.exchange(1);
    }
    Engine::Task<void> LoadAsync() override { return Load(shared_from_this()); }
    Engine::Task<bool> TrySaveAsync(bool forceSave = false) override {
        return SaveAsync(shared_from_this(), forceSave);
    }
    // Inside a group (a payment saved with what it bought, the quit save) only the copies are taken here; the
    // group's commit encodes them.
    bool TrySaveSync(bool forceSave = false) override {
        if (!IsDataLoaded()) return false;
        if (!IsDirty() && !forceSave) return false;
        ProducePending(nullptr, false);
        try {
            const uint64_t covered = changes.load();
            const bool saved =
                SaveLoad::TrySaveOwnedSync(std::string(SaveKey), EncoderOfStore(nullptr), false);
            ReportEncodedElsewhere();
            if (!saved) return false;
            if (changes.load() == covered) _dirtyFlag.exchange(0);
            return true;
        } catch (const std::exception& error) {
            LogCritical(std::string("Sync save failed: ") + error.what());
            return false;
        }
    }
};

SimpleSave::SimpleSave() : store_(std::make_shared<Store>()) {
    SetReceivesUpdates(false);
}
SimpleSave::~SimpleSave() = default;

SimpleSave* SimpleSave::Instance() {
    return s_instance.Get();
}

void SimpleSave::Awake() {
    if (!s_instance.Claim(this)) return;
    Engine::Object::DontDestroyOnLoad(gameObject());
    store_->owner = Engine::Ref<SimpleSave>(this);
    SyncCompression();
    InitialLoad().Forget();
    RegisterWhenSchedulerExists().Forget();
}

void SimpleSave::OnDestroy() {
    // Pending values are produced while their producers still live.
    store_->ProducePending(nullptr);
    store_->ReportEncodedElsewhere();
    if (SaveManager* manager = SaveManager::Instance()) manager->UnregisterSaveable(store_);
    // Values set by other components' quit steps after the scheduler's final save (the time of the last
    // update, for one) would be lost: the store writes itself once more as the game closes.
    if (Engine::Application::IsQuitting() && IsDataLoaded() && IsDirty() && !TrySaveSync(false)) {
        LogCritical("Final save failed for " + std::string(SaveKey));
        Engine::Failures::Report(Engine::FailureKind::Save, "Final save failed for " + std::string(SaveKey));
    }
}

Engine::Task<void> SimpleSave::InitialLoad() {
    try {
        co_await LoadAsync();
    } catch (const std::exception&) {
        LogCritical("Initial load failed - using fresh data");
    }
}

Engine::Task<void> SimpleSave::RegisterWhenSchedulerExists() {
    co_await Engine::Async::WaitUntil([] { return SaveManager::Instance() != nullptr; });
    if (SaveManager* manager = SaveManager::Instance())
        manager->RegisterSaveable(store_);
    else
        Engine::Log::Error("Couldn't find SaveManager");
}

Engine::MessagePackSerializerOptions SimpleSave::SerializerOptions() {
    SyncCompression();
    return store_->Options();
}

std::shared_ptr<const StoredBytes> SimpleSave::BytesOf(const std::string& key) {
    store_->EnsureLoaded();
    store_->ProducePending(&key);
    std::shared_ptr<const StoredBytes> bytes = store_->_saveData.Storage.GetShared(key);
    if (bytes) bytes->Get(); // an encoding still to do runs here, so that its failure is reported below
    if (!store_->encodedElsewhere.empty()) store_->ReportEncodedElsewhere();
    return bytes;
}

std::uint64_t SimpleSave::ContentStamp() const {
    // Before the load, a read loads first; with failures to report, a read reports them.
    if (!store_->IsDataLoaded() || !store_->encodedElsewhere.empty()) return 0;
    SyncCompression();
    return store_->stamp;
}

void SimpleSave::SyncCompression() const {
    if (store_->autoCompression == _autoCompression) return;
    store_->autoCompression = _autoCompression;
    store_->stamp = Store::NextStamp(); // the same bytes may now read otherwise
}

void SimpleSave::StoreBytes(const std::string& key, std::vector<uint8_t> bytes) {
    store_->EnsureLoaded();
    store_->DropPending(&key);
    store_->_saveData.Storage.Set(key, std::move(bytes));
    store_->Changed();
}

void SimpleSave::StoreLater(const std::string& key, Producer produce) {
    store_->EnsureLoaded();
    store_->DropPending(&key);
    store_->pending.emplace_back(key, std::move(produce));
    store_->Changed();
}

bool SimpleSave::HasPendingData(const std::string& key) const {
    return std::any_of(store_->pending.begin(), store_->pending.end(),
                       [&key](const auto& p) { return p.first == key; });
}

bool SimpleSave::HasKey(const std::string& key) {
    store_->EnsureLoaded();
    store_->ProducePending(&key);
    return store_->_saveData.Storage.Contains(key);
}

bool SimpleSave::DeleteKey(const std::string& key) {
    store_->EnsureLoaded();
    const bool wasPending = store_->DropPending(&key);
    if (!store_->_saveData.Storage.Remove(key) && !wasPending) return false;
    store_->Changed();
    return true;
}

void SimpleSave::ClearAll() {
    store_->EnsureLoaded();
    store_->DropPending(nullptr);
    store_->_saveData.Storage.Clear();
    store_->Changed();
}

void SimpleSave::LogCritical(std::string_view message) {
    Logging::Logger::Log("[SimpleSave] " + std::string(message), Logging::LogLevel::Critical, this);
}

std::string SimpleSave::GetSaveKey() const {
    return std::string(SaveKey);
}
bool SimpleSave::IsDataLoaded() const {
    return store_->IsDataLoaded();
}
bool SimpleSave::IsDirty() const {
    return store_->IsDirty();
}
bool SimpleSave::TrySaveSync(bool forceSave) {
    SyncCompression();
    return store_->TrySaveSync(forceSave);
}
Engine::Task<bool> SimpleSave::TrySaveAsync(bool forceSave) {
    SyncCompression();
    return store_->TrySaveAsync(forceSave);
}
Engine::Task<void> SimpleSave::LoadAsync() {
    SyncCompression();
    return store_->LoadAsync();
}
void SimpleSave::MarkDirty() {
    store_->MarkDirty();
}

} // namespace Ostrel::SaveUtility
