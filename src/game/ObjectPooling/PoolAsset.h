#pragma once
// PoolAsset<T>: a first-in first-out queue of idle, hidden copies of a template (a prefab, or a live object
// set by code) that carry a component T. An object handed out is never also queued: returning an object that
// is already idle is refused with a warning, and objects destroyed with their scene are skipped, never handed
// out. Without a template the pool logs an error and hands out nothing.
#include "ObjectPooling/PoolAssetBase.h"
#include "Utils/Logger.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <deque>
#include <exception>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_set>

namespace Ostrel::Pooling {

template <class T> class PoolAsset : public PoolAssetBase {
public:
    Engine::Ref<Engine::Prefab> templatePrefab; // content field "template"
    int initialSize = 10;                       // objects made by Initialize

    // Raised only when they have listeners.
    Engine::Event<T*> OnObjectInstantiated;
    Engine::Event<T*> OnObjectRetrieved;
    Engine::Event<T*> OnObjectReturned;

    // No parent: a new "Pooled Objects" object is made (on every such call) and becomes the parent of idle
    // objects. The first call creates the queue and `initialSize` objects; later calls create none.
    void Initialize(Engine::Transform* parent) override;
    // A hidden copy of the template under `parent`, queued; nothing (and an error) without a template.
    T* CreateObject(Engine::Transform* parent);
    // The head of the queue, or a new copy when the queue is empty; shown and moved under `parent` (none: the
    // scene root). Nothing without a template.
    T* GetObject(Engine::Transform* parent = nullptr);
    // Queues the object under the pooled objects' parent, hidden. Refuses (warning, false) a missing object
    // or one that is already idle.
    bool ReturnObject(T* obj);
    // Destroys every queued object and empties the queue.
    void TruncatePool();
    // A live template replaces the prefab, and the other way round.
    void SetTemplate(T* liveTemplate);
    void SetTemplate(Engine::Prefab* prefab);
    void SetInitialSize(int size) { initialSize = size; }

    bool IsInitialized() const { return pool.has_value(); }
    // Queued objects, destroyed ones included until they are reached.
    size_t QueuedCount() const { return pool ? pool->size() : 0; }
    bool IsQueued(const T* obj) const { return obj && idle_.count(IdentityOf(obj)) > 0; }
    Engine::GameObject* PooledObjectsParent() const { return pooledObjectsParent.Get(); }

    // Adds this type's editor fields to the registration of a concrete pool.
    template <class B> static B WithPoolFields(B builder) {
        builder.Field("template", &PoolAsset::templatePrefab).Field("initialSize", &PoolAsset::initialSize);
        return builder;
    }

private:
    static const void* IdentityOf(const T* obj) {
        return Engine::ObjectOf(const_cast<T*>(obj))->Token().get();
    }
    // A new copy under `parent`, shown as the template is; nothing without a usable template.
    T* MakeCopy(Engine::Transform* parent);
    std::optional<Engine::Ref<T>> TakeQueued();

    // Queue and idle set draw on one recycling resource, so that taking and returning allocate nothing once
    // the pool has been at its size.
    std::pmr::unsynchronized_pool_resource memory_;
    std::optional<std::pmr::deque<Engine::Ref<T>>> pool; // absent until the first Initialize
    std::pmr::unordered_set<const void*> idle_{&memory_};
    Engine::Ref<Engine::GameObject> pooledObjectsParent;
    Engine::Ref<T> liveTemplate_;
};

template <class T> void PoolAsset<T>::Initialize(Engine::Transform* parent) {
    if (!parent) {
        Engine::GameObject* holder = Engine::GameObject::Create("Pooled Objects");
        pooledObjectsParent = holder;
        parent = holder->transform();
    }
    if (pool) return;
    pool.emplace(&memory_);
    for (int i = 0; i < initialSize; ++i)
        CreateObject(parent);
}

template <class T> T* PoolAsset<T>::MakeCopy(Engine::Transform* parent) {
    if (T* live = liveTemplate_.Get()) return Engine::Instantiate(*live, parent);
    Engine::Prefab* prefab = templatePrefab.Get();
    if (!prefab) {
        Logging::Logger::Log("Template reference is missing in pool " + name + ". Skipping object creation.",
                             Logging::LogLevel::Error);
        return nullptr;
    }
    Engine::GameObject* copy = nullptr;
    try {
        copy = Engine::Instantiate(*prefab, parent);
    } catch (const std::exception& e) {
        Logging::Logger::Log("Template " + prefab->name + " of pool " + name +
                                 " cannot be instantiated: " + e.what(),
                             Logging::LogLevel::Error);
        return nullptr;
    }
    T* component = copy->GetComponent<T>();
    if (!component) {
        Logging::Logger::Log("Template " + prefab->name + " of pool " + name + " has no " +
                                 Engine::TypeNameOf<T>() + " component. Skipping object creation.",
                             Logging::LogLevel::Error);
        Engine::Object::Destroy(copy);
    }
    return component;
}

template <class T> T* PoolAsset<T>::CreateObject(Engine::Transform* parent) {
    T* obj = MakeCopy(parent);
    if (!obj) return nullptr;
    obj->gameObject()->SetActive(false);
    if (!pool) pool.emplace(&memory_);
    pool->emplace_back(obj);
    idle_.insert(IdentityOf(obj));
    OnObjectInstantiated.Raise(obj);
    return obj;
}

template <class T> std::optional<Engine::Ref<T>> PoolAsset<T>::TakeQueued() {
    while (pool && !pool->empty()) {
        Engine::Ref<T> head = std::move(pool->front());
        pool->pop_front();
        idle_.erase(head.Identity());
        if (head) return head;
        // destroyed with its scene: dropped
    }
    return std::nullopt;
}

template <class T> T* PoolAsset<T>::GetObject(Engine::Transform* parent) {
    T* obj = nullptr;
    if (auto head = TakeQueued()) {
        obj = head->Get();
    } else {
        obj = MakeCopy(parent);
        if (!obj) return nullptr;
        OnObjectInstantiated.Raise(obj);
    }
    obj->gameObject()->SetActive(true);
    obj->transform()->SetParent(parent);
    OnObjectRetrieved.Raise(obj);
    return obj;
}

template <class T> bool PoolAsset<T>::ReturnObject(T* obj) {
    if (!obj || obj->IsDestroyed()) {
        Logging::Logger::Log("Attempted to return a missing object to pool " + name + ".",
                             Logging::LogLevel::Warning);
        return false;
    }
    if (IsQueued(obj)) {
        Logging::Logger::Log("Attempted to return " + obj->gameObject()->name + " to pool " + name +
                                 ", but it is already in the pool.",
                             Logging::LogLevel::Warning);
        return false;
    }
    if (!pool) pool.emplace(&memory_);
    pool->emplace_back(obj);
    idle_.insert(IdentityOf(obj));
    obj->transform()->SetParent(pooledObjectsParent ? pooledObjectsParent->transform() : nullptr);
    obj->gameObject()->SetActive(false);
    OnObjectReturned.Raise(obj);
    return true;
}

template <class T> void PoolAsset<T>::TruncatePool() {
    if (!pool) return;
    for (auto& obj : *pool)
        if (obj) Engine::Object::Destroy(obj->gameObject());
    pool->clear();
    idle_.clear();
}

template <class T> void PoolAsset<T>::SetTemplate(T* liveTemplate) {
    liveTemplate_ = liveTemplate;
    templatePrefab.Reset();
}

template <class T> void PoolAsset<T>::SetTemplate(Engine::Prefab* prefab) {
    templatePrefab = prefab;
    liveTemplate_.Reset();
}

} // namespace Ostrel::Pooling
