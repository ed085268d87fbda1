#include "engine/content/ContentLoader.h"

#include "engine/content/Assets.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace Engine {
namespace {

const std::set<std::string> kObjectKeys = {"id",         "name",     "active",   "tag",
                                           "layer",      "position", "rotation", "scale",
                                           "components", "children", "prefab",   "comment"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields", "comment"};

// A class's name as TypeName() spells it, worked out once per class (demangling is slow, and a scene asks it
// of every component it looks through).
const std::string& TypeNameOfClass(const Component& component) {
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type(typeid(component));
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, component.TypeName()).first;
    return it->second;
}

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

class Builder {
public:
    Builder(std::string file, Scene* scene) : file_(std::move(file)), scene_(scene) {}

    GameObject* Build(const Json& obj, Transform* parent, const std::string& prefix, int depth) {
        LoadContext ctx = Context(prefix);
        if (depth > 16) ctx.Fail("prefabs nest too deeply (a prefab that contains itself?)");
        if (!obj.is_object()) ctx.Fail("expected an object description, found " + JsonKind(ValueOf(obj)));
        std::string name = obj.value("name", std::string());
        ctx.object = name.empty() ? std::string("(unnamed)") : name;
        for (auto& [key, _] : obj.items())
            if (!kObjectKeys.count(key)) ctx.Fail("unknown key \"" + key + "\"");

        std::string id;
        if (obj.contains("id")) {
            if (!obj["id"].is_string()) ctx.Fail("\"id\" must be a text");
            id = prefix + obj["id"].get<std::string>();
            if (ids_.count(id)) ctx.Fail("duplicate id \"" + id + "\"");
        }

        GameObject* go = nullptr;
        if (obj.contains("prefab")) {
            if (!obj["prefab"].is_string()) ctx.Fail("\"prefab\" must be an address text");
            std::string address = obj["prefab"].get<std::string>();
            Prefab* prefab = nullptr;
            try {
                prefab = Assets::Load<Prefab>(address);
            } catch (const ContentError& e) {
                ctx.Fail(std::string("prefab: ") + e.what());
            }
            std::string inner = id.empty() ? prefix + "#" + std::to_string(++anonymous_) + "/" : id + "/";
            go = Build(JsonOf(prefab->root), parent, inner, depth + 1);
            if (!name.empty()) go->name = name;
        } else {
            go = Runtime::Get().CreateGameObject(name.empty() ? "GameObject" : name, scene_, parent);
            created_.push_back(go);
        }
        if (!id.empty()) ids_[id] = go;

        ReadTransform(obj, go, ctx);
        if (obj.contains("active")) {
            if (!obj["active"].is_boolean()) ctx.Fail("\"active\" must be true or false");
            go->SetActive(obj["active"].get<bool>()); // activation is deferred while building
        }
        if (obj.contains("tag")) {
            if (!obj["tag"].is_string()) ctx.Fail("\"tag\" must be a text");
            go->tag = obj["tag"].get<std::string>();
        }
        if (obj.contains("layer")) {
            if (!obj["layer"].is_number_integer()) ctx.Fail("\"layer\" must be a whole number");
            go->layer = obj["layer"].get<int>();
        }
        if (obj.contains("components")) {
            const Json& comps = obj["components"];
            if (!comps.is_array()) ctx.Fail("\"components\" must be a list");
            // Each entry adds a component or overrides a prefab's; a second entry of one type would
            // silently merge onto the first, so it is refused.
            std::vector<const TypeInfo*> listed;
            for (const Json& cj : comps)
                AddComponent(cj, go, ctx, prefix, listed);
        }
        if (obj.contains("children")) {
            const Json& children = obj["children"];
            if (!children.is_array()) ctx.Fail("\"children\" must be a list");
            for (const Json& child : children)
                Build(child, go->transform(), prefix, depth);
        }
        return go;
    }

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

    LoadContext Context(const std::string& prefix) {
        LoadContext ctx;
        ctx.file = file_;
        ctx.findObject = [this, prefix](const std::string& id) -> GameObject* {
            if (auto it = ids_.find(prefix + id); it != ids_.end()) return it->second;
            if (auto it = ids_.find(id); it != ids_.end()) return it->second;
            return nullptr;
        };
        ctx.findAsset = [](const std::string& address) -> Object* { return Assets::Load(address); };
        ctx.findComponentByTypeName = &FindComponentByTypeName;
        return ctx;
    }

    void ReadTransform(const Json& obj, GameObject* go, const LoadContext& ctx) {
        Transform* t = go->transform();
        LoadContext c = ctx;
        if (obj.contains("position")) {
            c.field = "position";
            FieldCodec<Vector3>::Read(ValueOf(obj["position"]), t->localPosition, c);
        }
        if (obj.contains("rotation")) {
            c.field = "rotation";
            FieldCodec<Quaternion>::Read(ValueOf(obj["rotation"]), t->localRotation, c);
        }
        if (obj.contains("scale")) {
            c.field = "scale";
            FieldCodec<Vector3>::Read(ValueOf(obj["scale"]), t->localScale, c);
        }
        t->MarkChanged();
    }

    void AddComponent(const Json& cj, GameObject* go, LoadContext ctx, const std::string& prefix,
                      std::vector<const TypeInfo*>& listed) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            ctx.Fail("each component needs a \"type\" text");
        for (auto& [key, _] : cj.items())
            if (!kComponentKeys.count(key)) ctx.Fail("unknown key \"" + key + "\" in a component");
        std::string typeName = cj["type"].get<std::string>();
        ctx.component = typeName;
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) ctx.Fail("unknown component type \"" + typeName + "\"");
        if (std::find(listed.begin(), listed.end(), type) != listed.end())
            ctx.Fail(
                "component type \"" + typeName +
                "\" is listed twice on one object (an object holds one of each type; use a child object)");
        listed.push_back(type);
        Component* c = FindComponentByTypeName(go, typeName);
        if (c) {
            const Component& existing = *c;
            if (std::type_index(typeid(existing)) != type->type) c = nullptr;
        }
        if (!c) {
            if (!type->addComponent) ctx.Fail("component type \"" + typeName + "\" is abstract");
            c = type->addComponent(*go);
        }
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) ctx.Fail("\"enabled\" must be true or false");
            c->SetEnabled(cj["enabled"].get<bool>());
        }
        if (cj.contains("fields")) {
            if (!cj["fields"].is_object()) ctx.Fail("\"fields\" must be an object");
            pending_.push_back({c, type, &cj["fields"], go->name, prefix});
        }
    }

    std::string file_;
    Scene* scene_;
    std::vector<GameObject*> created_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<Pending> pending_;
    int anonymous_ = 0;
};

// Builds with activation deferred, rolls back on failure, then activates.
template <class F> std::vector<GameObject*> BuildAndActivate(Builder& builder, F&& build) {
    Runtime& rt = Runtime::Get();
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
    std::vector<GameObject*> created = builder.Created();
    rt.Activate(created);
    return created;
}

} // namespace

void ContentLoader::ApplyFields(Object& target, const TypeInfo& type, const ContentValue& fieldsValue,
                                const LoadContext& ctx) {
    const Json& fields = JsonOf(fieldsValue);
    if (!fields.is_object()) ctx.Fail("\"fields\" must be an object");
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
        for (const Json& obj : sceneJson["objects"])
            builder.Build(obj, nullptr, "", 0);
    });
}

GameObject* ContentLoader::Instantiate(const Prefab& prefab, Transform* parent,
                                       std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    Builder builder(prefab.address, parent ? parent->gameObject()->scene() : Runtime::Get().ActiveScene());
    GameObject* root = nullptr;
    BuildAndActivate(builder, [&] {
        root = builder.Build(JsonOf(prefab.root), parent, "", 0);
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    });
    return root;
}

} // namespace Engine
