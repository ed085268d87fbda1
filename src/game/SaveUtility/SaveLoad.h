#pragma once
// The one place where saved progress touches the device's storage. Every saved item is one file named by a
// file key K: "<persistent data>/data/K.msgpack", holding exactly the MessagePack bytes of the value under
// the serialiser's default options, with a copy of the previous file in "K.msgpack.bak".
//
// Saves: serialise, skip the write when the bytes equal the last ones written or read for K (unless forced),
// copy the main file to the backup when it decodes (an unreadable main never replaces a good backup), then
// replace the main file atomically (temporary file, flush, rename), so a crash or a full disk never leaves a
// partial main file. One save of a key runs at a time (one lock per key). The asynchronous save does its
// whole locked part (compare, backup, write, cache update) on a worker thread, so a lock is never held while
// waiting for the frame loop: the synchronous save at quit waits at most for one file write in flight, never
// for ever. Saves of one key land in the order they were serialised: a save that reaches the lock after a
// later-serialised save of the same key has landed is dropped (it reports true; the newer bytes are already
// the file).
//
// Groups: saves made through TrySaveDataSync (or TrySaveOwnedSync) while a Group is open on the thread are
// collected, and the group's commit puts them on disk together: the entries left to the commit are encoded,
// entries equal to the key's last bytes dropped, then one journal file holding all the rest is written, then
// each file, then the journal is removed. A launch that finds a journal (the last run was killed mid-commit)
// finishes it before anything is read. While saves are held (HoldSaves), single saves report false and write
// nothing, so that what a group is about to write cannot reach the disk without the rest of it.
//
// Loads: the main file, else the backup (a missing main file is first restored from its backup; anything
// else standing at the main path, a folder for one, is unreadable and the backup is read); the default (no
// value) when neither can be read, decoded and accepted. Both copies unreadable: both are moved aside as
// "<name>.unreadable-<UTC time>" with an error line, so nothing readable is ever overwritten.
//
// Set-up (first use of a data folder): the folder is created, stale temporaries of killed writes removed, a
// journal left by a killed commit finished.
//
// Nothing here throws to the caller for ordinary failures. The layer's own lines go to the game's logger only
// while logging is on (SetLoggingEnabled; the game never turns it on), except error and critical lines,
// which always reach the engine's error log; a file that cannot be written is also reported as a failure of
// the data folder (Engine::Failures).
#include "SaveUtility/ConcurrentByteMap.h"
#include "SaveUtility/RecordBytes.h"
#include "Utils/Logger.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostrel::SaveUtility {

class SaveLoad {
public:
    using Bytes = std::vector<uint8_t>;

    static constexpr std::string_view DataFolderName = "data";
    // The persistent data folder joined with DataFolderName; set up (created when missing) on first use.
    static std::filesystem::path DataFolderPath();

    // Saves at once on the calling thread. True: the bytes are the main file now, or they equal the bytes
    // last known for the key. False: empty key, the value cannot be serialised, or the file cannot be
    // written.
    template <class T>
    static bool TrySaveDataSync(const std::string& fileName, const T& data, bool forceSave = false);
    // The same save; the value is serialised before this returns, the file work runs on a worker thread and
    // the task completes on the frame loop.
    template <class T>
    static Engine::Task<bool> TrySaveDataAsync(const std::string& fileName, const T& data,
                                               bool forceSave = false);

    // Whether a decoded value can be used; a refused one counts as unreadable (the key-value store checks
    // the content inside its bytes this way).
    template <class T> using Acceptor = std::function<bool(const T&)>;

    // The saved value, or no value when the key is empty, nothing is saved, or neither file can be decoded
    // (and accepted). A file holding nil loads as no value too.
    template <class T>
    static Engine::Task<std::optional<T>> LoadDataAsync(std::string fileName, Acceptor<T> accept = {});
    template <class T>
    static std::optional<T> LoadDataSync(const std::string& fileName, Acceptor<T> accept = {});

    // Saves that reach the disk together. While a group is open on a thread, TrySaveDataSync on that thread
    // adds its bytes to the group (true, nothing written yet) instead of writing; Commit writes them all.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

        bool Empty() const { return entries_.empty(); }
        std::vector<std::string> Keys() const;
        // Close the capture and write the group: true when every file of it is on disk. On false the disk
        // holds the files as they were, or the journal from which the next launch finishes the group.
        bool CommitSync();
        Engine::Task<bool> CommitAsync();

        // An entry holds its bytes, or the encoder that makes them in the commit (then `bytes` is empty until
        // the commit has run it).
        struct Entry {
            std::string key;
            Bytes bytes;
            uint64_t ticket = 0;
            std::function<Bytes()> encode;
            bool forceSave = false;
        };

    private:
        friend class SaveLoad;
        bool Add(const std::string& fileName, Bytes bytes, std::function<Bytes()> encode, bool forceSave);
        void Close();

        std::vector<Entry> entries_;
        Group* previous_ = nullptr;
        bool open_ = true;
    };
    // The journal of a group being committed, in the data folder.
    static constexpr std::string_view JournalFileName = "group-save.journal";

    // While held, single saves (outside an open group) write nothing and report false.
    static void HoldSaves(bool held);
    static bool SavesHeld();

    // The same saves and loads for a caller that encodes its own values. `encode` runs before the save
    // returns; a throw from it counts as a value that cannot be serialised. `decode` is handed the main
    // file's bytes, then the backup's, and says whether they hold a value; the load is true once it has.
    using Encoder = std::function<Bytes()>;
    using Decoder = std::function<bool(const Bytes&)>;
    static bool TrySaveEncodedSync(const std::string& fileName, const Encoder& encode,
                                   bool forceSave = false);
    // The same save for an `encode` that owns, or shares unchanging, all that it reads. Outside a group it
    // runs now, as above. Inside an open group it goes with the group's entry and runs in the commit, on the
    // worker for CommitAsync, so that the frame loop pays nothing for a large value; a throw from it then
    // fails the whole commit (logged, nothing of the group written). The save's place in the key's order is
    // taken now.
    static bool TrySaveOwnedSync(const std::string& fileName, Encoder encode, bool forceSave = false);
    static Engine::Task<bool> TrySaveEncodedAsync(const std::string& fileName, const Encoder& encode,
                                                  bool forceSave = false);
    // The asynchronous save whose `encode` runs on the worker thread as well, before the file work, so that
    // the frame loop pays nothing for a large value. `encode` owns, or shares unchanging, all that it reads.
    // The save's place in the key's order is taken when this is called.
    static Engine::Task<bool> TrySaveEncodedOnWorkerAsync(const std::string& fileName, Encoder encode,
                                                          bool forceSave = false);
    static Engine::Task<bool> LoadEncodedAsync(std::string fileName, Decoder decode);
    static bool LoadEncodedSync(const std::string& fileName, const Decoder& decode);

    // False for an empty key; otherwise whether the main file exists (the backup is not considered).
    static bool FileExists(const std::string& fileName);
    static bool DeleteData(const std::string& fileName);
    // Forgets the last bytes of every key, so that the next save of each writes.
    static void ClearCache();
    static void SetLoggingEnabled(bool enabled);
    static bool IsLoggingEnabled();

    // The main file of a key (the backup is this path + ".bak").
    static std::filesystem::path GetSecureFilePath(const std::string& fileName);

private:
    enum class Route { Layer, EngineInfo, EngineError };
    struct Line {
        Route route;
        Logging::LogLevel level;
        std::string text;
    };
    struct Outcome {
        bool result = false;
        std::vector<Line> lines;
    };
    struct ReadStage {
        bool found = false; // false: no file at all, or the restore failed: the load yields no value
        std::optional<Bytes> bytes;
        std::vector<Line> lines;
    };

    // The encoded bytes, or nothing (and the failure logged) when the key is empty or encoding throws.
    static std::optional<Bytes> PrepareSave(const std::string& fileName, const Encoder& encode, bool async);
    static bool Refused(const std::string& fileName);

    static bool SaveBytesSync(const std::string& fileName, Bytes bytes, bool forceSave);
    static Engine::Task<bool> SaveOnWorkerAsync(std::string fileName, Encoder encode, bool forceSave);
    static Engine::Task<ReadStage> ReadMainAsync(std::string fileName);
    static ReadStage ReadMainSync(const std::string& fileName);
    static Engine::Task<std::optional<Bytes>> TryLoadBackup(std::string fileName);
    static std::optional<Bytes> TryLoadBackupSync(const std::string& fileName);
    static void RememberLoadedBytes(const std::string& fileName, const Bytes& bytes);
    static void MarkMainUnreadable(const std::string& fileName);
    static Engine::Task<void> MoveAsideAsync(std::string fileName);
    static void MoveAsideSync(const std::string& fileName);
    static Group* OpenGroup();
    template <class T> static Decoder DecoderOf(std::optional<T>& value, const Acceptor<T>& accept);

    static void Emit(const std::vector<Line>& lines);
    static void Log(std::string_view message, Logging::LogLevel level = Logging::LogLevel::Info);
    friend struct SaveLoadJobs;
};

// ---- templates ----

template <class T>
bool SaveLoad::TrySaveDataSync(const std::string& fileName, const T& data, bool forceSave) {
    return TrySaveEncodedSync(
        fileName, [&data] { return RecordBytes::Encode(data); }, forceSave);
}

template <class T>
Engine::Task<bool> SaveLoad::TrySaveDataAsync(const std::string& fileName, const T& data, bool forceSave) {
    return TrySaveEncodedAsync(
        fileName, [&data] { return RecordBytes::Encode(data); }, forceSave);
}

// The decoder of a record: it holds a value when it decodes (nil as no value) and the caller accepts it.
template <class T> SaveLoad::Decoder SaveLoad::DecoderOf(std::optional<T>& value, const Acceptor<T>& accept) {
    return [&value, accept](const Bytes& bytes) {
        if (!RecordBytes::DecodeInto(bytes, value)) return false;
        if (value && accept && !accept(*value)) {
            value.reset();
            return false;
        }
        return true;
    };
}

template <class T>
Engine::Task<std::optional<T>> SaveLoad::LoadDataAsync(std::string fileName, Acceptor<T> accept) {
    std::optional<T> value;
    co_await LoadEncodedAsync(std::move(fileName), DecoderOf(value, accept));
    co_return value;
}

template <class T> std::optional<T> SaveLoad::LoadDataSync(const std::string& fileName, Acceptor<T> accept) {
    std::optional<T> value;
    LoadEncodedSync(fileName, DecoderOf(value, accept));
    return value;
}

} // namespace Ostrel::SaveUtility
