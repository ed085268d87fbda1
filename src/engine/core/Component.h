#pragma once
// Component: what the engine calls at fixed points of an object's life. Game components override the hooks
// they need. Invokes (methods called by name after a delay) and frame-stepped routines live here too.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineState;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    // The per-frame and contact hooks this component's class overrides (ComponentHook bits).
    std::uint32_t overriddenHooks() const { return hooks_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Life-cycle hooks, called by the frame loop.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Methods called by name. A name must be registered by the component before it is invoked.
    void Invoke(const std::string& methodName, float delay);
    void InvokeRepeating(const std::string& methodName, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    // Frame-stepped routines; stopped when the component is disabled or destroyed.
    struct RoutineHandle {
        unsigned id = 0;
        explicit operator bool() const { return id != 0; }
    };
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    // Engine components that never update (transforms, colliders, widgets) stay off the per-frame lists, and
    // a component with nothing to do for a while (a bill at rest) leaves them until it is needed again. It
    // may change at any time: a component taken off during a pass is skipped, one put back waits for the
    // next pass of each list.
    void SetReceivesUpdates(bool receives);
    bool receivesUpdates() const { return receivesUpdates_; }
    void RegisterInvokable(std::string methodName, std::function<void()> method);

private:
    friend class GameObject;
    friend class Runtime;
    struct Invokable {
        std::string name;
        std::function<void()> method;
    };
    const Invokable* FindInvokable(const std::string& name) const;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // its object's, kept here as it is read on every frame
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool activeAndEnabled_ = false; // OnEnable has run and OnDisable has not
    bool startQueued_ = false;
    bool receivesUpdates_ = true;
    std::uint32_t hooks_ = 0;
    int updateIndex_[3] = {-1, -1, -1}; // slots in the runtime's FixedUpdate, Update and LateUpdate lists
    std::vector<Invokable> invokables_;
};

} // namespace Engine
