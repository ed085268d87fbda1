#include "SaveUtility/SaveLoad.h"

#include "SaveUtility/MessagePackInitializer.h"
#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
};

struct LayerState {
    std::mutex mutex; // guards everything below but the maps' own contents
    bool setUp = false;
    fs::path folder;
    std::unordered_map<std::string, std::shared_ptr<KeyState>> fileLocks;
    std::shared_ptr<ConcurrentByteMap> lastCachedData = std::make_shared<ConcurrentByteMap>();
    std::atomic<bool> isLoggingEnabled{false};
};

LayerState& L() {
    static LayerState state;
    return state;
}

void EnsureDataDirectoryExists(const fs::path& folder) {
    if (Engine::Files::DirectoryExists(folder)) return;
    Engine::FileStatus created = Engine::Files::CreateDirectory(folder);
    if (created)
        Engine::Log::Info("Created save directory: " + folder.string());
    else
        Engine::Log::Error("Directory creation failed: " + created.error);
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

} // namespace

// The file work of saves and loads: runs on a worker thread for the asynchronous forms, on the caller's
// thread for the synchronous ones, and reports its log lines for the caller to write on the frame loop.
struct SaveLoadJobs {
    using Line = SaveLoad::Line;
    using Route = SaveLoad::Route;

    static void Add(std::vector<Line>& lines, LogLevel level, std::string text) {
        lines.push_back({Route::Layer, level, std::move(text)});
    }

    static void CreateBackup(const fs::path& mainPath, std::vector<Line>& lines) {
        if (!Engine::Files::Exists(mainPath)) return;
        Engine::FileStatus copied = Engine::Files::Copy(mainPath, BackupPathOf(mainPath));
        if (!copied) Add(lines, LogLevel::Warning, "Failed to create backup: " + copied.error);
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
            CreateBackup(mainPath, out.lines);
            if (Engine::FileStatus written = Engine::Files::WriteAllBytesAtomic(mainPath, bytes); !written) {
                Add(out.lines, LogLevel::Critical, "Error writing file: " + written.error);
                return out;
            }
            cache->Set(fileName, bytes);
            keyState->landedTicket = ticket;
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

    // Restores a missing main file from its backup, then reads the main file.
    static SaveLoad::ReadStage ReadMain(const fs::path& mainPath) {
        SaveLoad::ReadStage stage;
        if (!Engine::Files::Exists(mainPath)) {
            const fs::path backup = BackupPathOf(mainPath);
            if (!Engine::Files::Exists(backup)) return stage;
            if (Engine::FileStatus restored = Engine::Files::Copy(backup, mainPath); !restored) {
                Add(stage.lines, LogLevel::Critical, "Failed to restore backup: " + restored.error);
                return stage;
            }
            Add(stage.lines, LogLevel::Warning, "Restored from backup: " + backup.string());
        }
        stage.found = true;
        if (Engine::FileBytes read = Engine::Files::ReadAllBytes(mainPath))
            stage.bytes = std::move(read.bytes);
        return stage;
    }

    static std::optional<SaveLoad::Bytes> ReadBackup(const fs::path& mainPath) {
        if (Engine::FileBytes read = Engine::Files::ReadAllBytes(BackupPathOf(mainPath)))
            return std::move(read.bytes);
        return std::nullopt;
    }
};

fs::path SaveLoad::DataFolderPath() {
    const fs::path wanted = Engine::Application::PersistentDataPath() / DataFolderName;
    std::lock_guard lock(L().mutex);
    if (!L().setUp || L().folder != wanted) {
        // Set up once per data folder (the game has one; tests switch folders between cases).
        MessagePackInitializer::Initialize();
        if (L().setUp) {
            L().fileLocks.clear();
            L().lastCachedData = std::make_shared<ConcurrentByteMap>();
        }
        L().folder = wanted;
        L().setUp = true;
        EnsureDataDirectoryExists(wanted);
    }
    return L().folder;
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

Engine::Task<bool> SaveLoad::SaveBytesAsync(std::string fileName, Bytes bytes, bool forceSave) {
    const fs::path mainPath = GetSecureFilePath(fileName);
    std::shared_ptr<KeyState> keyState = KeyStateFor(fileName);
    const uint64_t ticket = keyState->nextTicket++;
    Outcome outcome;
    try {
        outcome =
            co_await Engine::Async::RunOnThreadPool(&SaveLoadJobs::Write, keyState, Cache(), fileName,
                                                    mainPath, std::move(bytes), ticket, forceSave, true);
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
    std::optional<Bytes> bytes = PrepareSave(fileName, encode, false);
    if (!bytes) return false;
    return SaveBytesSync(fileName, std::move(*bytes), forceSave);
}

Engine::Task<bool> SaveLoad::TrySaveEncodedAsync(const std::string& fileName, const Encoder& encode,
                                                 bool forceSave) {
    std::optional<Bytes> bytes = PrepareSave(fileName, encode, true);
    if (!bytes) return Engine::FromResult(false);
    return SaveBytesAsync(fileName, std::move(*bytes), forceSave);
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
    std::optional<Bytes> backup = co_await TryLoadBackup(fileName);
    if (backup && decode(*backup)) co_return true;
    Log("Both main and backup files corrupted", LogLevel::Critical);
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
    std::optional<Bytes> backup = TryLoadBackupSync(fileName);
    if (backup && decode(*backup)) return true;
    Log("Both main and backup files corrupted", LogLevel::Critical);
    return false;
}

// A save of the key that landed first holds the newer truth, so a load only fills an empty entry.
void SaveLoad::RememberLoadedBytes(const std::string& fileName, const Bytes& bytes) {
    Cache()->TryAdd(fileName, bytes);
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

void SaveLoad::Log(std::string_view message, LogLevel level) {
    if (L().isLoggingEnabled) Logging::Logger::Log(message, level, nullptr, "SaveLoad");
}

} // namespace Ostrel::SaveUtility
