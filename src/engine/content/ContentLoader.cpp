/*
 * Turns parsed JSON descriptions into live game objects, for whole scenes and for single prefabs.
 * Objects, transforms and components are made first and the components' fields are filled in
 * afterwards, so a field may refer to an object described later in the file. Builder holds what
 * both steps share: the ids given so far, the objects created and the field lists still to apply.
 * Activation is held back throughout; a failure destroys the created objects again, and success
 * activates them together. LoadContext carries the file, object, component and field that an error
 * concerns.
 */
#include "engine/content/ContentLoader.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <deque>
#include <typeinfo>
#include <unordered_map>

namespace Engine {
namespace {

// The members of an object or component description, found in one pass over it. `unknown` is the first key
// (in the file's key order) that the description may not have.
struct ObjectMembers {
    // These point into the parsed document, so it must outlive this struct; null means that the
    // key is absent.
    const Json *id = nullptr, *name = nullptr, *active = nullptr, *tag = nullptr, *layer = nullptr,
               *position = nullptr, *rotation = nullptr, *scale = nullptr, *components = nullptr,
               *children = nullptr, *prefab = nullptr;
    const std::string* unknown = nullptr;

    explicit ObjectMembers(const Json& obj) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!Take(it.key(), &it.value()) && !unknown) unknown = &it.key();
    }

private:
    // Returns true so that it can end a condition in Take: the key matched and its value is
    // stored.
    static bool Set(const Json*& member, const Json* value) {
        member = value;
        return true;
    }
    bool Take(const std::string& key, const Json* value) {
        switch (key.size()) { // by length first: most keys are then told apart by one comparison
        case 2:
            return key == "id" && Set(id, value);
        case 3:
            return key == "tag" && Set(tag, value);
        case 4:
            return key == "name" && Set(name, value);
        case 5:
            return (key == "layer" && Set(layer, value)) || (key == "scale" && Set(scale, value));
        case 6:
            return (key == "active" && Set(active, value)) || (key == "prefab" && Set(prefab, value));
        case 7:
            // Accepted and not stored, so a comment never counts as an unknown key.
            return key == "comment";
        case 8:
            return (key == "position" && Set(position, value)) ||
                   (key == "rotation" && Set(rotation, value)) || (key == "children" && Set(children, value));
        case 10:
            return key == "components" && Set(components, value);
        default:
            return false;
        }
    }
};

struct ComponentMembers {
    const Json *type = nullptr, *enabled = nullptr, *fields = nullptr;
    const std::string* unknown = nullptr;

    explicit ComponentMembers(const Json& cj) {
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            const Json* value = &it.value();
            if (key == "type")
                type = value;
            else if (key == "enabled")
                enabled = value;
            else if (key == "fields")
                fields = value;
            else if (key != "comment" && !unknown)
                unknown = &key;
        }
    }
};

// A class's name as TypeName() spells it, worked out once per class (demangling is slow, and a scene asks it
// of every component it looks through). Kept by the address of the class's type_info, which is cheaper to
// hash than its name; a class seen through two addresses merely has two entries.
const std::string& TypeNameOfClass(const Component& component) {
    static std::unordered_map<const std::type_info*, std::string> names;
    const std::type_info* type = &typeid(component);
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, component.TypeName()).first;
    return it->second;
}

// Looks for an exact match first, by registered type or by name, and only then for a derived
// class, so an exact match later in the list wins over an earlier derived one. A name the registry
// does not know can match by class name alone.
Component* FindComponentByTypeName(GameObject* go, const std::string& typeName) {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    for (auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        const Component& component = *c;
        if (t && std::type_index(typeid(component)) == t->type) return c.get();
        if (TypeNameOfClass(component) == typeName) return c.get();
    }
    // A base type named: the first component that derives from it.
    if (t)
        for (auto& c : go->components()) {
            const TypeInfo* ct = TypeRegistry::FindFor(*c);
            if (!ct) continue;
            for (const auto& b : ct->bases)
                if (b == t->type) return c.get();
        }
    return nullptr;
}

// Serves one scene or one prefab instance: ids, created objects and pending fields gather over all
// its Build calls. The order is Build for each root, then ApplyPendingFields, or Rollback after a
// failure.
class Builder {
public:
    Builder(std::string file, Scene* scene) : file_(std::move(file)), scene_(scene) {}

    // Makes one object and, by recursion, everything below it. The prefix is put before each id,
    // which keeps the ids of separate prefab instances apart. The depth counts nested prefabs, not
    // children. The code after a Fail call relies on the call not returning.
    GameObject* Build(const Json& obj, Transform* parent, const std::string& prefix, int depth) {
        LoadContext ctx = Context(prefix);
        // Loading a prefab only stores its document and does not follow the prefabs named in it,
        // so one that contains itself is noticed here, at the 17th level of nesting.
        if (depth > 16) ctx.Fail("prefabs nest too deeply (a prefab that contains itself?)");
        if (!obj.is_object()) ctx.Fail("expected an object description, found " + JsonKind(ValueOf(obj)));
        const ObjectMembers m(obj);
        std::string name = m.name ? m.name->get<std::string>() : std::string();
        ctx.object = name.empty() ? std::string("(unnamed)") : name;
        if (m.unknown) ctx.Fail("unknown key \"" + *m.unknown + "\"");

        std::string id;
        if (m.id) {
            if (!m.id->is_string()) ctx.Fail("\"id\" must be a text");
            id = prefix + m.id->get<std::string>();
            if (ids_.count(id)) ctx.Fail("duplicate id \"" + id + "\"");
        }

        GameObject* go = nullptr;
        if (m.prefab) {
            if (!m.prefab->is_string()) ctx.Fail("\"prefab\" must be an address text");
            std::string address = m.prefab->get<std::string>();
            Prefab* prefab = nullptr;
            // Caught in order to fail again in the context of the object that names the prefab.
            try {
                prefab = Assets::Load<Prefab>(address);
            } catch (const ContentError& e) {
                ctx.Fail(std::string("prefab: ") + e.what());
            }
            // An instance with id "house" gives the prefix "house/", so "door" inside it becomes
            // "house/door". Instances without an id get "#1/", "#2/" and so on, so two copies of
            // one prefab do not clash.
            std::string inner = id.empty() ? prefix + "#" + std::to_string(++anonymous_) + "/" : id + "/";
            go = Build(JsonOf(prefab->root), parent, inner, depth + 1);
            // A name given next to "prefab" replaces the one from the prefab; without it the
            // prefab's name stays.
            if (!name.empty()) go->name = name;
        } else {
            go = Runtime::Get().CreateGameObject(name.empty() ? "GameObject" : name, scene_, parent);
            // Only this branch records the object. A prefab's root was already recorded by the
            // inner Build, and a second entry would have it activated twice.
            created_.push_back(go);
        }
        // For a prefab instance, the outer id leads to the prefab's root object.
        if (!id.empty()) ids_[id] = go;

        // From here on, a prefab instance is treated like a plain object: what the description
        // gives is laid over what the prefab set, and absent members change nothing.
        ReadTransform(m, go, ctx);
        if (m.active) {
            if (!m.active->is_boolean()) ctx.Fail("\"active\" must be true or false");
            go->SetActive(m.active->get<bool>()); // activation is deferred while building
        }
        if (m.tag) {
            if (!m.tag->is_string()) ctx.Fail("\"tag\" must be a text");
            go->tag = m.tag->get<std::string>();
        }
        if (m.layer) {
            if (!m.layer->is_number_integer()) ctx.Fail("\"layer\" must be a whole number");
            go->layer = m.layer->get<int>();
        }
        if (m.components) {
            const Json& comps = *m.components;
            if (!comps.is_array()) ctx.Fail("\"components\" must be a list");
            // Each entry adds a component or overrides a prefab's; a second entry of one type would
            // silently merge onto the first, so it is refused. (Adding components never builds another
            // object, so one list serves every object in turn.)
            listed_.clear();
            for (const Json& cj : comps)
                AddComponent(cj, go, ctx, prefix);
            ctx.component.clear();
        }
        if (m.children) {
            const Json& children = *m.children;
            if (!children.is_array()) ctx.Fail("\"children\" must be a list");
            // Children listed beside a prefab join those it already has, but their ids take the
            // outer prefix. The depth stays the same, so long chains of children are not limited
            // by it.
            for (const Json& child : children)
                Build(child, go->transform(), prefix, depth);
        }
        return go;
    }

    // Goes in the order of queueing. An inner prefab queues its fields before the object that uses
    // it does, so the outer values win: with 3 in the prefab and 5 in the scene, the field ends as
    // 5. The checks run after each entry, so the prefab's own values must pass as well.
    void ApplyPendingFields() {
        for (auto& p : pending_) {
            LoadContext ctx = Context(p.prefix);
            ctx.object = p.objectName;
            ctx.component = p.type->name;
            ContentLoader::ApplyFields(*p.component, *p.type, ValueOf(*p.fields), ctx);
            p.type->CheckValues(*p.component, ctx);
        }
    }

    void Rollback() {
        // Goes backwards because children are created after their parents; those already destroyed
        // are skipped.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (!(*it)->IsDestroyed()) Runtime::Get().DestroyImmediate(*it);
    }

    const std::vector<GameObject*>& Created() const { return created_; }

private:
    struct Pending {
        Component* component;
        const TypeInfo* type;
        const Json* fields; // in the scene's or the prefab's document, which outlive the build
        std::string objectName, prefix;
    };

    // The context outlives no build step, so the id lookup keeps a pointer to the prefix (the caller's
    // string, or a pending entry's) and fits std::function's inline storage.
    LoadContext Context(const std::string& prefix) {
        LoadContext ctx;
        ctx.file = file_;
        ctx.findObject = [this, prefix = &prefix](const std::string& id) -> GameObject* {
            // An id is first looked up within the same prefab instance, then as written. Under the
            // prefix "house/", "door" tries "house/door" before a top-level "door".
            if (auto it = ids_.find(*prefix + id); it != ids_.end()) return it->second;
            if (auto it = ids_.find(id); it != ids_.end()) return it->second;
            return nullptr;
        };
        ctx.findAsset = [](const std::string& address) -> Object* { return Assets::Load(address); };
        ctx.findComponentByTypeName = &FindComponentByTypeName;
        return ctx;
    }

    void ReadTransform(const ObjectMembers& m, GameObject* go, LoadContext& ctx) {
        Transform* t = go->transform();
        if (m.position) {
            ctx.field = "position";
            FieldCodec<Vector3>::Read(ValueOf(*m.position), t->localPosition, ctx);
        }
        if (m.rotation) {
            ctx.field = "rotation";
            FieldCodec<Quaternion>::Read(ValueOf(*m.rotation), t->localRotation, ctx);
        }
        if (m.scale) {
            ctx.field = "scale";
            FieldCodec<Vector3>::Read(ValueOf(*m.scale), t->localScale, ctx);
        }
        ctx.field.clear();
        // The codecs write straight into the local fields, so the transform is told of the change
        // afterwards.
        t->MarkChanged();
    }

    // The component of exactly this type the object already has (from its prefab), if any: the first
    // component that is of the type or answers to its name, when that one is of the type.
    static Component* ExistingOfType(GameObject* go, const TypeInfo& type, const std::string& typeName) {
        for (auto& c : go->components()) {
            if (c->IsDestroyed()) continue;
            const Component& component = *c;
            if (std::type_index(typeid(component)) == type.type) return c.get();
            if (TypeNameOfClass(component) == typeName) return nullptr;
        }
        return nullptr;
    }

    // Finds or adds the component at once but only queues its fields, as they may name objects
    // that do not exist yet.
    void AddComponent(const Json& cj, GameObject* go, LoadContext& ctx, const std::string& prefix) {
        ctx.component.clear();
        if (!cj.is_object()) ctx.Fail("each component needs a \"type\" text");
        const ComponentMembers m(cj);
        if (!m.type || !m.type->is_string()) ctx.Fail("each component needs a \"type\" text");
        if (m.unknown) ctx.Fail("unknown key \"" + *m.unknown + "\" in a component");
        const std::string& typeName = m.type->get_ref<const std::string&>();
        ctx.component = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) ctx.Fail("unknown component type \"" + typeName + "\"");
        if (std::find(listed_.begin(), listed_.end(), type) != listed_.end())
            ctx.Fail(
                "component type \"" + typeName +
                "\" is listed twice on one object (an object holds one of each type; use a child object)");
        listed_.push_back(type);
        // A component that came with the prefab is reused, so this entry overrides it instead of
        // adding a second one.
        Component* c = ExistingOfType(go, *type, typeName);
        if (!c) {
            if (!type->addComponent) ctx.Fail("component type \"" + typeName + "\" is abstract");
            c = type->addComponent(*go);
        }
        if (m.enabled) {
            if (!m.enabled->is_boolean()) ctx.Fail("\"enabled\" must be true or false");
            c->SetEnabled(m.enabled->get<bool>());
        }
        if (m.fields) {
            if (!m.fields->is_object()) ctx.Fail("\"fields\" must be an object");
            // The object's name is copied now, so messages about a prefab's fields use the name it
            // had inside the prefab.
            pending_.push_back({c, type, m.fields, go->name, prefix});
        }
    }

    std::string file_;
    Scene* scene_;
    std::vector<GameObject*> created_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::deque<Pending> pending_; // grows without moving its entries' texts
    std::vector<const TypeInfo*> listed_;
    int anonymous_ = 0;
};

// Builds with activation deferred, rolls back on failure, then activates.
template <class F> std::vector<GameObject*> BuildAndActivate(Builder& builder, F&& build) {
    Runtime& rt = Runtime::Get();
    // The earlier setting is put back on both ways out, not simply switched off, so a build
    // started while activation was already deferred leaves it deferred.
    bool previous = rt.DeferActivation();
    rt.SetDeferActivation(true);
    try {
        build();
        builder.ApplyPendingFields();
    } catch (...) {
        builder.Rollback();
        rt.SetDeferActivation(previous);
        throw;
    }
    rt.SetDeferActivation(previous);
    // Taken only after the fields are applied, so no object is activated with its fields half
    // filled.
    std::vector<GameObject*> created = builder.Created();
    rt.Activate(created);
    return created;
}

} // namespace

void ContentLoader::ApplyFields(Object& target, const TypeInfo& type, const ContentValue& fieldsValue,
                                const LoadContext& ctx) {
    const Json& fields = JsonOf(fieldsValue);
    if (!fields.is_object()) ctx.Fail("\"fields\" must be an object");
    // A copy, so that naming the current field for messages leaves the caller's context as it was.
    LoadContext fc = ctx;
    for (auto& [key, value] : fields.items()) {
        fc.field = key;
        const FieldInfo* f = type.FindField(key);
        if (!f) fc.Fail("unknown field");
        f->read(target, ValueOf(value), fc);
    }
}

std::vector<GameObject*> ContentLoader::LoadScene(const ContentValue& sceneDescription,
                                                  const std::string& file, Scene* scene) {
    const Json& sceneJson = JsonOf(sceneDescription);
    Builder builder(file, scene);
    return BuildAndActivate(builder, [&] {
        LoadContext ctx;
        ctx.file = file;
        if (!sceneJson.is_object() || !sceneJson.contains("objects") || !sceneJson["objects"].is_array())
            ctx.Fail("a scene needs an \"objects\" list");
        for (auto& [key, _] : sceneJson.items())
            if (key != "objects" && key != "comment") ctx.Fail("unknown key \"" + key + "\" in the scene");
        // Roots have no parent and an empty prefix, so their ids stay exactly as written.
        for (const Json& obj : sceneJson["objects"])
            builder.Build(obj, nullptr, "", 0);
    });
}

GameObject* ContentLoader::Instantiate(const Prefab& prefab, Transform* parent,
                                       std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    // The instance joins its parent's scene, or the active scene when there is no parent.
    Builder builder(prefab.address, parent ? parent->gameObject()->scene() : Runtime::Get().ActiveScene());
    GameObject* root = nullptr;
    BuildAndActivate(builder, [&] {
        root = builder.Build(JsonOf(prefab.root), parent, "", 0);
        // Set inside the build step, after the prefab's own transform and before activation, so
        // the object is already in place when it becomes active.
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    });
    return root;
}

} // namespace Engine
