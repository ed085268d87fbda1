#pragma once
// What the save scheduler keeps on disk: an item with a file key, a loaded flag and a dirty flag that can
// save itself at once or asynchronously and load itself. The key-value store and every saveable component are
// items; the scheduler holds them as std::shared_ptr<ISaveable>, so an item stays callable after the
// component behind it has been destroyed.
#include "engine/async/Task.h"

#include <string>

namespace Ostrel::SaveUtility {

class ISaveable {
public:
    virtual ~ISaveable() = default;

    virtual std::string GetSaveKey() const = 0;
    virtual bool IsDataLoaded() const = 0;
    virtual bool IsDirty() const = 0;
    // True when the item's current state is on disk. A clean item that is not forced returns false.
    virtual bool TrySaveSync(bool forceSave = false) = 0;
    virtual Engine::Task<bool> TrySaveAsync(bool forceSave = false) = 0;
    // Loads once: a call while a load runs waits for that load; a call after a load has ended does nothing,
    // so state changed after the first load is never replaced by a second one.
    virtual Engine::Task<void> LoadAsync() = 0;
    virtual void MarkDirty() = 0;
};

} // namespace Ostrel::SaveUtility
