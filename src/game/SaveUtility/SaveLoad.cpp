#include "SaveUtility/SaveLoad.h"

#include "SaveUtility/MessagePackInitializer.h"
#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Failures.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/serialization/MessagePackReader.h"
#include "engine/serialization/MessagePackWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <unordered_map>

namespace Ostrel::SaveUtility {
namespace {

using Logging::LogLevel;
namespace fs = std::filesystem;

// A synchronous save waits this long at most for a save of the same key in flight. The holder of a lock only
// ever waits for the disk, never for the frame loop, so in practice the wait is one file write.
constexpr std::chrono::seconds kSyncLockWait{10};

// One lock per key, and the order in which the key's saves were serialised.
struct KeyState {
    std::timed_mutex lock;
    std::atomic<uint64_t> nextTicket{1}; // taken on the frame loop when a save's bytes are made
    uint64_t landedTicket = 0;           // under `lock`: the newest save whose bytes are the file
    // A load found the main file unreadable (or its content refused): it must not become the backup.
    std::atomic<bool> mainUnreadable{false};
    // Under `lock`: the last write failed, so a repeat of the failure is not written out again.
    bool writeFailing = false;
};

struct LayerState {
    std::mutex mutex; // guards everything below but the maps' own contents
    bool setUp = false;
    fs::path folder;
    std::unordered_map<std::string, std::shared_ptr<KeyState>> fileLocks;
    std::shared_ptr<ConcurrentByteMap> lastCachedData = std::make_shared<ConcurrentByteMap>();
    std::atomic<bool> isLoggingEnabled{false};
    std::atomic<bool> savesHeld{false};
    std::timed_mutex groupLock;  // one group commit at a time
    bool journalFailing = false; // under groupLock: as KeyState::writeFailing
};

thread_local SaveLoad::Group* t_openGroup = nullptr;

LayerState& L() {
    static LayerState state;
    return state;
}

bool EnsureDataDirectoryExists(const fs::path& folder) {
    if (Engine::Files::DirectoryExists(folder)) return true;
    Engine::FileStatus created = Engine::Files::CreateDirectory(folder);
    if (created) {
        Engine::Log::Info("Created save directory: " + folder.string());
        return true;
    }
    Engine::Log::Error("Directory creation failed: " + created.error);
    Engine::Failures::Report(Engine::FailureKind::DataFolder, "Directory creation failed: " + created.error);
    return false;
}

std::shared_ptr<KeyState> KeyStateFor(const std::string& fileName) {
    std::lock_guard lock(L().mutex);
    auto& slot = L().fileLocks[fileName];
    if (!slot) slot = std::make_shared<KeyState>();
    return slot;
}

std::shared_ptr<ConcurrentByteMap> Cache() {
    std::lock_guard lock(L().mutex);
    return L().lastCachedData;
}

fs::path BackupPathOf(const fs::path& mainPath) {
    return fs::path(mainPath.string() + ".bak");
}

// One whole MessagePack value and nothing after it: what every main file holds when it decodes.
bool IsWholeValue(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    try {
        Engine::MessagePackReader reader(bytes);
        reader.Skip();
        return reader.Consumed() == bytes.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "<path>.unreadable-<UTC time>", with a number added when that name is taken.
fs::path AsideNameFor(const fs::path& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.string() + ".unreadable-" + stamp;
    fs::path candidate = base;
    for (int n = 2; n < 1000 && Engine::Files::KindOf(candidate) != Engine::PathKind::Missing; ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// A key from a journal names a file of this folder and nothing else.
bool IsPlainKey(const std::string& key) {
    if (key.empty() || key.front() == '.') return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

std::vector<uint8_t> EncodeJournal(const std::vector<SaveLoad::Group::Entry>& entries) {
    Engine::MessagePackWriter writer;
    writer.WriteArrayHeader(static_cast<uint32_t>(entries.size()));
    for (const SaveLoad::Group::Entry& entry : entries) {
        writer.WriteArrayHeader(2);
        writer.WriteString(entry.key);
        writer.WriteBinary(entry.bytes);
    }
    return writer.TakeBytes();
}

// The journal's entries, or no value when it does not decode whole.
std::optional<std::vector<SaveLoad::Group::Entry>> DecodeJournal(const std::vector<uint8_t>& bytes) {
    try {
        Engine::MessagePackReader reader(bytes);
        std::vector<SaveLoad::Group::Entry> entries(reader.ReadArrayHeader());
        for (SaveLoad::Group::Entry& entry : entries) {
            if (reader.ReadArrayHeader() != 2) return std::nullopt;
            entry.key = reader.ReadString();
            std::span<const uint8_t> data = reader.ReadBinary();
            entry.bytes.assign(data.begin(), data.end());
            if (!IsPlainKey(entry.key)) return std::nullopt;
        }
        if (reader.Consumed() != bytes.size()) return std::nullopt;
        return entries;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// The file work of saves and loads: runs on a worker thread for the asynchronous forms, on the caller's
// thread for the synchronous ones, and reports its log lines for the caller to write on the frame loop.
struct SaveLoadJobs {
    using Line = SaveLoad::Line;
    using Route = SaveLoad::Route;
    using Entry = SaveLoad::Group::Entry;

    static void Add(std::vector<Line>& lines, LogLevel level, std::string text) {
        lines.push_back({Route::Layer, level, std::move(text)});
    }
    // The first failure of a run of failures is an error line and a failure of the data folder; the repeats
    // (every pass tries again) are layer lines only.
    static void WriteFailed(std::vector<Line>& lines, const std::string& error, bool& failing) {
        const bool repeated = failing;
        failing = true;
        if (repeated) {
            Add(lines, LogLevel::Warning, "Error writing file again: " + error);
            return;
        }
        Add(lines, LogLevel::Critical, "Error writing file: " + error);
        Engine::Failures::Report(Engine::FailureKind::DataFolder, "Error writing file: " + error);
    }

    // Before the main file is replaced: anything that is not a file is moved out of the way, and a main
    // file that decodes becomes the backup. An unreadable main file is dropped, keeping the backup.
    static void PrepareMain(const fs::path& mainPath, const std::string& fileName, bool mainUnreadable,
                            std::vector<Line>& lines) {
        switch (Engine::Files::KindOf(mainPath)) {
        case Engine::PathKind::Missing:
            return;
        case Engine::PathKind::Other: {
            const fs::path aside = AsideNameFor(mainPath);
            if (Engine::Files::Rename(mainPath, aside))
                Add(lines, LogLevel::Error,
                    "The main file of " + fileName + " was not a file; moved aside to " + aside.string());
            return;
        }
        case Engine::PathKind::File:
            break;
        }
        Engine::FileBytes main = Engine::Files::ReadAllBytes(mainPath);
        if (!main || mainUnreadable || !IsWholeValue(main.bytes)) {
            Add(lines, LogLevel::Warning,
                "The main file of " + fileName + " does not decode; its backup is kept as it is");
            return;
        }
        if (Engine::FileStatus copied =
                Engine::Files::WriteAllBytesAtomic(BackupPathOf(mainPath), main.bytes);
            !copied)
            Add(lines, LogLevel::Warning, "Failed to create backup: " + copied.error);
    }

    // The backup step, then the atomic write and the cache. Call with the key's lock held.
    static bool WriteEntry(KeyState& keyState, ConcurrentByteMap& cache, const std::string& fileName,
                           const fs::path& mainPath, const SaveLoad::Bytes& bytes, uint64_t ticket,
                           std::vector<Line>& lines) {
        PrepareMain(mainPath, fileName, keyState.mainUnreadable, lines);
        if (Engine::FileStatus written = Engine::Files::WriteAllBytesAtomic(mainPath, bytes); !written) {
            WriteFailed(lines, written.error, keyState.writeFailing);
            return false;
        }
        keyState.writeFailing = false;
        cache.Set(fileName, bytes);
        keyState.landedTicket = std::max(keyState.landedTicket, ticket);
        keyState.mainUnreadable = false;
        return true;
    }

    static SaveLoad::Outcome Write(const std::shared_ptr<KeyState>& keyState,
                                   const std::shared_ptr<ConcurrentByteMap>& cache,
                                   const std::string& fileName, const fs::path& mainPath,
                                   const SaveLoad::Bytes& bytes, uint64_t ticket, bool forceSave,
                                   bool async) {
        SaveLoad::Outcome out;
        std::unique_lock<std::timed_mutex> held(keyState->lock, std::defer_lock);
        if (async) {
            held.lock();
        } else if (!held.try_lock_for(kSyncLockWait)) {
            out.lines.push_back({Route::EngineError, LogLevel::Error,
                                 "Failed to save data timed out waiting for the lock of " + fileName});
            return out;
        }
        try {
            if (async) Add(out.lines, LogLevel::Info, "Saving started for " + fileName);
            // A save serialised later has already landed: its bytes are newer than these.
            if (ticket < keyState->landedTicket) {
                out.result = true;
                return out;
            }
            if (!forceSave) {
                std::optional<SaveLoad::Bytes> last = cache->Get(fileName);
                if (last && *last == bytes) {
                    Add(out.lines, LogLevel::Info,
                        "No changes detected for " + fileName + ", skipping save.");
                    keyState->landedTicket = ticket;
                    out.result = true;
                    return out;
                }
            }
            if (!WriteEntry(*keyState, *cache, fileName, mainPath, bytes, ticket, out.lines)) return out;
            if (async)
                Add(out.lines, LogLevel::Info,
                    "Data saved successfully to " + mainPath.string() + ". (" + std::to_string(bytes.size()) +
                        " bytes)");
            else
                Add(out.lines, LogLevel::Info, "Data saved successfully to " + mainPath.string() + ".");
            out.result = true;
        } catch (const std::exception& error) {
            out.result = false;
            if (async)
                Add(out.lines, LogLevel::Critical, "Save FAILED for " + fileName + ": " + error.what() + ".");
            else
                out.lines.push_back({Route::EngineError, LogLevel::Error,
                                     std::string("Failed to save data ") + error.what()});
        }
        return out;
    }

    // The asynchronous save's worker part: the encoding (when the caller left it to the worker), then Write.
    static SaveLoad::Outcome EncodeAndWrite(const std::shared_ptr<KeyState>& keyState,
                                            const std::shared_ptr<ConcurrentByteMap>& cache,
                                            const std::string& fileName, const fs::path& mainPath,
                                            const SaveLoad::Encoder& encode, uint64_t ticket,
                                            bool forceSave) {
        SaveLoad::Bytes bytes;
        try {
            bytes = encode();
        } catch (const std::exception& error) {
            SaveLoad::Outcome out;
            Add(out.lines, LogLevel::Info, "Saving started for " + fileName);
            Add(out.lines, LogLevel::Critical,
                "Failed to serialize data for " + fileName + ": " + error.what());
            return out;
        }
        return Write(keyState, cache, fileName, mainPath, bytes, ticket, forceSave, true);
    }

    // Restores a missing main file from its backup, then reads the main file. Anything but a file at the
    // main path is unreadable: `found` with no bytes, so that the backup is read.
    static SaveLoad::ReadStage ReadMain(const fs::path& mainPath) {
        SaveLoad::ReadStage stage;
        const Engine::PathKind kind = Engine::Files::KindOf(mainPath);
        if (kind == Engine::PathKind::Missing) {
            const fs::path backup = BackupPathOf(mainPath);
            if (!Engine::Files::Exists(backup)) return stage;
            if (Engine::FileStatus restored = Engine::Files::Copy(backup, mainPath); !restored) {
                Add(stage.lines, LogLevel::Critical, "Failed to restore backup: " + restored.error);
                return stage;
            }
            Add(stage.lines, LogLevel::Warning, "Restored from backup: " + backup.string());
        }
        stage.found = true;
        if (kind == Engine::PathKind::Other) return stage;
        if (Engine::FileBytes read = Engine::Files::ReadAllBytes(mainPath))
            stage.bytes = std::move(read.bytes);
        return stage;
    }

    static std::optional<SaveLoad::Bytes> ReadBackup(const fs::path& mainPath) {
        if (!Engine::Files::Exists(BackupPathOf(mainPath))) return std::nullopt;
        if (Engine::FileBytes read = Engine::Files::ReadAllBytes(BackupPathOf(mainPath)))
            return std::move(read.bytes);
        return std::nullopt;
    }

    // Neither copy could be used: both go aside, so that the fresh data saved next overwrites nothing.
    static std::vector<Line> MoveAside(const std::shared_ptr<KeyState>& keyState, const std::string& fileName,
                                       const fs::path& mainPath) {
        std::lock_guard held(keyState->lock);
        std::vector<std::string> moved, failed;
        for (const fs::path& path : {mainPath, BackupPathOf(mainPath)}) {
            if (Engine::Files::KindOf(path) == Engine::PathKind::Missing) continue;
            const fs::path aside = AsideNameFor(path);
            if (Engine::FileStatus renamed = Engine::Files::Rename(path, aside))
                moved.push_back(aside.string());
            else
                failed.push_back(renamed.error);
        }
        keyState->mainUnreadable = false;
        std::string text =
            "Both main and backup files corrupted for " + fileName + "; starting from defaults";
        for (size_t i = 0; i < moved.size(); ++i)
            text += (i == 0 ? "; moved aside: " : ", ") + moved[i];
        for (const std::string& error : failed)
            text += "; " + error;
        return {{Route::Layer, LogLevel::Error, text}};
    }

    // Journal first, then every file, then the journal goes. `sync`: the frame loop is waiting, so the
    // locks are waited for with a bound.
    static SaveLoad::Outcome Commit(std::vector<Entry> entries, const fs::path& folder, bool sync) {
        SaveLoad::Outcome out;
        // The entries left to the commit are encoded first, outside every lock; what their encoders hold is
        // let go at once. One that fails fails the group: its files are all written or none.
        for (Entry& entry : entries) {
            if (!entry.encode) continue;
            try {
                entry.bytes = entry.encode();
            } catch (const std::exception& error) {
                Add(out.lines, LogLevel::Critical,
                    "Failed to serialize data for " + entry.key + ": " + error.what());
                return out;
            }
            entry.encode = nullptr;
        }
        std::unique_lock<std::timed_mutex> group(L().groupLock, std::defer_lock);
        if (sync ? !group.try_lock_for(kSyncLockWait) : (group.lock(), false)) {
            out.lines.push_back({Route::EngineError, LogLevel::Error,
                                 "Group save timed out waiting for the group save in flight"});
            return out;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        std::vector<std::shared_ptr<KeyState>> states;
        std::vector<std::unique_lock<std::timed_mutex>> locks;
        for (const Entry& entry : entries) {
            states.push_back(KeyStateFor(entry.key));
            locks.emplace_back(states.back()->lock, std::defer_lock);
            if (sync ? !locks.back().try_lock_for(kSyncLockWait) : (locks.back().lock(), false)) {
                out.lines.push_back({Route::EngineError, LogLevel::Error,
                                     "Group save timed out waiting for the lock of " + entry.key});
                return out;
            }
        }
        // Entries whose key has newer bytes on disk already are dropped, and so are those equal to the key's
        // last bytes (unless forced): the file holds them.
        std::shared_ptr<ConcurrentByteMap> cache = Cache();
        std::vector<size_t> live;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].ticket < states[i]->landedTicket) continue;
            if (!entries[i].forceSave) {
                std::optional<SaveLoad::Bytes> last = cache->Get(entries[i].key);
                if (last && *last == entries[i].bytes) {
                    states[i]->landedTicket = entries[i].ticket;
                    continue;
                }
            }
            live.push_back(i);
        }
        if (live.empty()) {
            out.result = true;
            return out;
        }
        std::vector<Entry> journalEntries;
        for (size_t i : live)
            journalEntries.push_back(entries[i]);
        const fs::path journal = folder / SaveLoad::JournalFileName;
        if (Engine::FileStatus written =
                Engine::Files::WriteAllBytesAtomic(journal, EncodeJournal(journalEntries));
            !written) {
            WriteFailed(out.lines, written.error, L().journalFailing);
            return out;
        }
        L().journalFailing = false;
        bool all = true;
        for (size_t i : live)
            all = WriteEntry(*states[i], *cache, entries[i].key, folder / (entries[i].key + ".msgpack"),
                             entries[i].bytes, entries[i].ticket, out.lines) &&
                  all;
        // With a file missing, the journal stays: the next launch, or the next commit, completes the group.
        if (!all) return out;
        if (Engine::FileStatus removed = Engine::Files::Delete(journal); !removed) {
            WriteFailed(out.lines, removed.error, L().journalFailing);
            return out;
        }
        Add(out.lines, LogLevel::Info, "Group of " + std::to_string(live.size()) + " files saved together.");
        out.result = true;
        return out;
    }

    // At set-up, before any read: the temporaries of killed writes go, and a journal left by a killed commit
    // is finished (its files written again, whole) or, when unreadable, moved aside.
    static std::vector<Line> Recover(const fs::path& folder) {
        std::vector<Line> lines;
        const std::vector<std::string> removed = Engine::Files::RemoveStaleTemporaries(folder);
        if (!removed.empty())
            Add(lines, LogLevel::Info,
                "Removed " + std::to_string(removed.size()) + " temporary files left by interrupted saves");
        const fs::path journal = folder / SaveLoad::JournalFileName;
        if (Engine::Files::KindOf(journal) != Engine::PathKind::Missing) {
            Engine::FileBytes read = Engine::Files::ReadAllBytes(journal);
            std::optional<std::vector<Entry>> entries = read ? DecodeJournal(read.bytes) : std::nullopt;
            if (!entries) {
                const fs::path aside = AsideNameFor(journal);
                Engine::Files::Rename(journal, aside);
                Add(lines, LogLevel::Error,
                    "The journal of an interrupted group save is unreadable; moved aside to " +
                        aside.string());
            } else {
                bool all = true;
                for (const Entry& entry : *entries) {
                    KeyState scratch;
                    ConcurrentByteMap unused;
                    all = WriteEntry(scratch, unused, entry.key, folder / (entry.key + ".msgpack"),
                                     entry.bytes, 0, lines) &&
                          all;
                }
                if (all) Engine::Files::Delete(journal);
                Add(lines, all ? LogLevel::Warning : LogLevel::Error,
                    (all ? "Finished the interrupted group save of "
                         : "Could not finish the interrupted group save of ") +
                        std::to_string(entries->size()) + " files");
            }
        }
        return lines;
    }
};

fs::path SaveLoad::DataFolderPath() {
    const fs::path wanted = Engine::Application::PersistentDataPath() / DataFolderName;
    std::vector<Line> lines;
    {
        std::lock_guard lock(L().mutex);
        if (L().setUp && L().folder == wanted) return L().folder;
        // Set up once per data folder (the game has one; tests switch folders between cases).
        MessagePackInitializer::Initialize();
        if (L().setUp) {
            L().fileLocks.clear();
            L().lastCachedData = std::make_shared<ConcurrentByteMap>();
        }
        L().folder = wanted;
        L().setUp = true;
        L().savesHeld = false;
        L().journalFailing = false;
        if (EnsureDataDirectoryExists(wanted)) lines = SaveLoadJobs::Recover(wanted);
    }
    Emit(lines);
    return wanted;
}

fs::path SaveLoad::GetSecureFilePath(const std::string& fileName) {
    return DataFolderPath() / (fileName + ".msgpack");
}

bool SaveLoad::SaveBytesSync(const std::string& fileName, Bytes bytes, bool forceSave) {
    const fs::path mainPath = GetSecureFilePath(fileName);
    std::shared_ptr<KeyState> keyState = KeyStateFor(fileName);
    const uint64_t ticket = keyState->nextTicket++;
    Outcome outcome =
        SaveLoadJobs::Write(keyState, Cache(), fileName, mainPath, bytes, ticket, forceSave, false);
    Emit(outcome.lines);
    return outcome.result;
}

Engine::Task<bool> SaveLoad::SaveOnWorkerAsync(std::string fileName, Encoder encode, bool forceSave) {
    const fs::path mainPath = GetSecureFilePath(fileName);
    std::shared_ptr<KeyState> keyState = KeyStateFor(fileName);
    const uint64_t ticket = keyState->nextTicket++;
    Outcome outcome;
    try {
        outcome =
            co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::EncodeAndWrite, keyState, Cache(),
                                                    fileName, mainPath, std::move(encode), ticket, forceSave);
    } catch (const std::exception& error) {
        Log("Save FAILED for " + fileName + ": " + error.what() + ".", LogLevel::Critical);
        co_return false;
    }
    Emit(outcome.lines);
    co_return outcome.result;
}

Engine::Task<SaveLoad::ReadStage> SaveLoad::ReadMainAsync(std::string fileName) {
    co_return co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::ReadMain, GetSecureFilePath(fileName));
}

SaveLoad::ReadStage SaveLoad::ReadMainSync(const std::string& fileName) {
    return SaveLoadJobs::ReadMain(GetSecureFilePath(fileName));
}

Engine::Task<std::optional<SaveLoad::Bytes>> SaveLoad::TryLoadBackup(std::string fileName) {
    co_return co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::ReadBackup, GetSecureFilePath(fileName));
}

std::optional<SaveLoad::Bytes> SaveLoad::TryLoadBackupSync(const std::string& fileName) {
    return SaveLoadJobs::ReadBackup(GetSecureFilePath(fileName));
}

std::optional<SaveLoad::Bytes> SaveLoad::PrepareSave(const std::string& fileName, const Encoder& encode,
                                                     bool async) {
    if (fileName.empty()) {
        Log("Invalid filename", LogLevel::Critical);
        return std::nullopt;
    }
    DataFolderPath();
    try {
        return encode();
    } catch (const std::exception& error) {
        if (async) Log("Saving started for " + fileName);
        Log("Failed to serialize data for " + fileName + ": " + error.what(), LogLevel::Critical);
        return std::nullopt;
    }
}

bool SaveLoad::TrySaveEncodedSync(const std::string& fileName, const Encoder& encode, bool forceSave) {
    Group* group = OpenGroup();
    if (!group && !fileName.empty() && Refused(fileName)) return false;
    std::optional<Bytes> bytes = PrepareSave(fileName, encode, false);
    if (!bytes) return false;
    if (group) return group->Add(fileName, std::move(*bytes), nullptr, forceSave);
    return SaveBytesSync(fileName, std::move(*bytes), forceSave);
}

bool SaveLoad::TrySaveOwnedSync(const std::string& fileName, Encoder encode, bool forceSave) {
    Group* group = OpenGroup();
    if (!group) return TrySaveEncodedSync(fileName, encode, forceSave);
    if (fileName.empty()) {
        Log("Invalid filename", LogLevel::Critical);
        return false;
    }
    DataFolderPath();
    return group->Add(fileName, {}, std::move(encode), forceSave);
}

Engine::Task<bool> SaveLoad::TrySaveEncodedAsync(const std::string& fileName, const Encoder& encode,
                                                 bool forceSave) {
    if (!fileName.empty() && Refused(fileName)) return Engine::FromResult(false);
    std::optional<Bytes> bytes = PrepareSave(fileName, encode, true);
    if (!bytes) return Engine::FromResult(false);
    // Encoded already: the worker only hands the bytes over.
    auto encoded = std::make_shared<Bytes>(std::move(*bytes));
    return SaveOnWorkerAsync(
        fileName, [encoded] { return std::move(*encoded); }, forceSave);
}

Engine::Task<bool> SaveLoad::TrySaveEncodedOnWorkerAsync(const std::string& fileName, Encoder encode,
                                                         bool forceSave) {
    if (fileName.empty()) {
        Log("Invalid filename", LogLevel::Critical);
        return Engine::FromResult(false);
    }
    if (Refused(fileName)) return Engine::FromResult(false);
    DataFolderPath();
    return SaveOnWorkerAsync(fileName, std::move(encode), forceSave);
}

Engine::Task<bool> SaveLoad::LoadEncodedAsync(std::string fileName, Decoder decode) {
    if (fileName.empty()) co_return false;
    DataFolderPath();
    ReadStage stage = co_await ReadMainAsync(fileName);
    Emit(stage.lines);
    if (!stage.found) co_return false;
    if (stage.bytes && decode(*stage.bytes)) {
        RememberLoadedBytes(fileName, *stage.bytes);
        co_return true;
    }
    MarkMainUnreadable(fileName);
    std::optional<Bytes> backup = co_await TryLoadBackup(fileName);
    if (backup && decode(*backup)) {
        Log("The main file of " + fileName + " is unreadable; loaded its backup", LogLevel::Warning);
        co_return true;
    }
    co_await MoveAsideAsync(fileName);
    co_return false;
}

bool SaveLoad::LoadEncodedSync(const std::string& fileName, const Decoder& decode) {
    if (fileName.empty()) return false;
    DataFolderPath();
    ReadStage stage = ReadMainSync(fileName);
    Emit(stage.lines);
    if (!stage.found) return false;
    if (stage.bytes && decode(*stage.bytes)) {
        RememberLoadedBytes(fileName, *stage.bytes);
        return true;
    }
    MarkMainUnreadable(fileName);
    std::optional<Bytes> backup = TryLoadBackupSync(fileName);
    if (backup && decode(*backup)) {
        Log("The main file of " + fileName + " is unreadable; loaded its backup", LogLevel::Warning);
        return true;
    }
    MoveAsideSync(fileName);
    return false;
}

// A save of the key that landed first holds the newer truth, so a load only fills an empty entry.
void SaveLoad::RememberLoadedBytes(const std::string& fileName, const Bytes& bytes) {
    Cache()->TryAdd(fileName, bytes);
    KeyStateFor(fileName)->mainUnreadable = false;
}

void SaveLoad::MarkMainUnreadable(const std::string& fileName) {
    KeyStateFor(fileName)->mainUnreadable = true;
}

Engine::Task<void> SaveLoad::MoveAsideAsync(std::string fileName) {
    Emit(co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::MoveAside, KeyStateFor(fileName), fileName,
                                                 GetSecureFilePath(fileName)));
}

void SaveLoad::MoveAsideSync(const std::string& fileName) {
    Emit(SaveLoadJobs::MoveAside(KeyStateFor(fileName), fileName, GetSecureFilePath(fileName)));
}

// ---- groups ---------------------------------------------------------------------------------------------

SaveLoad::Group* SaveLoad::OpenGroup() {
    return t_openGroup;
}

void SaveLoad::HoldSaves(bool held) {
    L().savesHeld = held;
}
bool SaveLoad::SavesHeld() {
    return L().savesHeld;
}

bool SaveLoad::Refused(const std::string& fileName) {
    if (!L().savesHeld) return false;
    Log("Save of " + fileName + " waits for the group save in progress");
    return true;
}

SaveLoad::Group::Group() : previous_(t_openGroup) {
    t_openGroup = this;
}
SaveLoad::Group::~Group() {
    Close();
}

void SaveLoad::Group::Close() {
    if (!open_) return;
    open_ = false;
    if (t_openGroup == this) t_openGroup = previous_;
}

std::vector<std::string> SaveLoad::Group::Keys() const {
    std::vector<std::string> keys;
    for (const Entry& entry : entries_)
        keys.push_back(entry.key);
    return keys;
}

// The latest save of a key in the group replaces its entry; whether it equals the key's last bytes is seen in
// the commit, once every entry is encoded.
bool SaveLoad::Group::Add(const std::string& fileName, Bytes bytes, Encoder encode, bool forceSave) {
    Entry entry{fileName, std::move(bytes), KeyStateFor(fileName)->nextTicket++, std::move(encode),
                forceSave};
    auto same =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == fileName; });
    if (same != entries_.end())
        *same = std::move(entry);
    else
        entries_.push_back(std::move(entry));
    return true;
}

bool SaveLoad::Group::CommitSync() {
    Close();
    if (entries_.empty()) return true;
    Outcome outcome = SaveLoadJobs::Commit(std::move(entries_), DataFolderPath(), true);
    entries_.clear();
    Emit(outcome.lines);
    return outcome.result;
}

Engine::Task<bool> SaveLoad::Group::CommitAsync() {
    Close();
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    if (entries.empty()) co_return true;
    Outcome outcome;
    try {
        outcome = co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::Commit, std::move(entries),
                                                          DataFolderPath(), false);
    } catch (const std::exception& error) {
        Log(std::string("Group save FAILED: ") + error.what(), LogLevel::Critical);
        co_return false;
    }
    Emit(outcome.lines);
    co_return outcome.result;
}

bool SaveLoad::FileExists(const std::string& fileName) {
    if (fileName.empty()) return false;
    return Engine::Files::Exists(GetSecureFilePath(fileName));
}

bool SaveLoad::DeleteData(const std::string& fileName) {
    if (fileName.empty()) {
        Log("Invalid filename: filename cannot be null or empty", LogLevel::Critical);
        return false;
    }
    const fs::path mainPath = GetSecureFilePath(fileName);
    const fs::path backup = BackupPathOf(mainPath);
    const bool mainExists = Engine::Files::Exists(mainPath);
    const bool backupExists = Engine::Files::Exists(backup);
    if (!mainExists && !backupExists) {
        Log("No files found to delete for " + fileName, LogLevel::Warning);
        return false;
    }
    for (const fs::path& path : {mainPath, backup}) {
        if (Engine::FileStatus deleted = Engine::Files::Delete(path); !deleted) {
            Log("Error deleting data at " + fileName + ": " + deleted.error, LogLevel::Critical);
            return false;
        }
    }
    Cache()->Remove(fileName);
    Log("File deleted: " + mainPath.string());
    return true;
}

void SaveLoad::ClearCache() {
    Cache()->Clear();
}

void SaveLoad::SetLoggingEnabled(bool enabled) {
    L().isLoggingEnabled = enabled;
}
bool SaveLoad::IsLoggingEnabled() {
    return L().isLoggingEnabled;
}

void SaveLoad::Emit(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        switch (line.route) {
        case Route::Layer:
            Log(line.text, line.level);
            break;
        case Route::EngineInfo:
            Engine::Log::Info(line.text);
            break;
        case Route::EngineError:
            Engine::Log::Error(line.text);
            break;
        }
    }
}

// Error and critical lines are never dropped: with the layer's logging off they go to the engine's error log.
void SaveLoad::Log(std::string_view message, LogLevel level) {
    if (L().isLoggingEnabled)
        Logging::Logger::Log(message, level, nullptr, "SaveLoad");
    else if (level >= LogLevel::Error)
        Engine::Log::Error("[SaveLoad] " + std::string(message));
}

} // namespace Ostrel::SaveUtility
