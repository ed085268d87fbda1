#pragma once
// GenericEmployeeManager<T, T1>: the registry of one kind of work place (T1) for the employees of one worker
// role (T). Places register and unregister themselves; the registry does not own them. Each employee fetches
// the places of its WorkerID and refreshes its own list whenever OnTargetsUpdated is raised.
#include "WorkPlaces/Callback.h"
#include "WorkPlaces/IWork.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace Ostrel {

template <class T, class T1> class GenericEmployeeManager : public Engine::Component {
public:
    // Raised after every change of the list, never for a call that changes nothing. Subscribers read it,
    // add their handler and write it back.
    Callback<> OnTargetsUpdated;

    // Appends a place not yet listed, then raises OnTargetsUpdated.
    virtual void AddTarget(T1* target) {
        if (!target || Contains(target)) return;
        targets.emplace_back(target);
        OnTargetsUpdated.Invoke();
    }
    // Removes a listed place, then raises OnTargetsUpdated.
    virtual void RemoveTarget(T1* target) {
        auto it = std::find_if(targets.begin(), targets.end(),
                               [target](const Engine::Ref<T1>& t) { return t.Get() == target; });
        if (!target || it == targets.end()) return;
        targets.erase(it);
        OnTargetsUpdated.Invoke();
    }
    // A new list of the live places whose ID is `id`, in registration order (empty when none).
    std::vector<Engine::Ref<T1>> GetWorkTargetsByID(int id) const {
        std::vector<Engine::Ref<T1>> result;
        for (const Engine::Ref<T1>& t : targets)
            if (T1* place = t.Get(); place && place->ID() == id) result.push_back(t);
        return result;
    }
    const std::vector<Engine::Ref<T1>>& AllTargets() const { return targets; }
    bool Contains(const T1* target) const {
        return std::any_of(targets.begin(), targets.end(),
                           [target](const Engine::Ref<T1>& t) { return t.Get() == target; });
    }

protected:
    std::vector<Engine::Ref<T1>> targets;
};

} // namespace Ostrel
