/*
 * Drives the frame and keeps the life cycle of game objects, components, scenes, invokes and
 * routines. RunFrame calls the hooks and the registered systems in a fixed order. Changes of
 * activation meet in SetComponentActive, which keeps the update lists, the start queue and the
 * routines in step with a component's state. Destroy marks and queues; ProcessDestroyQueue later
 * runs the hooks, clears the life tokens and frees the objects. Hooks may create, disable or
 * destroy things in the middle of a walk, so the walks go by index, over slots set to null and
 * compacted later, or over Ref handles.
 */
#include "engine/core/Runtime.h"

#include "engine/async/Routine.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
void LogHookFailure(const Component* component, const char* hook, const char* what) {
    if (what)
        Log::Error(component->TypeName() + "." + hook + " failed: " + what, component);
    else
        Log::Error(component->TypeName() + "." + hook + " failed with an unknown exception", component);
}

namespace {
template <class F> void Guarded(Component* c, const char* hook, F&& f) {
    GuardedCall(c, hook, std::forward<F>(f));
}
} // namespace

// One started routine with the routines nested in it, innermost last. The last one is resumed; the
// one below goes on when it is done.
struct Runtime::RoutineEntry {
    unsigned id = 0;
    Ref<Component> owner;
    std::vector<std::shared_ptr<Routine>> stack;
    // Measured in game time or in real time, as realTime says.
    double due = 0; // for timed waits
    bool realTime = false;
    // Stopping sets this flag and leaves the entry in the list until RunRoutines erases it, so an
    // entry can be stopped while it is being stepped.
    bool stopped = false;
    // StartRoutine has already run the first step in this frame, so RunRoutines passes over the
    // entry until a later one.
    std::int64_t startedFrame = 0;
};

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() = default;

// Built on first use, so a system registered during static initialisation finds the list ready.
// Reset calls the systems' reset functions but keeps the registrations.
std::vector<Runtime::System>& Runtime::Systems() {
    static std::vector<System> systems;
    return systems;
}

void Runtime::AddSystem(FramePhase phase, int order, std::function<void()> tick,
                        std::function<void()> reset) {
    auto& systems = Systems();
    systems.push_back({phase, order, std::move(tick), std::move(reset)});
    // The stable sort keeps systems of equal phase and order in the order they were registered.
    std::stable_sort(systems.begin(), systems.end(), [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
}

// A tick must not call AddSystem: the push and the sort would invalidate this walk.
void Runtime::RunPhase(FramePhase phase) {
    for (auto& s : Systems())
        if (s.phase == phase && s.tick) s.tick();
}

// ---- frame ----

void Runtime::RunFrame() {
    Time::BeginFrame();
    // Whole steps are taken out of the elapsed time and the rest is carried over. With a step of
    // 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame.
    fixedAccumulator_ += Time::DeltaTime();
    constexpr double step = Time::kFixedDeltaTime;
    // The tolerance absorbs rounding: a sum that falls a hair short of a full step still runs it
    // now, not a frame later.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        Time::BeginFixedStep();
        RunUpdates(0);
        RunPhase(FramePhase::FixedStep);
        Time::EndFixedStep();
    }
    RunPhase(FramePhase::Input);
    // Starts come before the updates because RunUpdates skips components that have not started.
    // The fixed steps have already run, so a component started here gets its first FixedUpdate in
    // a later frame.
    RunStarts();
    RunUpdates(1);
    RunPhase(FramePhase::Tasks);
    RunRoutines();
    RunInvokes();
    RunPhase(FramePhase::Tweens);
    RunUpdates(2);
    RunPhase(FramePhase::Draw);
    // After the draw phase, so an object given to Destroy during this frame's updates is still
    // there for LateUpdate and for drawing.
    ProcessDestroyQueue();
    RunPhase(FramePhase::EndOfFrame);
    // Taken out first: an action queued while these run lands in the emptied list and waits for
    // the next frame.
    auto actions = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& a : actions)
        a();
}

void Runtime::RunStarts() {
    // Components enabled while starts run are started in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared before the checks, so a component that was disabled before its start can be
        // queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->activeAndEnabled_ || c->IsPendingDestroy()) continue;
        // Set before the call, so a Start that throws is not tried again in a later frame.
        c->started_ = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

// `which` is 0 for FixedUpdate, 1 for Update and 2 for LateUpdate, and indexes updateLists_,
// updateIndex_ and updateListDirty_ alike. A component disabled during the pass leaves a null in
// its slot, so the positions of the others hold until the list is compacted at the end.
void Runtime::RunUpdates(int which) {
    std::vector<Component*>& list = updateLists_[which];
    const size_t count = list.size(); // components enabled during the pass wait for the next one
    // The components lie all over memory: the pass asks for the ones a few places ahead while it calls this
    // one, so that their first reads do not wait.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            if (const Component* next = list[i + kAhead]) {
                // The first request brings in the start of the object, the second the flag tested
                // below, which may lie on another cache line.
                __builtin_prefetch(next);
                __builtin_prefetch(&next->started_);
            }
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (which) {
        case 0:
            Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); });
            break;
        case 1:
            Guarded(c, "Update", [c] { c->Update(); });
            break;
        default:
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
            break;
        }
    }
    CompactUpdateList(which);
}

// Closes the null slots without changing the order and gives the moved components their new index:
// [A, null, B] becomes [A, B], and B's index goes from 2 to 1. It runs after the pass, since
// moving entries during it would make the pass skip some.
void Runtime::CompactUpdateList(int which) {
    if (!updateListDirty_[which]) return;
    std::vector<Component*>& list = updateLists_[which];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->updateIndex_[which] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    updateListDirty_[which] = false;
}

// ---- life cycle ----

GameObject* Runtime::CreateGameObject(std::string name, Scene* scene, Transform* parent) {
    // The objects_ list owns the object through a pointer, so `go` stays valid when the list
    // grows.
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // The scene is the one given, else the parent's, else the active one. With none active, a
    // scene is made and becomes the active one.
    if (!scene) scene = parent ? parent->gameObject()->scene() : activeScene_;
    if (!scene) scene = activeScene_ = CreateScene("Untitled", -1);
    go->scene_ = scene;
    // While activation is deferred the object gets no Awake or OnEnable; Activate clears the mark
    // and runs them once the whole group exists.
    go->pendingActivation_ = deferActivation_;
    auto t = std::make_unique<Transform>();
    t->SetReceivesUpdates(false);
    // A plain pointer beside the owning one that goes to Attach. CollectSubtree and DestroyNow
    // follow it without a null check, so a game object needs its transform from the start.
    go->transform_ = t.get();
    go->Attach(std::move(t), OverriddenHooksOf<Transform>());
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

// On a pending or inactive object nothing runs yet; AwakeObject wakes the component once the
// object becomes active.
void Runtime::ComponentAttached(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->pendingActivation_ || !go->activeInHierarchy()) return;
    go->awakened_ = true;
    c->awakened_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
    // Read after Awake, which may have switched the component off.
    if (c->enabled_ && !c->IsDestroyed()) SetComponentActive(c, true);
}

void Runtime::AwakeObject(GameObject* go) {
    go->awakened_ = true;
    // The size is read again on each turn, because an Awake may add components to this same
    // object. The awakened_ flag, set before the call, keeps a component from waking twice.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->awakened_) continue;
        c->awakened_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
    }
}

// Moves a component between active and inactive; asking for the state it already has does nothing.
// The state is stored before the hook runs, so a hook that leads back here with the same request
// returns at once.
void Runtime::SetComponentActive(Component* c, bool active) {
    if (c->activeAndEnabled_ == active) return;
    c->activeAndEnabled_ = active;
    if (active) {
        if (c->receivesUpdates_) AddToUpdateLists(c);
        // The startQueued_ flag prevents a second entry when a component is switched off and on
        // again before RunStarts gets to it.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    } else {
        RemoveFromUpdateLists(c);
        // Routines end with the disabling and do not resume when the component is enabled again.
        // Its invokes stay; they are cancelled on destruction or by request.
        StopRoutines(c);
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// Enters the component in the lists whose bits are set in hooks_. An index below 0 means it is not
// in that list, which rules out double entries.
void Runtime::AddToUpdateLists(Component* c) {
    static constexpr std::uint32_t kHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
    for (int k = 0; k < 3; ++k)
        if ((c->hooks_ & kHooks[k]) && c->updateIndex_[k] < 0) {
            c->updateIndex_[k] = static_cast<int>(updateLists_[k].size());
            updateLists_[k].push_back(c);
        }
}

void Runtime::RemoveFromUpdateLists(Component* c) {
    for (int k = 0; k < 3; ++k)
        if (c->updateIndex_[k] >= 0) {
            // Erasing the slot would shift the positions stored in other components and disturb a
            // pass under way over this list.
            updateLists_[k][static_cast<size_t>(c->updateIndex_[k])] = nullptr;
            c->updateIndex_[k] = -1;
            updateListDirty_[k] = true;
        }
}

void Runtime::UpdateListsChanged(Component* c) {
    if (!c->activeAndEnabled_ || c->IsDestroyed()) return;
    if (c->receivesUpdates_)
        AddToUpdateLists(c);
    else
        RemoveFromUpdateLists(c);
}

// Parents come before their children: a root with children A and B, where A has a child A1, gives
// root, A, A1, B.
void Runtime::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform_->children())
        CollectSubtree(child->gameObject(), out);
}

std::vector<GameObject*> Runtime::BorrowSubtreeList() {
    if (spareSubtreeLists_.empty()) return {};
    std::vector<GameObject*> list = std::move(spareSubtreeLists_.back());
    spareSubtreeLists_.pop_back();
    return list;
}

void Runtime::ReturnSubtreeList(std::vector<GameObject*>&& list) {
    // Clearing keeps the capacity, so the next borrower need not allocate until it outgrows it.
    list.clear();
    spareSubtreeLists_.push_back(std::move(list));
}

void Runtime::RefreshActivation(GameObject* root) {
    if (root->pendingActivation_) return;
    // Objects are shown and hidden every few frames: the list is one used before (a hook called below may
    // refresh another subtree meanwhile, with a list of its own).
    std::vector<GameObject*> subtree = BorrowSubtreeList();
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) {
        if (go->pendingActivation_ || go->IsDestroyed()) continue;
        // Asked for each object, since a child can be inactive by its own setting under an active
        // root.
        bool active = go->activeInHierarchy();
        if (active) AwakeObject(go); // components added while it was inactive wake now
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->IsDestroyed()) continue;
            SetComponentActive(c, active && c->enabled_ && c->awakened_);
        }
    }
    ReturnSubtreeList(std::move(subtree));
}

void Runtime::ComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->pendingActivation_ || c->IsDestroyed()) return;
    bool active = go->activeInHierarchy();
    if (active && !c->awakened_) {
        c->awakened_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
    }
    // The enabled flag is read after Awake, so a component that disables itself there gets no
    // OnEnable.
    SetComponentActive(c, active && c->enabled_);
}

// Second half of a deferred creation. The marks of the whole group are cleared before the first
// Awake, because an Awake that shows another object of the group or adds a component to it would
// otherwise have no effect on activation.
void Runtime::Activate(const std::vector<GameObject*>& created) {
    for (GameObject* go : created)
        go->pendingActivation_ = false;
    // Every Awake first, so that OnEnable may rely on what other objects set up in theirs.
    for (GameObject* go : created)
        if (!go->IsDestroyed() && go->activeInHierarchy()) AwakeObject(go);
    for (GameObject* go : created) {
        // Checked again, as the hooks called so far may have destroyed or hidden objects of the
        // group.
        if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->enabled_ && c->awakened_ && !c->IsDestroyed()) SetComponentActive(c, true);
        }
    }
}

// ---- destruction ----

void Runtime::Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed() || object->pendingDestroy_) return;
    if (delay > 0) {
        // The object is not marked as pending yet, so a plain Destroy can still take it earlier.
        // With a delay of 2.5 at game time 10, it falls due in the first frame whose game time
        // reaches 12.5.
        delayedDestroy_.push_back({Time::GameTimeAsDouble() + delay, Ref<Object>(object)});
        return;
    }
    object->pendingDestroy_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The whole subtree is marked at once: until the queue is processed, RunStarts gives these
        // components no Start and FindByName does not return these objects.
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* g : subtree) {
            g->pendingDestroy_ = true;
            for (auto& c : g->components_)
                c->pendingDestroy_ = true;
        }
    }
    destroyQueue_.emplace_back(object);
}

// Does not wait for the end of the frame: the memory is released within this call, so plain
// pointers to the target are invalid afterwards while Ref handles read null.
void Runtime::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->IsDestroyed(); });
}

void Runtime::ProcessDestroyQueue() {
    const double now = Time::GameTimeAsDouble();
    for (auto& d : delayedDestroy_)
        if (d.due <= now) {
            // With no delay, Destroy only appends to destroyQueue_, so the list being walked here
            // does not change.
            if (Object* o = d.target.Get()) Destroy(o, 0);
            d.target.Reset();
        }
    // Drops the entries handled above along with those whose target was destroyed earlier by other
    // means.
    std::erase_if(delayedDestroy_, [](const PendingDestroy& d) { return d.target.IsNull(); });

    // OnDestroy may destroy more; bounded so that a destroy loop cannot hang the frame.
    destroyedObjects_.clear();
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        // Taken out first, so that what an OnDestroy queues goes into the next round. Whatever is
        // left after the last round stays queued for the next frame.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : batch) {
            Object* o = ref.Get();
            // The target may have gone already, as part of a parent's subtree earlier in the
            // batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go, &destroyedObjects_);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    if (destroyedObjects_.empty()) return; // components alone (a bill's body): the object list stays
    // The objects destroyed here leave the list, found by their addresses: the list's objects are not
    // visited. One at such an address that is alive is a new object in a place freed meanwhile (by a
    // DestroyImmediate in an OnDestroy), and stays.
    std::sort(destroyedObjects_.begin(), destroyedObjects_.end());
    std::erase_if(objects_, [this](const std::unique_ptr<GameObject>& g) {
        return std::binary_search(destroyedObjects_.begin(), destroyedObjects_.end(), g.get()) &&
               g->IsDestroyed();
    });
    destroyedObjects_.clear();
}

// Works in separate passes: the whole subtree is disabled, then OnDestroy runs, and only then are
// the objects marked as destroyed. A hook can thus still reach the other objects through their
// handles. The memory is not released here; the caller erases the destroyed objects from objects_,
// and `destroyed`, when given, collects their addresses for that.
void Runtime::DestroyNow(GameObject* root, std::vector<GameObject*>* destroyed) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    if (destroyed) destroyed->insert(destroyed->end(), subtree.begin(), subtree.end());
    for (GameObject* go : subtree) {
        go->pendingDestroy_ = true;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->pendingDestroy_ = true;
            if (c->activeAndEnabled_) SetComponentActive(c, false);
        }
    }
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            // A component that never woke gets no OnDestroy.
            if (c->awakened_ && !c->IsDestroyed()) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    root->transform_->DetachFromParent();
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) {
            // Must come before MarkDestroyed: both calls find their entries by comparing the owner
            // handle with this component, and the handle reads null once the token is cleared.
            CancelInvokes(c.get(), nullptr);
            StopRoutines(c.get());
            c->MarkDestroyed();
        }
        go->MarkDestroyed();
        go->ForgetLookups();
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(c)) return; // a transform goes with its object
    c->pendingDestroy_ = true;
    if (c->activeAndEnabled_) SetComponentActive(c, false);
    if (c->awakened_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    CancelInvokes(c, nullptr);
    StopRoutines(c);
    c->MarkDestroyed();
    // Read before the erase below, which frees the component; `c` must not be used after it.
    GameObject* go = c->gameObject_;
    std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    go->ForgetLookups();
    go->RefreshHooks();
    ++go->componentsVersion_;
}

void Runtime::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    // The whole tree moves, from its root down, so that a parent and its children do not end up in
    // different scenes.
    go = go->transform()->root()->gameObject();
    MoveToScene(go, DontDestroyOnLoadScene());
}

// ---- scenes ----

Scene* Runtime::CreateScene(const std::string& name, int buildIndex) {
    // Objects and activeScene_ keep plain pointers to scenes, so the container must leave its
    // elements in place as it grows. Unloading clears isLoaded and leaves the entry here.
    scenes_.push_back(Scene{name, buildIndex, nextSceneHandle_++, true});
    return &scenes_.back();
}

Scene* Runtime::DontDestroyOnLoadScene() {
    if (!dontDestroyScene_) dontDestroyScene_ = CreateScene("DontDestroyOnLoad", -1);
    return dontDestroyScene_;
}

void Runtime::UnloadScene(Scene* scene) {
    if (!scene || !scene->isLoaded) return;
    // Bypasses the destroy queue: the objects are gone when this call returns.
    for (GameObject* root : scene->GetRootGameObjects())
        DestroyNow(root);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->IsDestroyed(); });
    scene->isLoaded = false;
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // The first scene still loaded, in order of creation, takes over. With none left the
        // active scene stays null until CreateGameObject makes one.
        for (auto& s : scenes_)
            if (s.isLoaded && &s != dontDestroyScene_) {
                activeScene_ = &s;
                break;
            }
    }
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.isLoaded && &s != dontDestroyScene_) out.push_back(const_cast<Scene*>(&s));
    return out;
}

Scene* Runtime::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.isLoaded && s.name == name) return const_cast<Scene*>(&s);
    return nullptr;
}

void Runtime::MoveToScene(GameObject* go, Scene* scene) {
    std::vector<GameObject*> subtree = BorrowSubtreeList();
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree)
        g->scene_ = scene;
    ReturnSubtreeList(std::move(subtree));
}

// Returns the first match in order of creation, passing over inactive objects and those waiting
// for destruction.
GameObject* Runtime::FindByName(const std::string& name) const {
    for (auto& go : objects_)
        if (go->name == name && !go->IsPendingDestroy() && go->activeInHierarchy()) return go.get();
    return nullptr;
}

// ---- application events ----

namespace {
template <class F>
void ForEachActiveComponent(const std::vector<std::unique_ptr<GameObject>>& objects, F&& f) {
    // The targets are gathered as handles first, since a hook may change the object list.
    // Components destroyed meanwhile are skipped, and ones created meanwhile are not called.
    std::vector<Ref<Component>> targets;
    for (auto& go : objects)
        for (auto& c : go->components())
            if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.Get()) f(c);
}
} // namespace

void Runtime::SendApplicationFocus(bool hasFocus) {
    Application::SetFocused(hasFocus);
    ForEachActiveComponent(objects_, [&](Component* c) {
        Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(hasFocus); });
    });
}

void Runtime::SendApplicationPause(bool paused) {
    ForEachActiveComponent(objects_, [&](Component* c) {
        Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    });
}

void Runtime::Quit() {
    Application::SetQuitting(true);
    ForEachActiveComponent(
        objects_, [](Component* c) { Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
    // Roots are enough, as DestroyNow takes the children along. They are held as handles because
    // one root's OnDestroy may destroy another.
    std::vector<Ref<GameObject>> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent()) roots.emplace_back(go.get());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) DestroyNow(go);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->IsDestroyed(); });
}

void Runtime::Reset() {
    Application::SetQuitting(true); // teardown, not play: systems send no exit or leave calls
    std::vector<Ref<GameObject>> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent()) roots.emplace_back(go.get());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) DestroyNow(go);
    // What the hooks above created or queued is dropped here as well. The objects go before the
    // scenes they point to.
    objects_.clear();
    for (int k = 0; k < 3; ++k) {
        updateLists_[k].clear();
        updateListDirty_[k] = false;
    }
    startQueue_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    invokes_.clear();
    routines_.clear();
    scenes_.clear();
    activeScene_ = nullptr;
    dontDestroyScene_ = nullptr;
    endOfFrame_.clear();
    fixedAccumulator_ = 0;
    deferActivation_ = false;
    for (auto& s : Systems())
        if (s.reset) s.reset();
    Time::Reset();
    Application::Reset();
}

// ---- invokes ----

void Runtime::AddInvoke(Component* owner, const std::string& name, double delay, float repeatRate) {
    // The name is checked now, so a wrong one is reported at the call, and looked up again when
    // the invoke falls due.
    if (!owner->FindInvokable(name)) {
        Log::Error("Trying to Invoke method: " + owner->TypeName() + "." + name + " couldn't be called.",
                   owner);
        return;
    }
    // A negative delay counts as zero.
    invokes_.push_back(
        {Ref<Component>(owner), name, Time::GameTimeAsDouble() + std::max(0.0, delay), repeatRate});
}

// Marks the entries and leaves the erasing to RunInvokes, whose loop may be what led here. A null
// name matches each invoke of the owner.
void Runtime::CancelInvokes(const Component* owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.owner.Get() == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Runtime::HasInvoke(const Component* owner, const std::string* name) const {
    for (auto& e : invokes_)
        if (!e.cancelled && e.owner.Get() == owner && (!name || e.name == *name)) return true;
    return false;
}

void Runtime::RunInvokes() {
    const double now = Time::GameTimeAsDouble();
    // Invokes added by the methods called below wait for the next frame. Entries are reached by
    // index because such an addition may move the whole list.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > now) continue;
        Component* owner = invokes_[i].owner.Get();
        if (!owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        const auto* inv = owner->FindInvokable(invokes_[i].name);
        // Settled before the call, so a method that cancels its own invoke has the last word. The
        // next time counts from the due time, not from now: due at 10.0 with a rate of 0.5 and run
        // at 10.1, it is next due at 10.5.
        if (invokes_[i].repeatRate > 0)
            invokes_[i].due += invokes_[i].repeatRate;
        else
            invokes_[i].cancelled = true;
        if (inv) {
            auto method = inv->method; // the method may register or cancel invokes
            // Copied, because the entry and its text may move when the method adds an invoke.
            std::string methodName = invokes_[i].name;
            Guarded(owner, methodName.c_str(), method);
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- routines ----

unsigned Runtime::StartRoutine(Component* owner, Routine routine) {
    // A result of 0 tells the caller that nothing was started.
    if (!routine.Valid()) return 0;
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner->name +
                         "' is inactive!",
                     owner);
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->owner = Ref<Component>(owner);
    entry->stack.push_back(std::make_shared<Routine>(std::move(routine)));
    entry->startedFrame = Time::FrameCount();
    // The entry lives on the heap, so this pointer holds even when the first step starts further
    // routines and the list grows.
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    unsigned id = raw->id;
    StepRoutine(*raw); // runs to its first yield at once
    return id;
}

void Runtime::StopRoutine(const Component* owner, unsigned id) {
    for (auto& r : routines_)
        if (r->id == id && r->owner.Get() == owner) r->stopped = true;
}

void Runtime::StopRoutines(const Component* owner) {
    // Entries whose owner is already gone are stopped along the way.
    for (auto& r : routines_)
        if (r->owner.Get() == owner || r->owner.IsNull()) r->stopped = true;
}

bool Runtime::IsRoutineRunning(unsigned id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->stopped;
    return false;
}

// Resumes the innermost routine until one has to wait, and then returns true; false means the
// entry has ended. When a nested routine finishes, the one below it goes on within the same call,
// without losing a frame.
bool Runtime::StepRoutine(RoutineEntry& entry) {
    while (!entry.stopped && !entry.stack.empty()) {
        std::shared_ptr<Routine> top = entry.stack.back();
        try {
            top->Resume();
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed: ") + e.what(), entry.owner.Get());
            // A failure in a nested routine ends the whole stack; the routines waiting on it are
            // not resumed.
            entry.stopped = true;
            return false;
        }
        // The resumed code may have stopped this very entry, for instance by disabling its owner.
        if (entry.stopped) return false;
        if (top->Done()) {
            entry.stack.pop_back();
            continue;
        }
        auto& y = top->Current();
        if (auto* nested = std::get_if<std::shared_ptr<Routine>>(&y)) {
            // Copied before the next line, which drops the reference held in the yielded value.
            // The stack then holds the nested routine until it is done.
            std::shared_ptr<Routine> child = *nested;
            y = std::monostate{};
            entry.stack.push_back(std::move(child));
            continue;
        }
        if (auto* w = std::get_if<WaitForSeconds>(&y)) {
            // Fixed once, at the yield: waiting 1.5 seconds from game time 4.0 makes the routine
            // ready in the first frame at 5.5 or later. Waits on a condition need no time and are
            // asked in RunRoutines.
            entry.due = Time::GameTimeAsDouble() + w->seconds;
            entry.realTime = false;
        } else if (auto* wr = std::get_if<WaitForSecondsRealtime>(&y)) {
            entry.due = Time::RealtimeSinceStartup() + wr->seconds;
            entry.realTime = true;
        }
        return true;
    }
    entry.stopped = true;
    return false;
}

void Runtime::RunRoutines() {
    const std::int64_t frame = Time::FrameCount();
    // The size is read again each turn, as a step may start routines; those carry this frame's
    // number and are skipped below.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (entry->stopped || entry->startedFrame == frame) continue;
        if (entry->owner.IsNull()) {
            entry->stopped = true;
            continue;
        }
        // The stack is not empty here: StepRoutine marks an entry as stopped when its last routine
        // is done.
        auto& y = entry->stack.back()->Current();
        // A plain yield is ready as soon as a later frame gets here. An empty condition or a null
        // instruction counts as ready too, so it cannot hold the routine for good.
        bool ready = std::visit(
            [&](auto& w) -> bool {
                using W = std::decay_t<decltype(w)>;
                if constexpr (std::is_same_v<W, std::monostate>)
                    return true;
                else if constexpr (std::is_same_v<W, WaitForSeconds>)
                    return Time::GameTimeAsDouble() >= entry->due;
                else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>)
                    return Time::RealtimeSinceStartup() >= entry->due;
                else if constexpr (std::is_same_v<W, WaitUntil>)
                    return !w.condition || w.condition();
                else if constexpr (std::is_same_v<W, WaitWhile>)
                    return !w.condition || !w.condition();
                else if constexpr (std::is_same_v<W, CustomYieldInstruction*>)
                    return !w || !w->KeepWaiting();
                else if constexpr (std::is_same_v<W, std::shared_ptr<CustomYieldInstruction>>)
                    return !w || !w->KeepWaiting();
                else
                    return true;
            },
            y);
        if (ready) StepRoutine(*entry);
    }
    // Stopped entries leave the list after the loop, so the indexes and the entry being stepped
    // stay valid during it.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return r->stopped; });
}

} // namespace Engine
