/*
 * Splits a scene component into two lifetimes: the component holds the live state, and a shared
 * State holds the key, flags and record that loading and saving work on. A load decodes the file
 * into the record and then calls back into the component to apply it or to create defaults. A save
 * first asks the component to serialise into the record and then hands the file layer an encoder.
 * The component's own save and load calls reach the same static functions as the scheduler's calls
 * on the item, so both see one set of flags.
 */
#include "SaveUtility/SaveableComponentBase.h"

#include "SaveUtility/SaveLoad.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/StableKey.h"
#include "engine/async/Async.h"
#include "engine/core/Log.h"

#include <exception>
#include <utility>

namespace Ostrel::SaveUtility {

namespace {
constexpr int kSaveAttempts = 3;
constexpr float kRetryDelay = 0.1f;
} // namespace

// The scheduler's item: the key, the flags and the record, shared with the component while it lives.
struct SaveableComponentBase::State final : ISaveable, std::enable_shared_from_this<State> {
    using Bytes = StoredRecord::Bytes;

    std::string key;
    std::unique_ptr<StoredRecord> record;
    bool loaded = false;
    bool dirty = false;
    bool loading = false;
    uint64_t marks = 0;                     // every MarkDirty, also while already dirty
    // Not owning, because the component already holds this state through a shared pointer and
    // owning it back would form a cycle. Check it after every suspension, as the component may
    // have gone meanwhile.
    SaveableComponentBase* owner = nullptr; // the live component; null once it is destroyed

    explicit State(std::unique_ptr<StoredRecord> stored) : record(std::move(stored)) {}

    std::string GetSaveKey() const override { return key; }
    bool IsDataLoaded() const override { return loaded; }
    bool IsDirty() const override { return dirty; }
    bool TrySaveSync(bool forceSave = false) override { return SaveSync(shared_from_this(), forceSave); }
    Engine::Task<bool> TrySaveAsync(bool forceSave = false) override {
        return SaveAsync(shared_from_this(), forceSave);
    }
    Engine::Task<void> LoadAsync() override { return Load(shared_from_this()); }
    void MarkDirty() override { MarkDirtyState(); }

    void MarkDirtyState() {
        // Counted before the early return so that a save in flight notices the change. If a save
        // covers mark 5 and another change makes it 6, Saved(5) leaves the item dirty.
        ++marks;
        if (dirty) return;
        dirty = true;
        if (owner) owner->Log("Marked dirty: " + key);
    }
    // A successful save clears the flag only when nothing was marked after its SerializeData().
    void Saved(uint64_t marksAtSerialize) {
        if (marks == marksAtSerialize) dirty = false;
    }
    // Serialises the live state when it is still there; returns the marks that the record covers.
    uint64_t Prepare() {
        if (owner) owner->SerializeData();
        // Read after SerializeData(), so a mark made inside that call counts as covered by this
        // save.
        return marks;
    }
    SaveLoad::Encoder Encoder() const {
        // Captures a plain pointer into this state and encodes what the record holds when called,
        // not a copy. The caller must keep the state alive until the save has ended.
        return [stored = record.get()] { return stored->Encode(); };
    }
    SaveLoad::Decoder Decoder() const {
        return [stored = record.get()](const Bytes& bytes) { return stored->Decode(bytes); };
    }

    static bool SaveSync(const std::shared_ptr<State>& self, bool forceSave) {
        if (!self->loaded || !(self->dirty || forceSave)) return false;
        const uint64_t covered = self->Prepare();
        // Attempts follow each other without a pause, since this path blocks its caller. The
        // record is serialised once, before the first.
        for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
            // In a group the copy is encoded by the group's commit.
            if (SaveLoad::TrySaveOwnedSync(self->key, self->record->EncoderOfCopy(), forceSave)) {
                self->Saved(covered);
                return true;
            }
        }
        return false;
    }

    // Takes the pointer by value so that the coroutine frame keeps the state, and the record its
    // encoder points into, alive across suspensions.
    static Engine::Task<bool> SaveAsync(std::shared_ptr<State> self, bool forceSave) {
        if (!self->loaded || !(self->dirty || forceSave)) co_return false;
        const uint64_t covered = self->Prepare();
        for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
            if (co_await SaveLoad::TrySaveEncodedAsync(self->key, self->Encoder(), forceSave)) {
                self->Saved(covered);
                co_return true;
            }
            co_await Engine::Async::Delay(kRetryDelay);
        }
        co_return false;
    }

    static Engine::Task<void> Load(std::shared_ptr<State> self) {
        if (self->loaded) co_return;
        if (self->loading) {
            // A waiter returns normally even when the first load failed, so callers must check
            // IsDataLoaded().
            co_await Engine::Async::WaitUntil([self] { return !self->loading; });
            co_return;
        }
        self->loading = true;
        // Clears the flag on every way out, including an exception; otherwise later callers would
        // wait for ever.
        struct Finished {
            State* state;
            ~Finished() { state->loading = false; }
        } finished{self.get()};
        try {
            co_await SaveLoad::LoadEncodedAsync(self->key, self->Decoder());
            // Goes by the record rather than the load's result, so a decoded nil counts as nothing
            // found and leads to defaults. With the owner gone, `loaded` stays false and the item
            // is never saved.
            if (self->owner) self->owner->HandleLoadedData(self->record->HasValue());
        } catch (const std::exception& error) {
            if (self->owner) {
                self->owner->Log(std::string("Load failed: ") + error.what(), Logging::LogLevel::Critical);
                self->owner->OnDataLoadFailed();
            }
        }
    }

    static Engine::Task<void> SaveAtDestruction(std::shared_ptr<State> self) {
        try {
            co_await SaveAsync(self, false);
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("Save at destruction failed: ") + error.what());
        }
    }
};

SaveableComponentBase::SaveableComponentBase(std::unique_ptr<StoredRecord> record)
    : state_(std::make_shared<State>(std::move(record))) {
    state_->owner = this;
}

SaveableComponentBase::~SaveableComponentBase() {
    state_->owner = nullptr;
}

SaveableComponentBase::StoredRecord& SaveableComponentBase::Record() const {
    return *state_->record;
}

std::string SaveableComponentBase::GetSaveKey() const {
    return state_->key;
}
bool SaveableComponentBase::IsDataLoaded() const {
    return state_->loaded;
}
bool SaveableComponentBase::IsDirty() const {
    return state_->dirty;
}
bool SaveableComponentBase::TrySaveSync(bool forceSave) {
    return State::SaveSync(state_, forceSave);
}
Engine::Task<bool> SaveableComponentBase::TrySaveAsync(bool forceSave) {
    return State::SaveAsync(state_, forceSave);
}
Engine::Task<void> SaveableComponentBase::LoadAsync() {
    return State::Load(state_);
}
void SaveableComponentBase::MarkDirty() {
    state_->MarkDirtyState();
}
std::shared_ptr<ISaveable> SaveableComponentBase::SaveableItem() const {
    return state_;
}

void SaveableComponentBase::OnDestroy() {
    HandleDestroyed();
    // Cleared only after the destruction step, whose last save needs the owner to serialise the
    // live state.
    state_->owner = nullptr;
}

void SaveableComponentBase::HandleCreated() {
    // The key must exist before registration, because the scheduler files the item under it and an
    // empty key is refused.
    GenerateStableKey();
    if (SaveManager* manager = SaveManager::Instance()) manager->RegisterSaveable(state_);
}

void SaveableComponentBase::HandleDestroyed() {
    try {
        State::SaveAtDestruction(state_).Forget();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Error scheduling save: ") + error.what());
    }
}

void SaveableComponentBase::OnInitialDataCreated() {
    // Runs before the record is marked, so whatever the subclass sets up here is in place when the
    // save serialises it.
    OnDataLoaded();
    MarkDirty();
}

void SaveableComponentBase::HandleLoadedData(bool found) {
    if (found) {
        DeserializeData();
        // Set only once the record has been applied: if DeserializeData() throws, the item stays
        // unloaded, and no save can overwrite the file with live state that was never filled from
        // it.
        state_->loaded = true;
        OnDataLoaded();
        Log("Loaded data for " + state_->key);
    } else {
        Log("No saved data found for " + state_->key + ", initializing with defaults");
        ResetToDefaultRecord();
        state_->loaded = true;
        OnInitialDataCreated();
    }
}

void SaveableComponentBase::Log(std::string_view message, Logging::LogLevel level) {
    if (isLoggingEnabled) Logging::Logger::Log(message, level, this);
}

void SaveableComponentBase::GenerateStableKey() {
    saveKey = StableKey::GenerateMD5(StableKey::Text(*this));
    state_->key = saveKey;
    Log("Generated save key: " + saveKey);
}

} // namespace Ostrel::SaveUtility
