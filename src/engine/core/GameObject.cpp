/*
 * Connects an object to the runtime, which creates, finds and activates objects, and keeps its
 * caches in step with its components. Attaching a component clears the remembered look-ups and
 * updates the hook bits and the version.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/Runtime.h"

namespace Engine {

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    return Runtime::Get().CreateGameObject(std::move(objectName), nullptr, parent);
}
GameObject* GameObject::CreateInScene(std::string objectName, Scene* scene) {
    return Runtime::Get().CreateGameObject(std::move(objectName), scene, nullptr);
}
GameObject* GameObject::Find(const std::string& objectName) {
    return Runtime::Get().FindByName(objectName);
}

// Climbs through the parents and stops at the first inactive one, so an object can be active
// itself and still yield false.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g;) {
        if (!g->activeSelf_) return false;
        Transform* p = g->transform_ ? g->transform_->parent() : nullptr;
        g = p ? p->gameObject() : nullptr;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime::Get().RefreshActivation(this);
}

// A null result is remembered too, so repeated look-ups for an absent type also skip the casts.
void GameObject::Remember(const std::type_info* type, void* typed) const {
    for (Lookup& l : lookups_)
        if (l.type == type) {
            l = {type, typed};
            return;
        }
    lookups_.push_back({type, typed});
}

void GameObject::RefreshHooks() {
    NoteHooksChanged();
    if (transform_) transform_->NoteComponentsChanged();
    // Rebuilt from zero, since a bit may be dropped only when no other live component has it.
    hooks_ = 0;
    for (auto& c : components_)
        if (!c->IsDestroyed()) hooks_ |= c->hooks_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t hooks) {
    ForgetLookups();
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    if (raw->name.empty()) raw->name = name;
    raw->hooks_ = hooks;
    NoteHooksChanged();
    if (transform_) transform_->NoteComponentsChanged();
    ++componentsVersion_;
    hooks_ |= raw->hooks_;
    components_.push_back(std::move(component));
    // Comes last, so the runtime sees a component that is fully linked and already in the list.
    Runtime::Get().ComponentAttached(raw);
    return raw;
}

} // namespace Engine
