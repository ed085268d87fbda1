#pragma once
// Every component and record type registers itself once, with its editor-set fields. That one list serves
// loading content files, validating them, cloning objects and inspecting them.
//
//   static const auto registration = Engine::TypeRegistry::Component<Counter>("Counter")
//       .Inherits<WorkPlace>()
//       .Field("checkoutDuration", &Counter::checkoutDuration)
//       .Field("queue", &Counter::queue);
#include "engine/content/FieldCodec.h"
#include "engine/content/ValueCheck.h"
#include "engine/content/ScriptableObject.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(Object&, const ContentValue&, const LoadContext&)> read;
    std::function<void(const Object&, Object&, const CloneContext&)> copy;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<Component*(GameObject&)> addComponent;       // components
    std::function<std::unique_ptr<ScriptableObject>()> create; // records
    std::vector<FieldInfo> fields;                             // declared by this type
    std::vector<std::type_index> bases;
    // Checks of the loaded values' meaning (see ValueCheck), run after the fields are read.
    std::vector<std::function<void(const Object&, const ValueCheck&)>> checks;

    // Declared and inherited fields, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(const std::string& fieldName) const;
    // Runs the checks of the type and of its bases on a loaded object.
    void CheckValues(const Object& loaded, const LoadContext& ctx) const;
};

class TypeRegistry {
public:
    template <class T> class Builder {
    public:
        explicit Builder(TypeInfo* info) : info_(info) {}
        template <class M, class C> Builder& Field(std::string fieldName, M C::*member) {
            static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
            FieldInfo f;
            f.name = std::move(fieldName);
            f.kind = FieldCodec<M>::Kind();
            f.read = [member](Object& o, const ContentValue& j, const LoadContext& ctx) {
                FieldCodec<M>::Read(j, static_cast<T&>(o).*member, ctx);
            };
            f.copy = [member](const Object& src, Object& dst, const CloneContext& c) {
                FieldCodec<M>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, c);
            };
            info_->fields.push_back(std::move(f));
            return *this;
        }
        // `check(const T&, const ValueCheck&)` refuses values that make no sense.
        template <class F> Builder& Check(F check) {
            info_->checks.push_back(
                [check](const Object& o, const ValueCheck& values) { check(static_cast<const T&>(o), values); });
            return *this;
        }
        template <class B> Builder& Inherits() {
            static_assert(std::is_base_of_v<B, T>);
            info_->bases.emplace_back(typeid(B));
            return *this;
        }

    private:
        TypeInfo* info_;
    };

    template <class T> static Builder<T> Component(std::string typeName) {
        TypeInfo* info = Add(std::move(typeName), typeid(T));
        info->isComponent = true;
        if constexpr (!std::is_abstract_v<T>)
            info->addComponent = [](GameObject& go) -> Engine::Component* { return go.AddComponent<T>(); };
        return Builder<T>(info);
    }
    template <class T> static Builder<T> Record(std::string typeName) {
        TypeInfo* info = Add(std::move(typeName), typeid(T));
        if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::make_unique<T>(); };
        return Builder<T>(info);
    }
    // A base that content never names but whose fields its subclasses inherit.
    template <class T> static Builder<T> Abstract(std::string typeName) {
        TypeInfo* info = Add(std::move(typeName), typeid(T));
        return Builder<T>(info);
    }

    static const TypeInfo* Find(const std::string& typeName);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* FindFor(const Object& object) { return Find(std::type_index(typeid(object))); }
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo* Add(std::string typeName, std::type_index type);
};

} // namespace Engine
