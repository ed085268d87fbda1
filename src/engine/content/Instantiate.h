#pragma once
// Instantiate: a new object tree from a prefab or from a live template. A live template is copied through
// the type registry: every registered component with its editor fields; references that point inside the
// template point at the copies, the others stay as they are. The copy is activated like a loaded scene.
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"

#include <optional>

namespace Engine {

GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// The copy's component that corresponds to `component` (same place on the same object of the tree).
template <class T> T* Instantiate(const T& component, Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(const Component& component, Transform* parent, std::optional<Vector3> position,
                                std::optional<Quaternion> rotation);
}

template <class T> T* Instantiate(const T& component, Transform* parent) {
    return dynamic_cast<T*>(detail::InstantiateComponent(component, parent, {}, {}));
}

} // namespace Engine
