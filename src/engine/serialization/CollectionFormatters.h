#pragma once
// The standard formatters of generic types, found by the collection resolver:
// - std::vector<T> (not of bytes): array header with the count, then each element; nil fails the read.
// - std::optional<T>: nil for no value; reading nil gives no value, anything else reads a T.
// - std::map / std::unordered_map: map header with the count, then key and value per entry; when a key
//   repeats on reading, the first value wins.
// Element formatters are looked up through the options' resolver, once per call.
#include "engine/serialization/IFormatterResolver.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Collections {

inline uint32_t CheckedCount(size_t count) {
    if (count > std::numeric_limits<uint32_t>::max())
        throw MessagePackError("MessagePack write failed: more than 2^32-1 elements");
    return static_cast<uint32_t>(count);
}

// Writes a map header for `count` entries, then each (key, value) pair of `entries`.
template <class K, class V, class Range>
void WriteMap(MessagePackWriter& writer, const Range& entries, size_t count,
              const MessagePackSerializerOptions& options) {
    const auto& keys = GetFormatterWithVerify<K>(options);
    const auto& values = GetFormatterWithVerify<V>(options);
    writer.WriteMapHeader(CheckedCount(count));
    for (const auto& [key, value] : entries) {
        keys.Serialize(writer, key, options);
        values.Serialize(writer, value, options);
    }
}

// Reads a map (any map form) and hands each entry to `add(K&&, V&&)` in the order read.
template <class K, class V, class Add>
void ReadMap(MessagePackReader& reader, const MessagePackSerializerOptions& options, Add&& add) {
    const auto& keys = GetFormatterWithVerify<K>(options);
    const auto& values = GetFormatterWithVerify<V>(options);
    const uint32_t count = reader.ReadMapHeader();
    for (uint32_t i = 0; i < count; ++i) {
        K key = keys.Deserialize(reader, options);
        V value = values.Deserialize(reader, options);
        add(std::move(key), std::move(value));
    }
}

} // namespace Collections

template <class T> class ListFormatter : public IMessagePackFormatter<std::vector<T>> {
public:
    void Serialize(MessagePackWriter& writer, const std::vector<T>& value,
                   const MessagePackSerializerOptions& options) const override {
        const auto& elements = GetFormatterWithVerify<T>(options);
        writer.WriteArrayHeader(Collections::CheckedCount(value.size()));
        for (const T& element : value)
            elements.Serialize(writer, element, options);
    }

    std::vector<T> Deserialize(MessagePackReader& reader,
                               const MessagePackSerializerOptions& options) const override {
        const auto& elements = GetFormatterWithVerify<T>(options);
        const uint32_t count = reader.ReadArrayHeader();
        std::vector<T> list;
        list.reserve(std::min<uint32_t>(count, 1024)); // the count is untrusted until the elements are read
        for (uint32_t i = 0; i < count; ++i)
            list.push_back(elements.Deserialize(reader, options));
        return list;
    }
};

template <class T> class OptionalFormatter : public IMessagePackFormatter<std::optional<T>> {
public:
    void Serialize(MessagePackWriter& writer, const std::optional<T>& value,
                   const MessagePackSerializerOptions& options) const override {
        if (!value) {
            writer.WriteNil();
            return;
        }
        GetFormatterWithVerify<T>(options).Serialize(writer, *value, options);
    }

    std::optional<T> Deserialize(MessagePackReader& reader,
                                 const MessagePackSerializerOptions& options) const override {
        if (reader.TryReadNil()) return std::nullopt;
        return GetFormatterWithVerify<T>(options).Deserialize(reader, options);
    }
};

template <class M> class MapFormatter : public IMessagePackFormatter<M> {
public:
    using K = typename M::key_type;
    using V = typename M::mapped_type;

    void Serialize(MessagePackWriter& writer, const M& value,
                   const MessagePackSerializerOptions& options) const override {
        Collections::WriteMap<K, V>(writer, value, value.size(), options);
    }

    M Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override {
        M map;
        Collections::ReadMap<K, V>(
            reader, options, [&](K&& key, V&& value) { map.try_emplace(std::move(key), std::move(value)); });
        return map;
    }
};

template <class T>
requires(!std::is_same_v<T, uint8_t>) // a byte vector is binary, not a list
    struct GenericFormatterFactory<std::vector<T>> {
    static std::shared_ptr<const void> Create() {
        return EraseFormatter<std::vector<T>>(std::make_shared<ListFormatter<T>>());
    }
};

template <class T> struct GenericFormatterFactory<std::optional<T>> {
    static std::shared_ptr<const void> Create() {
        return EraseFormatter<std::optional<T>>(std::make_shared<OptionalFormatter<T>>());
    }
};

template <class K, class V> struct GenericFormatterFactory<std::map<K, V>> {
    static std::shared_ptr<const void> Create() {
        return EraseFormatter<std::map<K, V>>(std::make_shared<MapFormatter<std::map<K, V>>>());
    }
};

template <class K, class V> struct GenericFormatterFactory<std::unordered_map<K, V>> {
    static std::shared_ptr<const void> Create() {
        return EraseFormatter<std::unordered_map<K, V>>(
            std::make_shared<MapFormatter<std::unordered_map<K, V>>>());
    }
};

} // namespace Engine
