/*
 * Keeps one entry for each registered C++ type, found by name or by type, and walks the links from
 * a type to its bases. Bases are stored as type indexes and looked up during the walk, so a type
 * may register before its bases do; one that is not registered is passed over.
 */
#include "engine/content/TypeRegistry.h"

#include <deque>
#include <unordered_map>

namespace Engine {
namespace {
struct Registry {
    std::deque<TypeInfo> types; // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Created on first use, so registrations made by static initializers find it ready whatever their
// order.
Registry& R() {
    static Registry r;
    return r;
}
// Bases first, in the order AllFields lists them.
const FieldInfo* FindIn(const TypeInfo& t, const std::string& fieldName, int depth) {
    // Ends the walk if the base links ever form a loop; depths 0 to 32 are searched.
    if (depth > 32) return nullptr;
    // A base's field therefore wins over one of the same name declared by the type itself.
    for (auto& b : t.bases)
        if (const TypeInfo* base = TypeRegistry::Find(b))
            if (const FieldInfo* f = FindIn(*base, fieldName, depth + 1)) return f;
    for (auto& f : t.fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}
void Collect(const TypeInfo& t, std::vector<const FieldInfo*>& out, int depth) {
    if (depth > 32) return;
    for (auto& b : t.bases)
        if (const TypeInfo* base = TypeRegistry::Find(b)) Collect(*base, out, depth + 1);
    for (auto& f : t.fields)
        out.push_back(&f);
}
} // namespace

TypeInfo* TypeRegistry::Add(std::string typeName, std::type_index type) {
    auto& r = R();
    // Registering a type again returns the first entry and ignores the new name; the builder then
    // adds to that entry.
    if (auto it = r.byType.find(type); it != r.byType.end()) return it->second;
    r.types.push_back(TypeInfo{});
    TypeInfo* info = &r.types.back();
    info->name = std::move(typeName);
    info->type = type;
    r.byName[info->name] = info;
    r.byType.emplace(type, info);
    return info;
}

const TypeInfo* TypeRegistry::Find(const std::string& typeName) {
    auto it = R().byName.find(typeName);
    return it == R().byName.end() ? nullptr : it->second;
}
const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : R().types)
        out.push_back(&t);
    return out;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    Collect(*this, out, 0);
    return out;
}

void TypeInfo::CheckValues(const Object& loaded, const LoadContext& ctx) const {
    std::vector<const TypeInfo*> types{this};
    // The list grows while it is walked, hence the index instead of an iterator. If C inherits B
    // and B inherits A, it becomes C, B, A, so a type's own checks run before those of its bases.
    for (size_t i = 0; i < types.size() && i < 32; ++i)
        for (auto& b : types[i]->bases)
            if (const TypeInfo* base = TypeRegistry::Find(b)) types.push_back(base);
    const ValueCheck values(ctx);
    for (const TypeInfo* t : types)
        for (const auto& check : t->checks)
            check(loaded, values);
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    return FindIn(*this, fieldName, 0);
}

} // namespace Engine
