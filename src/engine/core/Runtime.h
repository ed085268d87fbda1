#pragma once
// The runtime: owns every game object, runs the frame loop in its fixed order and the life-cycle calls,
// the deferred destruction, invokes and routines, and the engine systems that plug into the loop's phases.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Points of the frame where engine systems run, in frame order.
enum class FramePhase {
    FixedStep,  // after FixedUpdate of every component: physics
    Input,      // pointer events and axes
    Tasks,      // resumption of suspended tasks
    Tweens,     // after routines and invokes
    Draw,       // the desktop host
    EndOfFrame, // after destruction: scene activations
};

class Runtime {
public:
    static Runtime& Get();

    // Registers an engine system. `reset` (optional) clears its state when the runtime is reset.
    static void AddSystem(FramePhase phase, int order, std::function<void()> tick,
                          std::function<void()> reset = {});

    // One frame, in the engine's order.
    void RunFrame();

    // Focus, pause and quit reach every component on an active object.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    // The quit path: OnApplicationQuit everywhere, then every object destroyed (OnDisable, OnDestroy).
    void Quit();
    // Destroys everything at once and resets clocks and engine systems (between tests, at host start).
    void Reset();

    // Objects.
    GameObject* CreateGameObject(std::string name, Scene* scene, Transform* parent);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }

    template <class T> T* FindFirstObjectByType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (go->IsPendingDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (go->IsPendingDestroy() || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents(out);
        }
        return out;
    }
    GameObject* FindByName(const std::string& name) const;

    // Scenes.
    Scene* CreateScene(const std::string& name, int buildIndex);
    void UnloadScene(Scene* scene); // destroys its objects now
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* DontDestroyOnLoadScene();
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(const std::string& name) const;
    void MoveToScene(GameObject* go, Scene* scene);

    // Runs the life-cycle start of objects made inactive-first (scene loads, prefabs): Awake of every
    // component of every active object, then OnEnable of each enabled one.
    void Activate(const std::vector<GameObject*>& created);
    // When set, new objects wait for Activate (used while a scene or prefab is being built).
    void SetDeferActivation(bool defer) { deferActivation_ = defer; }
    bool DeferActivation() const { return deferActivation_; }

    // Called at the end of the frame, after destruction (scene loads queue themselves here).
    void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

    // Component life (called by GameObject and Component).
    void ComponentAttached(Component* c);
    void RefreshActivation(GameObject* go);
    void ComponentEnabledChanged(Component* c);
    // An active component started or stopped receiving the per-frame calls.
    void UpdateListsChanged(Component* c);

    // Invokes and routines.
    void AddInvoke(Component* owner, const std::string& name, double due, float repeatRate);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string* name) const;
    unsigned StartRoutine(Component* owner, class Routine routine);
    void StopRoutine(const Component* owner, unsigned id);
    void StopRoutines(const Component* owner);
    bool IsRoutineRunning(unsigned id) const;

private:
    Runtime();
    struct System {
        FramePhase phase;
        int order;
        std::function<void()> tick, reset;
    };
    struct PendingDestroy {
        double due;
        Ref<Object> target;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string name;
        double due;
        float repeatRate;
        bool cancelled = false;
    };
    struct RoutineEntry;

    static std::vector<System>& Systems();
    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunUpdates(int which);
    void RunInvokes();
    void RunRoutines();
    bool StepRoutine(RoutineEntry& entry);
    void ProcessDestroyQueue();
    // With `destroyed`, the objects destroyed (the whole subtree) are added to it.
    void DestroyNow(GameObject* go, std::vector<GameObject*>* destroyed = nullptr);
    void DestroyComponentNow(Component* c);
    void SetComponentActive(Component* c, bool active);
    void AddToUpdateLists(Component* c);
    void RemoveFromUpdateLists(Component* c);
    void AwakeObject(GameObject* go);
    void CompactUpdateList(int which);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    // Empty lists for CollectSubtree that keep their room from earlier passes.
    std::vector<GameObject*> BorrowSubtreeList();
    void ReturnSubtreeList(std::vector<GameObject*>&& list);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::vector<GameObject*>> spareSubtreeLists_;
    // Enabled components that override FixedUpdate, Update and LateUpdate, in the order they were enabled;
    // null slots are removed after each pass over their list.
    std::vector<Component*> updateLists_[3];
    bool updateListDirty_[3] = {};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroy_;
    std::vector<GameObject*> destroyedObjects_; // by the destroy pass, kept for its capacity
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    unsigned nextRoutineId_ = 0;
    std::deque<Scene> scenes_;
    int nextSceneHandle_ = 1;
    Scene* activeScene_ = nullptr;
    Scene* dontDestroyScene_ = nullptr;
    std::vector<std::function<void()>> endOfFrame_;
    double fixedAccumulator_ = 0;
    bool deferActivation_ = false;
};

// Runs one hook of a component: an exception it throws is logged ("Type.Hook failed: what") and the frame
// goes on, as one faulty component must not stop the game.
void LogHookFailure(const Component* component, const char* hook, const char* what);
template <class F> void GuardedCall(Component* component, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookFailure(component, hook, e.what());
    } catch (...) {
        LogHookFailure(component, hook, nullptr);
    }
}

template <class T> T* FindFirstObjectByType(bool includeInactive = false) {
    return Runtime::Get().FindFirstObjectByType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsByType(bool includeInactive = false) {
    return Runtime::Get().FindObjectsByType<T>(includeInactive);
}

// Registers an engine system at start-up: `static SystemRegistration reg(FramePhase::Tweens, 0, &Tick,
// &Reset);`
struct SystemRegistration {
    SystemRegistration(FramePhase phase, int order, std::function<void()> tick,
                       std::function<void()> reset = {}) {
        Runtime::AddSystem(phase, order, std::move(tick), std::move(reset));
    }
};

} // namespace Engine
