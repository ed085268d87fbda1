/*
 * Keeps a registry of saveable items and writes the dirty ones to storage in three ways: item by
 * item at an interval, together as a group on request, and together once more, synchronously, at
 * quit. A requested group holds single saves back, so the periodic pass gives way until that group
 * is done. The quit flag and one cancellation source end both background loops, and the quit save
 * then captures whatever is still dirty.
 */
#include "SaveUtility/SaveManager.h"

#include "SaveUtility/SaveLoad.h"
#include "Utils/Logger.h"
#include "Utils/SceneInstance.h"
#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Failures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace Ostrel::SaveUtility {
namespace {

constexpr size_t kBatchSize = 5;
constexpr int kAttempts = 3;

const auto g_registration = Engine::TypeRegistry::Component<SaveManager>("SaveManager")
                                .Field("saveInterval", &SaveManager::saveInterval);

SceneInstance<SaveManager, DuplicateRule::DestroyGameObject> s_instance;

} // namespace

SaveManager* SaveManager::Instance() {
    return s_instance.Get();
}

void SaveManager::Awake() {
    if (!s_instance.Claim(this)) return;
    // Quit and destroy do nothing without this flag, so a duplicate that failed the claim cannot
    // cancel or release anything the live instance depends on.
    isInstance_ = true;
    Engine::Object::DontDestroyOnLoad(gameObject());
    // The source must exist before the loop starts, because the loop takes its token without
    // checking.
    _cts.emplace();
    PeriodicLoop().Forget();
}

void SaveManager::RegisterSaveable(std::shared_ptr<ISaveable> item) {
    if (!item) return;
    const std::string key = item->GetSaveKey();
    if (key.empty()) return;
    {
        // Key check and insertion share one lock, so of two items with the same key only the first
        // is kept. The load starts after the lock is released.
        std::lock_guard lock(registrationLock_);
        if (!_registeredKeys.insert(key).second) return;
        _saveables.push_back(item);
    }
    item->LoadAsync().Forget();
}

void SaveManager::UnregisterSaveable(const std::shared_ptr<ISaveable>& item) {
    if (!item) return;
    std::lock_guard lock(registrationLock_);
    // The search is by pointer, not key: an item refused as a duplicate is not found, and the key
    // of the registered item stays. The item must still return the key it registered with.
    auto it = std::find(_saveables.begin(), _saveables.end(), item);
    if (it == _saveables.end()) return;
    _registeredKeys.erase(item->GetSaveKey());
    _saveables.erase(it);
}

bool SaveManager::IsRegistered(const std::shared_ptr<ISaveable>& item) const {
    std::lock_guard lock(registrationLock_);
    return std::find(_saveables.begin(), _saveables.end(), item) != _saveables.end();
}

// Returns a copy that shares ownership, so callers can wait between items without the lock, and an
// item unregistered meanwhile stays alive.
std::vector<std::shared_ptr<ISaveable>> SaveManager::RegisteredItems() const {
    std::lock_guard lock(registrationLock_);
    return {_saveables.begin(), _saveables.end()};
}

float SaveManager::Interval() const {
    // A setting of 0 gives 1, and 250 gives 100.
    return static_cast<float>(std::clamp(saveInterval, 1, 100));
}

Engine::Task<void> SaveManager::PeriodicLoop() {
    const Engine::CancellationToken token = _cts->Token();
    try {
        for (;;) {
            // Set anew after each pass, so the interval runs from the end of one pass, and a
            // changed setting applies from the next round.
            _nextSaveTime = Engine::Time::GameTime() + Interval();
            if (token.IsCancellationRequested()) co_return;
            co_await Engine::Async::WaitUntil(
                [this] { return Engine::Time::GameTime() >= _nextSaveTime || _isQuitting; }, token);
            if (_isQuitting) co_return;
            co_await RunPeriodicPass();
        }
    } catch (const Engine::OperationCanceledException&) {
        // cancelled at quit
    }
}

Engine::Task<void> SaveManager::RunPeriodicPass() {
    if (IsGroupPending()) co_return;
    const std::vector<std::shared_ptr<ISaveable>> snapshot = RegisteredItems();
    std::vector<Engine::Task<void>> batch;
    for (const std::shared_ptr<ISaveable>& item : snapshot) {
        // An item that has not loaded yet would write over its saved state; it is saved once loaded.
        if (!item->IsDirty() || !item->IsDataLoaded()) continue;
        batch.push_back(SaveItemWithRetry(item));
        // Twelve dirty items are saved as 5, 5 and 2, with a frame given up after each full batch.
        if (batch.size() == kBatchSize) {
            co_await Engine::Async::WhenAll(std::move(batch));
            // A moved-from vector has unspecified contents, so it is emptied before being filled
            // again.
            batch.clear();
            co_await Engine::Async::NextFrame();
        }
    }
    if (!batch.empty()) co_await Engine::Async::WhenAll(std::move(batch));
}

// A false result waits 0.1, then 0.2, before the second and third tries; a throw is logged and
// tried again at once. The pointer is taken by value to keep the item alive across the waits.
Engine::Task<void> SaveManager::SaveItemWithRetry(std::shared_ptr<ISaveable> item) {
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        bool saved = false;
        bool threw = false;
        try {
            saved = co_await item->TrySaveAsync(false);
        } catch (const std::exception& error) {
            Log(std::string("Save error: ") + error.what());
            threw = true;
        }
        if (saved) co_return;
        if (!threw)
            co_await Engine::Async::Delay(0.1f * static_cast<float>(attempt), Engine::DelayType::RealTime);
    }
}

// Call with a group open on this thread. A captured item is only queued, not yet on disk, so the
// caller must mark it dirty again if the commit fails. Items refused or throwing go to failedKeys;
// clean or unloaded ones go to neither list.
std::vector<std::shared_ptr<ISaveable>> SaveManager::CaptureDirty(std::vector<std::string>& failedKeys) {
    std::vector<std::shared_ptr<ISaveable>> captured;
    for (const std::shared_ptr<ISaveable>& item : RegisteredItems()) {
        if (!item->IsDirty() || !item->IsDataLoaded()) continue;
        bool added = false;
        try {
            added = item->TrySaveSync(false); // adds the item's bytes to the open group
        } catch (const std::exception& error) {
            Log(std::string("Save error: ") + error.what());
        }
        if (added)
            captured.push_back(item);
        else
            failedKeys.push_back(item->GetSaveKey());
    }
    return captured;
}

void SaveManager::SaveTogether() {
    SaveLoad::HoldSaves(true);
    // Set before the early return, so a call made while a group is running is picked up by that
    // loop instead of starting a second one.
    groupRequested_ = true;
    if (groupRunning_ || _isQuitting) return;
    groupRunning_ = true;
    RunGroupSaves().Forget();
}

Engine::Task<void> SaveManager::RunGroupSaves() {
    const Engine::CancellationToken token = _cts ? _cts->Token() : Engine::CancellationToken();
    while (groupRequested_ && !_isQuitting) {
        // What the rest of this frame changes belongs to the group too.
        co_await Engine::Async::NextFrame();
        if (_isQuitting) break;
        // Cleared before the capture, so a request arriving during the commit stays set and brings
        // another round.
        groupRequested_ = false;
        std::vector<std::string> failedKeys;
        // Nothing is awaited between opening the group and committing it, so other frame loop code
        // cannot slip its saves into the capture.
        SaveLoad::Group group;
        std::vector<std::shared_ptr<ISaveable>> captured = CaptureDirty(failedKeys);
        const bool saved = co_await group.CommitAsync();
        if (saved && failedKeys.empty()) continue;
        // Nothing of the group is on disk on its own: every item stays dirty and the group is tried again.
        for (const std::shared_ptr<ISaveable>& item : captured)
            item->MarkDirty();
        groupRequested_ = true;
        try {
            co_await Engine::Async::Delay(Interval(), Engine::DelayType::RealTime, token);
        } catch (const Engine::OperationCanceledException&) {
            // The request is still set here, so the hold is not released below.
            break;
        }
    }
    groupRunning_ = false;
    if (!groupRequested_ && !_isQuitting) SaveLoad::HoldSaves(false);
}

// Saves every dirty item synchronously, as one group. A failure names every item that did not reach the disk.
void SaveManager::OnApplicationQuit() {
    if (!isInstance_) return;
    _isQuitting = true;
    std::vector<std::string> failedKeys;
    SaveLoad::Group group;
    std::vector<std::shared_ptr<ISaveable>> captured = CaptureDirty(failedKeys);
    if (group.CommitSync()) {
        SaveLoad::HoldSaves(false);
    } else {
        for (const std::shared_ptr<ISaveable>& item : captured) {
            item->MarkDirty();
            // If A and B were captured and C refused, a failed commit reports all three, a
            // successful one only C.
            failedKeys.push_back(item->GetSaveKey());
        }
    }
    for (const std::string& key : failedKeys) {
        Log("Final save failed for " + key);
        Engine::Failures::Report(Engine::FailureKind::Save, "Final save failed for " + key);
    }
    if (_cts) _cts->Cancel();
}

void SaveManager::OnDestroy() {
    if (!isInstance_) return;
    // No save is made here; cancelling ends the waits of the periodic loop and the group retry.
    if (_cts) _cts->Cancel();
    // No scheduler is left to finish a group; what was held may be saved on its own again.
    if (IsGroupPending()) SaveLoad::HoldSaves(false);
}

void SaveManager::Log(std::string_view message) {
    Logging::Logger::Log("[SaveManager] " + std::string(message), Logging::LogLevel::Critical, this);
}

} // namespace Ostrel::SaveUtility
