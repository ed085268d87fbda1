/*
 * Guards a hash table of shared, immutable byte entries with one mutex. Writers swap an entry's
 * pointer under the lock; readers copy the pointer under the lock and ask for the bytes after
 * releasing it. Whole-map reads go through Share(), so they see one consistent state without
 * holding up other users. A reader's pointer stays valid even when the entry is replaced or
 * removed meanwhile.
 */
#include "SaveUtility/ConcurrentByteMap.h"

namespace Ostrel::SaveUtility {

ConcurrentByteMap::ConcurrentByteMap(const SharedEntries& entries) {
    entries_.reserve(entries.size());
    for (const auto& [key, bytes] : entries)
        entries_.try_emplace(key, bytes);
}

ConcurrentByteMap::ConcurrentByteMap(const ConcurrentByteMap& other) {
    // Only the source needs locking, because no other thread can know the object under
    // construction yet.
    std::lock_guard lock(other.mutex_);
    entries_ = other.entries_;
}

ConcurrentByteMap::ConcurrentByteMap(ConcurrentByteMap&& other) noexcept {
    std::lock_guard lock(other.mutex_);
    entries_ = std::move(other.entries_);
}

ConcurrentByteMap& ConcurrentByteMap::operator=(const ConcurrentByteMap& other) {
    // Self-assignment has to leave here, since the next line would lock the same mutex twice.
    if (this == &other) return *this;
    // Takes both mutexes without deadlock, even when another thread assigns the same two maps the
    // other way round.
    std::scoped_lock lock(mutex_, other.mutex_);
    entries_ = other.entries_;
    return *this;
}

ConcurrentByteMap& ConcurrentByteMap::operator=(ConcurrentByteMap&& other) noexcept {
    if (this == &other) return *this;
    std::scoped_lock lock(mutex_, other.mutex_);
    entries_ = std::move(other.entries_);
    return *this;
}

// Bytes still to be encoded are made outside the lock, so a slow encoder holds up no other user of the map.
std::shared_ptr<const StoredBytes> ConcurrentByteMap::Find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

std::optional<ConcurrentByteMap::Bytes> ConcurrentByteMap::Get(const std::string& key) const {
    const std::shared_ptr<const StoredBytes> stored = Find(key);
    const Bytes* bytes = stored ? stored->Get() : nullptr;
    if (!bytes) return std::nullopt;
    return *bytes;
}

void ConcurrentByteMap::Set(const std::string& key, Bytes bytes) {
    // Allocated before the lock is taken, which keeps the locked part short.
    auto stored = std::make_shared<const StoredBytes>(std::move(bytes));
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(key, std::move(stored));
}

std::shared_ptr<const StoredBytes> ConcurrentByteMap::SetEncoded(const std::string& key,
                                                                 StoredBytes::Encoder encode) {
    std::lock_guard lock(mutex_);
    auto& slot = entries_[key];
    // The old entry moves into the new one as its fallback, then the slot takes the new one. For a
    // new key the slot is null, so there is no fallback.
    slot = std::make_shared<const StoredBytes>(std::move(encode), std::move(slot));
    return slot;
}

bool ConcurrentByteMap::TryAdd(const std::string& key, Bytes bytes) {
    std::lock_guard lock(mutex_);
    // Tests for the entry, not its bytes, so one still waiting for its encoder also blocks the
    // add.
    if (entries_.contains(key)) return false;
    entries_.emplace(key, std::make_shared<const StoredBytes>(std::move(bytes)));
    return true;
}

bool ConcurrentByteMap::Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    return entries_.erase(key) > 0;
}

bool ConcurrentByteMap::Contains(const std::string& key) const {
    const std::shared_ptr<const StoredBytes> stored = Find(key);
    return stored && stored->Get();
}

void ConcurrentByteMap::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

size_t ConcurrentByteMap::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ConcurrentByteMap::ForEach(const std::function<void(const std::string&, const Bytes&)>& visit) const {
    // Runs on the shared list with the lock released, so `visit` may call back into this map.
    for (const auto& [key, stored] : Share())
        if (const Bytes* bytes = stored->Get()) visit(key, *bytes);
}

ConcurrentByteMap::Entries ConcurrentByteMap::Snapshot() const {
    Entries entries;
    for (auto& [key, stored] : Share())
        if (const Bytes* bytes = stored->Get()) entries.emplace_back(std::move(key), *bytes);
    return entries;
}

ConcurrentByteMap::SharedEntries ConcurrentByteMap::Share() const {
    std::lock_guard lock(mutex_);
    return SharedEntries(entries_.begin(), entries_.end());
}

bool ConcurrentByteMap::operator==(const ConcurrentByteMap& other) const {
    if (this == &other) return true;
    const SharedEntries mine = Share();
    const SharedEntries theirs = other.Share();
    // Keys are unique, so with equal sizes a one-way lookup is enough: {a, b} against {a, c}
    // passes here and fails at b.
    if (mine.size() != theirs.size()) return false;
    const ConcurrentByteMap index(theirs);
    for (const auto& [key, stored] : mine) {
        const std::shared_ptr<const StoredBytes> match = index.Find(key);
        if (!match) return false;
        const Bytes* a = stored->Get();
        const Bytes* b = match->Get();
        // Equal pointers mean shared bytes or two absent values, and need no comparison of
        // contents.
        if (a != b && (!a || !b || *a != *b)) return false;
    }
    return true;
}

} // namespace Ostrel::SaveUtility
