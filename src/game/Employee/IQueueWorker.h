#pragma once
// IQueueWorker<T>: an employee that serves a queue of work places of one kind (T, a work-place interface),
// first in, first out, each place queued once. WorkQueue<T> is the queue they share.
#include "engine/core/Ref.h"

#include <algorithm>
#include <deque>

namespace Ostrel {

template <class T> class WorkQueue {
public:
    // False, and nothing changes, when the place is already queued (or none).
    bool Enqueue(T* place) {
        if (!place || Contains(place)) return false;
        items_.emplace_back(place);
        return true;
    }
    // Removes the place, keeping the order of the others; false when it was not queued.
    bool Remove(const T* place) {
        auto it = std::find_if(items_.begin(), items_.end(),
                               [place](const Engine::Ref<T>& r) { return r.Get() == place; });
        if (!place || it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    bool Contains(const T* place) const {
        return place && std::any_of(items_.begin(), items_.end(),
                                    [place](const Engine::Ref<T>& r) { return r.Get() == place; });
    }
    // Forgets places that were destroyed while queued; true when any was.
    bool DropDestroyed() {
        const auto before = items_.size();
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Engine::Ref<T>& r) { return !r; }),
                     items_.end());
        return items_.size() != before;
    }
    // Removes every live place for which `pred` holds, keeping the order of the others.
    template <class Pred> void RemoveIf(Pred pred) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const Engine::Ref<T>& r) { return r.Get() && pred(r.Get()); }),
                     items_.end());
    }
    // The first live place; none when the queue is empty.
    T* Head() const {
        for (const Engine::Ref<T>& r : items_)
            if (T* p = r.Get()) return p;
        return nullptr;
    }
    bool Empty() const { return Head() == nullptr; }
    void Clear() { items_.clear(); }
    const std::deque<Engine::Ref<T>>& Items() const { return items_; }

private:
    std::deque<Engine::Ref<T>> items_;
};

template <class T> class IQueueWorker {
public:
    virtual ~IQueueWorker() = default;
    virtual const std::deque<Engine::Ref<T>>& Targets() const = 0;
    virtual T* CurrentTarget() const = 0;
    virtual void AddTargetToQueue(T* target) = 0;
    virtual void RemoveTargetFromQueue(T* target) = 0;
};

} // namespace Ostrel
