/*
 * Copies a live object tree in two passes. The first walk creates the objects and their registered
 * components and records which copy belongs to which original in one map; the second copies the
 * fields with that map at hand, so references into the template can be turned towards the copies.
 * Activation is deferred across both passes and then run for all created objects together. The
 * prefab overloads skip this and hand over to ContentLoader.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct Cloner {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> created;

    GameObject* Clone(const GameObject& original, Transform* parent, Scene* scene) {
        GameObject* copy = Runtime::Get().CreateGameObject(original.name, scene, parent);
        created.push_back(copy);
        ctx.map[&original] = copy;
        // The transform gets its own entry beside the object's, since a field may refer to either.
        ctx.map[original.transform()] = copy->transform();
        copy->tag = original.tag;
        copy->layer = original.layer;
        copy->SetActive(original.activeSelf()); // activation waits until the whole tree is built
        Transform* t = copy->transform();
        t->localPosition = original.transform()->localPosition;
        t->localRotation = original.transform()->localRotation;
        t->localScale = original.transform()->localScale;
        t->MarkChanged();
        for (auto& c : original.components()) {
            // The new object already has its transform, whose values were copied above, so only
            // the other live components are added.
            if (c.get() == original.transform() || c->IsDestroyed()) continue;
            const TypeInfo* type = TypeRegistry::FindFor(*c);
            if (!type || !type->addComponent) {
                Log::Warning("Instantiate: " + c->TypeName() + " on '" + original.name +
                                 "' is not a registered component and is not copied",
                             &original);
                continue;
            }
            Component* cc = type->addComponent(*copy);
            cc->SetEnabled(c->enabled());
            ctx.map[c.get()] = cc;
            pairs.emplace_back(c.get(), cc);
        }
        // Parents come before children, because each child is created under the transform just
        // made.
        for (Transform* child : original.transform()->children()) Clone(*child->gameObject(), t, scene);
        return copy;
    }

    void CopyFields() {
        // Has to wait for the whole tree: a field on the root may point at a component of the last
        // child, which has no map entry until that child is cloned.
        for (auto& [src, dst] : pairs)
            if (const TypeInfo* type = TypeRegistry::FindFor(*src))
                for (const FieldInfo* f : type->AllFields()) f->copy(*src, *dst, ctx);
    }
};

GameObject* CloneTree(const GameObject& original, Transform* parent, std::optional<Vector3> position,
                      std::optional<Quaternion> rotation, Cloner& cloner) {
    Runtime& rt = Runtime::Get();
    Scene* scene = parent ? parent->gameObject()->scene() : rt.ActiveScene();
    // The earlier setting is put back afterwards, so a clone made while activation is already
    // deferred does not end that deferral.
    bool previous = rt.DeferActivation();
    rt.SetDeferActivation(true);
    GameObject* root = cloner.Clone(original, parent, scene);
    root->name = original.name + "(Clone)";
    // Without a given position or rotation the root keeps the template's local values under its
    // new parent.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    cloner.CopyFields();
    rt.SetDeferActivation(previous);
    rt.Activate(cloner.created);
    return root;
}

} // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Cloner c;
    return CloneTree(original, parent, {}, {}, c);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    Cloner c;
    return CloneTree(original, parent, position, rotation, c);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return ContentLoader::Instantiate(prefab, parent); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return ContentLoader::Instantiate(prefab, parent, position, rotation);
}

namespace detail {
Component* InstantiateComponent(const Component& component, Transform* parent, std::optional<Vector3> position,
                                std::optional<Quaternion> rotation) {
    Cloner c;
    CloneTree(*component.gameObject(), parent, position, rotation, c);
    // The whole tree is cloned even for one component. A component that was skipped, being
    // unregistered or destroyed, has no entry and gives null, though the cloned tree exists.
    auto it = c.ctx.map.find(&component);
    return it == c.ctx.map.end() ? nullptr : dynamic_cast<Component*>(it->second);
}
} // namespace detail

} // namespace Engine
