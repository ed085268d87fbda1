#pragma once
// GameObject: a named node of a scene with a transform, components, children, an active flag and a tag.
// Objects are owned by the runtime and belong to a scene; destroying one destroys its children.
#include "engine/core/Component.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Scene;

class GameObject : public Object {
public:
    std::string tag = "Untagged";
    int layer = 0;

    // A new object at the root of the active scene (or of the given scene), active.
    static GameObject* Create(std::string objectName = "GameObject", Transform* parent = nullptr);
    static GameObject* CreateInScene(std::string objectName, Scene* scene);
    static GameObject* Find(const std::string& objectName);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), OverriddenHooksOf<T>());
        return raw;
    }
    // Its class is not known here: every hook counts as overridden (the per-frame lists skip nothing).
    Component* AddComponentOwned(std::unique_ptr<Component> component) {
        return Attach(std::move(component), kHooksAll);
    }

    // The first live component of type T (a class or an interface). Answers are remembered per type until
    // a component is added, destroyed or removed, so repeated look-ups cost no casts.
    template <class T> T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.typed);
        T* found = nullptr;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        Remember(type, found);
        return found;
    }
    template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The hooks that any of its components overrides (ComponentHook bits), kept as components come and go.
    std::uint32_t overriddenHooks() const { return hooks_; }
    // Grows whenever a component is added or removed, for caches of what an object holds.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    explicit GameObject(std::string objectName);
    ~GameObject() override;

private:
    friend class Runtime;
    friend class Transform;
    Component* Attach(std::unique_ptr<Component> component, std::uint32_t hooks);
    // Forgotten whenever a component comes, goes or is destroyed, so a hit needs no check of its life.
    struct Lookup {
        const std::type_info* type;
        void* typed; // null when there is none of that type
    };
    void Remember(const std::type_info* type, void* typed) const;
    void ForgetLookups() const { lookups_.clear(); }
    void RefreshHooks();
    mutable std::vector<Lookup> lookups_;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool awakened_ = false;
    bool pendingActivation_ = false; // built inside a scene or prefab load, not yet activated
    std::uint32_t hooks_ = 0;
    std::uint32_t componentsVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace Engine
