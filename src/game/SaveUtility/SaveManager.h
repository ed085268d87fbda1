#pragma once
// The save scheduler: the one process-wide component that keeps every saveable item on disk. Items register
// by their file key (the first item with a key wins; registration starts its load). Every `saveInterval`
// seconds of game time, counted from the end of the previous pass, a pass saves each dirty, loaded item
// asynchronously, five at a time with one frame between batches, each with up to three attempts. At quit
// every dirty item is saved synchronously. Nothing is saved at pause or on focus loss.
//
// Messages go to the game's logger at Critical level, prefixed "[SaveManager] ".
#include "SaveUtility/ISaveable.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Ostrel::SaveUtility {

class SaveManager : public Engine::Component {
public:
    // Editor-set: seconds of game time between the end of one pass and the start of the next (1 to 100).
    int saveInterval = 1;

    // The scheduler in charge: the first one created (null before that and once it is destroyed).
    static SaveManager* Instance();

    // Adds an item when its key is new and not empty, and starts its load; otherwise does nothing.
    void RegisterSaveable(std::shared_ptr<ISaveable> item);
    // Removes the item when it is the one registered under its key.
    void UnregisterSaveable(const std::shared_ptr<ISaveable>& item);
    bool IsRegistered(const std::shared_ptr<ISaveable>& item) const;
    // The registered items in queue order.
    std::vector<std::shared_ptr<ISaveable>> RegisteredItems() const;

    // One pass over the items registered now: every dirty, loaded item is saved (the loop runs this each
    // interval).
    Engine::Task<void> RunPeriodicPass();

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Task<void> PeriodicLoop();
    Engine::Task<void> SaveItemWithRetry(std::shared_ptr<ISaveable> item);
    float Interval() const;
    void Log(std::string_view message);

    mutable std::mutex registrationLock_; // guards _registeredKeys and _saveables
    std::unordered_set<std::string> _registeredKeys;
    std::deque<std::shared_ptr<ISaveable>> _saveables;
    std::optional<Engine::CancellationTokenSource> _cts;
    float _nextSaveTime = 0;
    bool _isQuitting = false;
    bool isInstance_ = false;
};

} // namespace Ostrel::SaveUtility
