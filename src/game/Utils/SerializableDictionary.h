#pragma once
// SerializableDictionary<TKey, TValue>: a dictionary that content files store as two lists, "keys" and
// "values" (values[i] belongs to keys[i]). The hooks move the entries between the lists and the working
// dictionary. Lists of unequal length pair up to the shorter one; a repeated key keeps its first value. Both
// cases are reported to the engine log.
#include "engine/content/FieldCodec.h"
#include "engine/core/Log.h"

#include <map>
#include <string>
#include <vector>

template <class TKey, class TValue> class SerializableDictionary {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    virtual ~SerializableDictionary() = default;

    std::map<TKey, TValue>& Dictionary() { return dictionary; }
    const std::map<TKey, TValue>& Dictionary() const { return dictionary; }

    // Before the lists are written: they become the dictionary's entries in its order (key order).
    virtual void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (auto& [key, value] : dictionary) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // After the lists were read: a new dictionary of (keys[i], values[i]).
    virtual void OnAfterDeserialize() {
        dictionary = {};
        if (keys.size() != values.size())
            Engine::Log::Warning("SerializableDictionary: " + std::to_string(keys.size()) + " keys and " +
                                 std::to_string(values.size()) + " values; the extra entries are dropped");
        size_t count = keys.size() < values.size() ? keys.size() : values.size();
        bool repeated = false;
        for (size_t i = 0; i < count; ++i)
            repeated |= !dictionary.emplace(keys[i], values[i]).second;
        if (repeated) Engine::Log::Warning("SerializableDictionary: a repeated key keeps its first value");
    }

private:
    std::map<TKey, TValue> dictionary;
};

// A field of this type reads { "keys": [...], "values": [...] } and runs the after-deserialisation hook.
template <class TKey, class TValue> struct Engine::FieldCodec<SerializableDictionary<TKey, TValue>> {
    static const char* Kind() { return "dictionary"; }
    static void Read(const ContentValue& j, SerializableDictionary<TKey, TValue>& out,
                     const LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected { \"keys\": [...], \"values\": [...] }, found " + JsonKind(j));
        for (auto& [member, _] : j.items())
            if (member != "keys" && member != "values")
                ctx.Fail("unknown key \"" + member + "\" in a dictionary");
        out.keys.clear();
        out.values.clear();
        if (j.contains("keys"))
            Engine::FieldCodec<std::vector<TKey>>::Read(j["keys"], out.keys, Sub(ctx, "keys"));
        if (j.contains("values"))
            Engine::FieldCodec<std::vector<TValue>>::Read(j["values"], out.values, Sub(ctx, "values"));
        out.OnAfterDeserialize();
    }
    static void Copy(const SerializableDictionary<TKey, TValue>& src,
                     SerializableDictionary<TKey, TValue>& dst, const CloneContext& c) {
        // As a clone sees it: the source's entries written out, then read back into the copy.
        dst.keys.clear();
        dst.values.clear();
        for (auto& [key, value] : src.Dictionary()) {
            TKey k{};
            TValue v{};
            Engine::FieldCodec<TKey>::Copy(key, k, c);
            Engine::FieldCodec<TValue>::Copy(value, v, c);
            dst.keys.push_back(std::move(k));
            dst.values.push_back(std::move(v));
        }
        dst.OnAfterDeserialize();
    }

private:
    static LoadContext Sub(const LoadContext& ctx, const char* member) {
        LoadContext sub = ctx;
        sub.field = ctx.field + "." + member;
        return sub;
    }
};
