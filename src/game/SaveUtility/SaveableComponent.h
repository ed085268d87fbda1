#pragma once
// Base of every scene component that keeps one record of type T in a file of its own (the café, payment
// points, rooms, workstations). The base derives a stable file key, registers with the save scheduler, loads
// the record (or creates a default one), keeps the dirty flag, saves with retries, and saves once more when
// the component is destroyed. Subclasses convert between their live state and `data`, and call MarkDirty()
// after every change of what SerializeData() writes.
//
// Life: the creation step (HandleCreated, from Awake) derives the key and registers (which starts the load);
// a subclass that replaces it runs the base step first and then awaits LoadAsync() itself. The record is
// loaded once: a second LoadAsync() waits for the first and applies nothing again. The destruction step
// (HandleDestroyed, from OnDestroy) starts one last asynchronous save when dirty; that save runs on after the
// component is gone, on the record and key it held, and the scheduler keeps the item.
//
// The record and flags live in a state object shared with the scheduler (`std::shared_ptr<ISaveable>`), so
// the scheduler's item stays callable after the component is destroyed. A change marked while a save is in
// flight keeps the item dirty after that save succeeds. Nothing is saved before the record has loaded.
#include "SaveUtility/ISaveable.h"
#include "SaveUtility/SaveLoad.h"
#include "SaveUtility/SaveManager.h"
#include "SaveUtility/StableKey.h"
#include "Utils/Logger.h"
#include "engine/async/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Ostrel::SaveUtility {

template <class T> class SaveableComponent : public Engine::Component, public ISaveable {
    struct State;

public:
    // Editor-visible, but always replaced in the creation step.
    std::string saveKey;

    // ISaveable.
    std::string GetSaveKey() const final { return state_->key; }
    bool IsDataLoaded() const final { return state_->loaded; }
    bool IsDirty() const final { return state_->dirty; }
    bool TrySaveSync(bool forceSave = false) override { return State::SaveSync(state_, forceSave); }
    Engine::Task<bool> TrySaveAsync(bool forceSave = false) override {
        return State::SaveAsync(state_, forceSave);
    }
    Engine::Task<void> LoadAsync() override { return State::Load(state_); }
    void MarkDirty() final { state_->MarkDirtyState(); }

    // What the scheduler holds for this component.
    std::shared_ptr<ISaveable> SaveableItem() const { return state_; }

    void Awake() final { HandleCreated(); }
    void OnDestroy() final {
        HandleDestroyed();
        state_->owner = nullptr;
    }
    ~SaveableComponent() override { state_->owner = nullptr; }

protected:
    SaveableComponent() : state_(std::make_shared<State>()), data(state_->record) { state_->owner = this; }

    // When true the base writes its own lines to the game's logger (nothing in the game sets it).
    bool isLoggingEnabled = false;

    // The creation step: the stable key, then registration with the scheduler when there is one.
    virtual void HandleCreated() {
        GenerateStableKey();
        if (SaveManager* manager = SaveManager::Instance()) manager->RegisterSaveable(state_);
    }

    // The destruction step: one last save when dirty, run detached from the component.
    virtual void HandleDestroyed() {
        try {
            SaveAtDestruction(state_).Forget();
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("Error scheduling save: ") + error.what());
        }
    }

    virtual T CreateDefaultData() = 0;
    // A new default record: react as to a loaded one, then save it with the next periodic pass.
    virtual void OnInitialDataCreated() {
        OnDataLoaded();
        MarkDirty();
    }
    virtual void OnDataLoaded() = 0;
    virtual void OnDataLoadFailed() = 0;
    // Applies `data` to the live state (after a record was loaded, before OnDataLoaded).
    virtual void DeserializeData() = 0;
    // Writes the live state into `data` (once before each save, not before each retry).
    virtual void SerializeData() = 0;

    void Log(std::string_view message, Logging::LogLevel level = Logging::LogLevel::Info) {
        if (isLoggingEnabled) Logging::Logger::Log(message, level, this);
    }

    void GenerateStableKey() {
        saveKey = StableKey::GenerateMD5(StableKey::Text(*this));
        state_->key = saveKey;
        Log("Generated save key: " + saveKey);
    }

private:
    std::shared_ptr<State> state_;

protected:
    // The record; absent until the first load has ended.
    std::optional<T>& data;

private:
    void HandleLoadedData(std::optional<T> record) {
        if (record) {
            data = std::move(record);
            DeserializeData();
            state_->loaded = true;
            OnDataLoaded();
            Log("Loaded data for " + state_->key);
        } else {
            Log("No saved data found for " + state_->key + ", initializing with defaults");
            data = CreateDefaultData();
            state_->loaded = true;
            OnInitialDataCreated();
        }
    }

    static Engine::Task<void> SaveAtDestruction(std::shared_ptr<State> self) {
        try {
            co_await State::SaveAsync(self, false);
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("Save at destruction failed: ") + error.what());
        }
    }

    struct State final : ISaveable, std::enable_shared_from_this<State> {
        std::string key;
        std::optional<T> record;
        bool loaded = false;
        bool dirty = false;
        bool loading = false;
        uint64_t marks = 0;                 // every MarkDirty, also while already dirty
        SaveableComponent* owner = nullptr; // the live component; null once it is destroyed

        std::string GetSaveKey() const override { return key; }
        bool IsDataLoaded() const override { return loaded; }
        bool IsDirty() const override { return dirty; }
        bool TrySaveSync(bool forceSave = false) override {
            return SaveSync(this->shared_from_this(), forceSave);
        }
        Engine::Task<bool> TrySaveAsync(bool forceSave = false) override {
            return SaveAsync(this->shared_from_this(), forceSave);
        }
        Engine::Task<void> LoadAsync() override { return Load(this->shared_from_this()); }
        void MarkDirty() override { MarkDirtyState(); }

        void MarkDirtyState() {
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
            return marks;
        }

        static bool SaveSync(const std::shared_ptr<State>& self, bool forceSave) {
            if (!self->loaded || !(self->dirty || forceSave)) return false;
            const uint64_t covered = self->Prepare();
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (SaveLoad::TrySaveDataSync(self->key, self->record, forceSave)) {
                    self->Saved(covered);
                    return true;
                }
            }
            return false;
        }

        static Engine::Task<bool> SaveAsync(std::shared_ptr<State> self, bool forceSave) {
            if (!self->loaded || !(self->dirty || forceSave)) co_return false;
            const uint64_t covered = self->Prepare();
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (co_await SaveLoad::TrySaveDataAsync(self->key, self->record, forceSave)) {
                    self->Saved(covered);
                    co_return true;
                }
                co_await Engine::Async::Delay(0.1f);
            }
            co_return false;
        }

        static Engine::Task<void> Load(std::shared_ptr<State> self) {
            if (self->loaded) co_return;
            if (self->loading) {
                co_await Engine::Async::WaitUntil([self] { return !self->loading; });
                co_return;
            }
            self->loading = true;
            struct Finished {
                State* state;
                ~Finished() { state->loading = false; }
            } finished{self.get()};
            try {
                std::optional<T> loadedRecord = co_await SaveLoad::LoadDataAsync<T>(self->key);
                if (self->owner) self->owner->HandleLoadedData(std::move(loadedRecord));
            } catch (const std::exception& error) {
                if (self->owner) {
                    self->owner->Log(std::string("Load failed: ") + error.what(),
                                     Logging::LogLevel::Critical);
                    self->owner->OnDataLoadFailed();
                }
            }
        }
    };
};

} // namespace Ostrel::SaveUtility
