#include "SaveUtility/SaveManager.h"

#include "Utils/Logger.h"
#include "Utils/SceneInstance.h"
#include "engine/async/Async.h"
#include "engine/content/TypeRegistry.h"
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
    isInstance_ = true;
    Engine::Object::DontDestroyOnLoad(gameObject());
    _cts.emplace();
    PeriodicLoop().Forget();
}

void SaveManager::RegisterSaveable(std::shared_ptr<ISaveable> item) {
    if (!item) return;
    const std::string key = item->GetSaveKey();
    if (key.empty()) return;
    {
        std::lock_guard lock(registrationLock_);
        if (!_registeredKeys.insert(key).second) return;
        _saveables.push_back(item);
    }
    item->LoadAsync().Forget();
}

void SaveManager::UnregisterSaveable(const std::shared_ptr<ISaveable>& item) {
    if (!item) return;
    std::lock_guard lock(registrationLock_);
    auto it = std::find(_saveables.begin(), _saveables.end(), item);
    if (it == _saveables.end()) return;
    _registeredKeys.erase(item->GetSaveKey());
    _saveables.erase(it);
}

bool SaveManager::IsRegistered(const std::shared_ptr<ISaveable>& item) const {
    std::lock_guard lock(registrationLock_);
    return std::find(_saveables.begin(), _saveables.end(), item) != _saveables.end();
}

std::vector<std::shared_ptr<ISaveable>> SaveManager::RegisteredItems() const {
    std::lock_guard lock(registrationLock_);
    return {_saveables.begin(), _saveables.end()};
}

float SaveManager::Interval() const {
    return static_cast<float>(std::clamp(saveInterval, 1, 100));
}

Engine::Task<void> SaveManager::PeriodicLoop() {
    const Engine::CancellationToken token = _cts->Token();
    try {
        for (;;) {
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
    const std::vector<std::shared_ptr<ISaveable>> snapshot = RegisteredItems();
    std::vector<Engine::Task<void>> batch;
    for (const std::shared_ptr<ISaveable>& item : snapshot) {
        // An item that has not loaded yet would write over its saved state; it is saved once loaded.
        if (!item->IsDirty() || !item->IsDataLoaded()) continue;
        batch.push_back(SaveItemWithRetry(item));
        if (batch.size() == kBatchSize) {
            co_await Engine::Async::WhenAll(std::move(batch));
            batch.clear();
            co_await Engine::Async::NextFrame();
        }
    }
    if (!batch.empty()) co_await Engine::Async::WhenAll(std::move(batch));
}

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

// Saves every dirty item synchronously, in queue order. One item's failure does not stop the others.
void SaveManager::OnApplicationQuit() {
    if (!isInstance_) return;
    _isQuitting = true;
    for (const std::shared_ptr<ISaveable>& item : RegisteredItems()) {
        if (!item->IsDirty() || !item->IsDataLoaded()) continue;
        bool saved = false;
        try {
            saved = item->TrySaveSync(false);
        } catch (const std::exception&) {
            saved = false;
        }
        if (!saved) Log("Final save failed for " + item->GetSaveKey());
    }
    if (_cts) _cts->Cancel();
}

void SaveManager::OnDestroy() {
    if (!isInstance_) return;
    if (_cts) _cts->Cancel();
}

void SaveManager::Log(std::string_view message) {
    Logging::Logger::Log("[SaveManager] " + std::string(message), Logging::LogLevel::Critical, this);
}

} // namespace Ostrel::SaveUtility
