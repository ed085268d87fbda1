#pragma once
// The save scheduler: the one process-wide component that keeps every saveable item on disk. Items register
// by their file key (the first item with a key wins; registration starts its load). Every `saveInterval`
// seconds of game time, counted from the end of the previous pass, a pass saves each dirty, loaded item
// asynchronously, five at a time with one frame between batches, each with up to three attempts. At quit
// every dirty item is saved synchronously, all of them as one group. Nothing is saved at pause or on focus
// loss.
//
// A change that spans several items (a payment with what it pays for, a prize with its level) asks for
// SaveTogether(): at the end of the frame every dirty item is saved as one group (SaveLoad::Group), so that
// after a kill the disk holds all of it or none of it. From the request until the group is on disk, no item
// is saved on its own; a group that fails is tried again each interval.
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
    // interval). While a group save is pending the pass saves nothing: the group will.
    Engine::Task<void> RunPeriodicPass();

    // Saves every dirty item together at the end of this frame (see above).
    void SaveTogether();
    // A group save is requested or running.
    bool IsGroupPending() const { return groupRequested_ || groupRunning_; }

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Task<void> PeriodicLoop();
    Engine::Task<void> SaveItemWithRetry(std::shared_ptr<ISaveable> item);
    Engine::Task<void> RunGroupSaves();
    // Adds every dirty, loaded item to `group`; returns the items added and names the ones that failed.
    std::vector<std::shared_ptr<ISaveable>> CaptureDirty(std::vector<std::string>& failedKeys);
    float Interval() const;
    void Log(std::string_view message);

    mutable std::mutex registrationLock_; // guards _registeredKeys and _saveables
    std::unordered_set<std::string> _registeredKeys;
    std::deque<std::shared_ptr<ISaveable>> _saveables;
    std::optional<Engine::CancellationTokenSource> _cts;
    float _nextSaveTime = 0;
    bool _isQuitting = false;
    bool isInstance_ = false;
    bool groupRequested_ = false;
    bool groupRunning_ = false;
};

} // namespace Ostrel::SaveUtility
