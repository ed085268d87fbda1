/*
 * Links a component to the Runtime: changes of its flags are stored here first and then reported,
 * while delayed calls and routines are passed on with the component as their owner. The methods
 * that can be called by name stay in the component's own table.
 */
#include "engine/core/Component.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    // A component without an object matches no tag, whereas tag() needs the object to be there.
    return gameObject_ && gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component belongs to an object, only the flag is kept.
    if (gameObject_) Runtime::Get().ComponentEnabledChanged(this);
}

void Component::SetReceivesUpdates(bool receives) {
    if (receivesUpdates_ == receives) return;
    receivesUpdates_ = receives;
    // While the component is inactive the flag alone changes.
    if (activeAndEnabled_) Runtime::Get().UpdateListsChanged(this);
}

void Component::RegisterInvokable(std::string methodName, std::function<void()> method) {
    // Registering a name again replaces its method in place, so each name occurs once and the
    // first match in FindInvokable is the only one.
    for (auto& inv : invokables_)
        if (inv.name == methodName) {
            inv.method = std::move(method);
            return;
        }
    invokables_.push_back({std::move(methodName), std::move(method)});
}

const Component::Invokable* Component::FindInvokable(const std::string& methodName) const {
    for (auto& inv : invokables_)
        if (inv.name == methodName) return &inv;
    return nullptr;
}

void Component::Invoke(const std::string& methodName, float delay) {
    Runtime::Get().AddInvoke(this, methodName, delay, 0.0f);
}
void Component::InvokeRepeating(const std::string& methodName, float delay, float repeatRate) {
    Runtime::Get().AddInvoke(this, methodName, delay, repeatRate);
}
void Component::CancelInvoke() {
    Runtime::Get().CancelInvokes(this, nullptr);
}
void Component::CancelInvoke(const std::string& methodName) {
    Runtime::Get().CancelInvokes(this, &methodName);
}
bool Component::IsInvoking() const {
    return Runtime::Get().HasInvoke(this, nullptr);
}
bool Component::IsInvoking(const std::string& methodName) const {
    return Runtime::Get().HasInvoke(this, &methodName);
}

Component::RoutineHandle Component::StartCoroutine(Routine routine) {
    return RoutineHandle{Runtime::Get().StartRoutine(this, std::move(routine))};
}
void Component::StopCoroutine(RoutineHandle handle) {
    Runtime::Get().StopRoutine(this, handle.id);
}
void Component::StopAllCoroutines() {
    Runtime::Get().StopRoutines(this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return Runtime::Get().IsRoutineRunning(handle.id);
}

} // namespace Engine
