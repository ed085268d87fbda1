#pragma once
// A material's named properties of one kind ("_BaseMap" -> "textures/Wood"), in the order they were first
// set. Materials hold a handful of entries, so a plain list is the fastest lookup. In content a table is a
// JSON object: { "_BaseMap": "textures/Wood", "_DetailMap": "textures/Grain" }.
#include "engine/content/FieldCodec.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

template <class T> class MaterialProperties {
public:
    struct Entry {
        std::string name;
        T value{};
    };

    const T* Find(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e.value;
        return nullptr;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    void Set(std::string_view name, T value) {
        for (Entry& e : entries_)
            if (e.name == name) {
                e.value = std::move(value);
                return;
            }
        entries_.push_back(Entry{std::string(name), std::move(value)});
    }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

template <class T> struct FieldCodec<MaterialProperties<T>> {
    static const char* Kind() { return "properties"; }
    static void Read(const ContentValue& j, MaterialProperties<T>& out, const LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object of named properties, found " + JsonKind(j));
        out.Clear();
        for (auto& [key, value] : j.items()) {
            if (key.empty()) ctx.Fail("a property needs a name");
            LoadContext item = ctx;
            item.field = ctx.field + "." + key;
            T v{};
            FieldCodec<T>::Read(value, v, item);
            out.Set(key, std::move(v));
        }
    }
    static void Copy(const MaterialProperties<T>& s, MaterialProperties<T>& d, const CloneContext&) { d = s; }
};

} // namespace Engine
