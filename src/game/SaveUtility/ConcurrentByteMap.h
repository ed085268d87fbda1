#pragma once
// A thread-safe map from text key to byte array. Every operation takes the map's lock; enumeration order is
// the hash table's own (neither sorted nor insertion order); it stays the same while no key is added or
// removed, so a map that only had values replaced serialises its entries in the same order as before.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ostrel::SaveUtility {

class ConcurrentByteMap {
public:
    using Bytes = std::vector<uint8_t>;
    using Entries = std::vector<std::pair<std::string, Bytes>>;

    ConcurrentByteMap() = default;
    ConcurrentByteMap(const ConcurrentByteMap& other);
    ConcurrentByteMap(ConcurrentByteMap&& other) noexcept;
    ConcurrentByteMap& operator=(const ConcurrentByteMap& other);
    ConcurrentByteMap& operator=(ConcurrentByteMap&& other) noexcept;

    std::optional<Bytes> Get(const std::string& key) const;
    // Adds the entry or replaces its bytes.
    void Set(const std::string& key, Bytes bytes);
    // Adds the entry only when the key is new; returns whether it did.
    bool TryAdd(const std::string& key, Bytes bytes);
    // Returns whether an entry was removed.
    bool Remove(const std::string& key);
    bool Contains(const std::string& key) const;
    void Clear();
    size_t Size() const;

    // Calls `visit` for every entry under the lock: `visit` must not use this map.
    void ForEach(const std::function<void(const std::string&, const Bytes&)>& visit) const;
    // A copy of every entry, in enumeration order, taken under one lock.
    Entries Snapshot() const;

    // Same keys with the same bytes.
    bool operator==(const ConcurrentByteMap& other) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bytes> entries_;
};

} // namespace Ostrel::SaveUtility
