#pragma once
// A thread-safe map from text key to byte array. Every operation takes the map's lock; enumeration order is
// the hash table's own (neither sorted nor insertion order); it stays the same while no key is added or
// removed, so a map that only had values replaced serialises its entries in the same order as before.
//
// Each entry's bytes are a shared, immutable StoredBytes: copies of the map and Share() copy no bytes, and an
// entry may hold bytes still to be encoded (SetEncoded), which any reader makes on first use. An entry whose
// encoder failed with no earlier bytes reads as absent.
#include "SaveUtility/StoredBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    using SharedEntries = std::vector<std::pair<std::string, std::shared_ptr<const StoredBytes>>>;

    ConcurrentByteMap() = default;
    // The map of these entries; of a repeated key the first wins.
    explicit ConcurrentByteMap(const SharedEntries& entries);
    ConcurrentByteMap(const ConcurrentByteMap& other);
    ConcurrentByteMap(ConcurrentByteMap&& other) noexcept;
    ConcurrentByteMap& operator=(const ConcurrentByteMap& other);
    ConcurrentByteMap& operator=(ConcurrentByteMap&& other) noexcept;

    std::optional<Bytes> Get(const std::string& key) const;
    // The entry's bytes without a copy (null when there is no entry); encoded first when still to do.
    std::shared_ptr<const StoredBytes> GetShared(const std::string& key) const { return Find(key); }
    // Adds the entry or replaces its bytes.
    void Set(const std::string& key, Bytes bytes);
    // Adds the entry or replaces its bytes with those `encode` makes when first read, on whichever thread
    // reads them; when it throws, the entry keeps the bytes it had (see StoredBytes). Returns the new entry's
    // bytes, whose failure the caller reports.
    std::shared_ptr<const StoredBytes> SetEncoded(const std::string& key, StoredBytes::Encoder encode);
    // Adds the entry only when the key is new; returns whether it did.
    bool TryAdd(const std::string& key, Bytes bytes);
    // Returns whether an entry was removed.
    bool Remove(const std::string& key);
    bool Contains(const std::string& key) const;
    void Clear();
    size_t Size() const;

    // Calls `visit` for every entry of one Share(), outside the lock.
    void ForEach(const std::function<void(const std::string&, const Bytes&)>& visit) const;
    // A copy of every entry, in enumeration order, taken under one lock.
    Entries Snapshot() const;
    // Every entry in enumeration order, sharing the bytes (nothing is encoded here), taken under one lock.
    SharedEntries Share() const;

    // Same keys with the same bytes.
    bool operator==(const ConcurrentByteMap& other) const;

private:
    std::shared_ptr<const StoredBytes> Find(const std::string& key) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const StoredBytes>> entries_;
};

} // namespace Ostrel::SaveUtility
