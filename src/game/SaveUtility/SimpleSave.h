#pragma once
// The game's global store of small values (settings, counters, flags, balances, the loose bills). Every value
// sits under a text key as its serialised bytes and is typed by its caller, who also names the default for a
// key that is absent or whose bytes do not decode as the asked type. All values live in one file (file key
// "global-simple-save"), written by the save scheduler whenever the store is dirty.
//
// The store loads its file once. Every read or write that comes before that load has ended first finishes the
// load synchronously (one small file), so no caller ever sees a default in place of a stored value, and no
// value set early is replaced by the load. The store is never saved before it has loaded.
//
// A scene component of the start-up scene that survives scene loads; `Instance()` is the live store.
// Lines of the store go to the game's logger at Critical level, prefixed "[SimpleSave] ".
#include "SaveUtility/ISaveable.h"
#include "SaveUtility/StoredBytes.h"
#include "engine/core/Component.h"
#include "engine/serialization/MessagePackSerializer.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::SaveUtility {

class SimpleSave : public Engine::Component, public ISaveable {
public:
    // Editor-set: LZ4 block compression of stored values and of the store's file. Turning it off makes
    // compressed values written earlier unreadable (their reads yield the callers' defaults).
    bool _autoCompression = true;

    static constexpr std::string_view SaveKey = "global-simple-save";

    // The live store: the first one created (null before that and once it is destroyed).
    static SimpleSave* Instance();

    // The value under `key`, or `defaultValue` when there is none or its bytes do not decode as T (logged).
    template <class T> T GetData(const std::string& key, T defaultValue = T());
    // What GetData gave for one key and default, kept by a caller that reads it every frame: while the store
    // has not changed since, the value comes back without a look-up of the key. A value whose bytes did not
    // decode is not kept (each read logs it again).
    template <class T> class KeptRead {
    public:
        T Get(SimpleSave& store, std::string_view key, const T& defaultValue);

    private:
        std::uint64_t stamp_ = 0; // the store's ContentStamp() when the value was read; 0 when none is kept
        std::string key_;
        T default_{};
        T value_{};
    };
    // Changes whenever anything the store holds may have changed (of any store: stamps come from one
    // counter); 0 while the store has something to report first (a value encoded elsewhere that failed).
    std::uint64_t ContentStamp() const;
    // Stores the value's bytes under `key` and marks the store dirty. An empty key logs "Invalid key".
    template <class T> void SetData(const std::string& key, const T& value);
    // A value produced when it is first needed rather than now: `produce` runs before `key` is next read and
    // before the store is next saved (or when the store goes), and its result is stored then. Marks the store
    // dirty now. A later SetData, DeleteKey or ClearAll drops it. For a value that changes far more often
    // than it is read or saved (the loose bills). The periodic and group saves encode the produced copy on
    // their worker thread, with the rest of the file, so T must be safe to copy and encode there.
    template <class T> void SetDataLater(const std::string& key, std::function<T()> produce);
    // The same for an owner that can share its value: `share` runs when SetDataLater's `produce` would, and
    // returns what makes the value on any thread, owning or sharing unchanging all that it reads (a
    // CopyOnWrite share). The saves run that on their worker, so the frame loop copies nothing.
    template <class T>
    void SetDataLaterShared(const std::string& key, std::function<std::function<T()>()> share);
    bool HasPendingData(const std::string& key) const;
    bool HasKey(const std::string& key);
    // True when an entry was removed (the store is then dirty).
    bool DeleteKey(const std::string& key);
    void ClearAll();

    // ISaveable (called by the save scheduler).
    std::string GetSaveKey() const override;
    bool IsDataLoaded() const override;
    bool IsDirty() const override;
    bool TrySaveSync(bool forceSave = false) override;
    Engine::Task<bool> TrySaveAsync(bool forceSave = false) override;
    Engine::Task<void> LoadAsync() override;
    void MarkDirty() override;

    SimpleSave();
    ~SimpleSave() override;
    void Awake() override;
    void OnDestroy() override;

    // What the store holds; shared with the scheduler, so that a save in flight outlives the component.
    class Store;

private:
    Engine::Task<void> InitialLoad();
    Engine::Task<void> RegisterWhenSchedulerExists();
    Engine::MessagePackSerializerOptions SerializerOptions();
    // Hands the editor-set compression to the store; a change of it renews the content stamp.
    void SyncCompression() const;
    // GetData's read; `decoded` is false when bytes were there but did not decode as T.
    template <class T> T Read(const std::string& key, T defaultValue, bool& decoded);
    // The bytes under `key`, shared rather than copied (reads happen every frame); null when there are none.
    std::shared_ptr<const StoredBytes> BytesOf(const std::string& key);
    void StoreBytes(const std::string& key, std::vector<uint8_t> bytes);
    // Takes the value as it is now (on the frame loop) and returns what encodes that copy (on any thread).
    using Producer = std::function<StoredBytes::Encoder(const Engine::MessagePackSerializerOptions&)>;
    void StoreLater(const std::string& key, Producer produce);
    void LogCritical(std::string_view message);

    std::shared_ptr<Store> store_;
    std::shared_ptr<ISaveable> registered_; // what the scheduler holds
};

template <class T> T SimpleSave::GetData(const std::string& key, T defaultValue) {
    bool decoded = true;
    return Read(key, std::move(defaultValue), decoded);
}

template <class T> T SimpleSave::Read(const std::string& key, T defaultValue, bool& decoded) {
    const std::shared_ptr<const StoredBytes> stored = BytesOf(key);
    const std::vector<uint8_t>* bytes = stored ? stored->Get() : nullptr;
    decoded = true;
    if (!bytes) return defaultValue;
    try {
        return Engine::MessagePackSerializer::Deserialize<T>(*bytes, SerializerOptions());
    } catch (const std::exception&) {
        LogCritical("Deserialization failed for key: " + key);
        decoded = false;
        return defaultValue;
    }
}

template <class T>
T SimpleSave::KeptRead<T>::Get(SimpleSave& store, std::string_view key, const T& defaultValue) {
    const std::uint64_t stamp = store.ContentStamp();
    if (stamp != 0 && stamp == stamp_ && key == key_ && defaultValue == default_) return value_;
    if (key_ != key) key_.assign(key); // the key's text is kept, which also spares a new string per read
    bool decoded = true;
    T value = store.Read(key_, defaultValue, decoded);
    // Stamped after the read, which may have produced a value set for later (a change of the store).
    stamp_ = decoded ? store.ContentStamp() : 0;
    if (decoded) {
        default_ = defaultValue;
        value_ = value;
    }
    return value;
}

template <class T> void SimpleSave::SetData(const std::string& key, const T& value) {
    if (key.empty()) {
        LogCritical("Invalid key");
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = Engine::MessagePackSerializer::Serialize(value, SerializerOptions());
    } catch (const std::exception&) {
        LogCritical("Serialization failed for key: " + key);
        return;
    }
    StoreBytes(key, std::move(bytes));
}

template <class T> void SimpleSave::SetDataLater(const std::string& key, std::function<T()> produce) {
    if (key.empty()) {
        LogCritical("Invalid key");
        return;
    }
    StoreLater(key, [produce = std::move(produce)](const Engine::MessagePackSerializerOptions& options) {
        return StoredBytes::Encoder([value = produce(), options] {
            return Engine::MessagePackSerializer::Serialize(value, options);
        });
    });
}

template <class T>
void SimpleSave::SetDataLaterShared(const std::string& key, std::function<std::function<T()>()> share) {
    if (key.empty()) {
        LogCritical("Invalid key");
        return;
    }
    StoreLater(key, [share = std::move(share)](const Engine::MessagePackSerializerOptions& options) {
        return StoredBytes::Encoder(
            [make = share(), options] { return Engine::MessagePackSerializer::Serialize(make(), options); });
    });
}

} // namespace Ostrel::SaveUtility
