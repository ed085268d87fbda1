#pragma once
// A carrier of collectable items: the player character, the carrier and the disc carrier.
#include "engine/core/Ref.h"

#include <vector>

namespace Ostrel {
class CollectableObject;
}

class IObjectCollector {
public:
    virtual ~IObjectCollector() = default;

    // The carried items, first picked first.
    virtual const std::vector<Engine::Ref<Ostrel::CollectableObject>>& CollectedObjects() const = 0;
    // The collector can take one more item now: it carries fewer than `collectLimit` and its own
    // conditions hold.
    virtual bool IsAvailableToCollectObject(int collectLimit) = 0;
    // The collector may give up an item now.
    virtual bool IsAvailableToDropObject() = 0;
    // Marks the item collected, appends it and attaches it to the collector's carry point.
    virtual void PickUpCollectableObject(Ostrel::CollectableObject* item) = 0;
    // Removes the first carried item and destroys it.
    virtual void DropCollectableObject() = 0;
};
