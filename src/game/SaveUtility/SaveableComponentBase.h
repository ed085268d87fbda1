#pragma once
// The untyped half of SaveableComponent<T>: the file key, the scheduler's item, the flags and the load and
// save steps, all working on the record's bytes. SaveableComponent.h says how a subclass uses it.
#include "SaveUtility/ISaveable.h"
#include "Utils/Logger.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::SaveUtility {

class SaveableComponentBase : public Engine::Component, public ISaveable {
public:
    // Editor-visible, but always replaced in the creation step.
    std::string saveKey;

    // ISaveable.
    std::string GetSaveKey() const final;
    bool IsDataLoaded() const final;
    bool IsDirty() const final;
    bool TrySaveSync(bool forceSave = false) override;
    Engine::Task<bool> TrySaveAsync(bool forceSave = false) override;
    Engine::Task<void> LoadAsync() override;
    void MarkDirty() final;

    // What the scheduler holds for this component.
    std::shared_ptr<ISaveable> SaveableItem() const;

    void Awake() final { HandleCreated(); }
    void OnDestroy() final;
    ~SaveableComponentBase() override;

protected:
    // The typed record, kept by the shared state so that it outlives the component.
    class StoredRecord {
    public:
        using Bytes = std::vector<uint8_t>;
        virtual ~StoredRecord() = default;
        // Throws when the record cannot be serialised.
        virtual Bytes Encode() const = 0;
        // What encodes a copy of the record as it is now, on any thread (a group save encodes in its commit).
        virtual std::function<Bytes()> EncoderOfCopy() const = 0;
        // False, leaving the record as it was, when the bytes are not a record (a nil is one: no record).
        virtual bool Decode(const Bytes& bytes) = 0;
        virtual bool HasValue() const = 0;
    };

    explicit SaveableComponentBase(std::unique_ptr<StoredRecord> record);
    StoredRecord& Record() const;

    // When true the base writes its own lines to the game's logger (nothing in the game sets it).
    bool isLoggingEnabled = false;

    // The creation step: the stable key, then registration with the scheduler when there is one.
    virtual void HandleCreated();
    // The destruction step: one last save when dirty, run detached from the component.
    virtual void HandleDestroyed();

    // A new default record: react as to a loaded one, then save it with the next periodic pass.
    virtual void OnInitialDataCreated();
    virtual void OnDataLoaded() = 0;
    virtual void OnDataLoadFailed() = 0;
    // Applies the record to the live state (after a record was loaded, before OnDataLoaded).
    virtual void DeserializeData() = 0;
    // Writes the live state into the record (once before each save, not before each retry).
    virtual void SerializeData() = 0;

    void Log(std::string_view message, Logging::LogLevel level = Logging::LogLevel::Info);
    void GenerateStableKey();

private:
    struct State;
    // Replaces the record with the subclass's default one.
    virtual void ResetToDefaultRecord() = 0;
    // What the state calls once its load has ended: `found` says whether a record was decoded.
    void HandleLoadedData(bool found);

    std::shared_ptr<State> state_;
};

} // namespace Ostrel::SaveUtility
