#include "SaveUtility/ConcurrentByteMap.h"

namespace Ostrel::SaveUtility {

ConcurrentByteMap::ConcurrentByteMap(const ConcurrentByteMap& other) {
    std::lock_guard lock(other.mutex_);
    entries_ = other.entries_;
}

ConcurrentByteMap::ConcurrentByteMap(ConcurrentByteMap&& other) noexcept {
    std::lock_guard lock(other.mutex_);
    entries_ = std::move(other.entries_);
}

ConcurrentByteMap& ConcurrentByteMap::operator=(const ConcurrentByteMap& other) {
    if (this == &other) return *this;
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

std::optional<ConcurrentByteMap::Bytes> ConcurrentByteMap::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void ConcurrentByteMap::Set(const std::string& key, Bytes bytes) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(key, std::move(bytes));
}

bool ConcurrentByteMap::TryAdd(const std::string& key, Bytes bytes) {
    std::lock_guard lock(mutex_);
    return entries_.try_emplace(key, std::move(bytes)).second;
}

bool ConcurrentByteMap::Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    return entries_.erase(key) > 0;
}

bool ConcurrentByteMap::Contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(key);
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
    std::lock_guard lock(mutex_);
    for (const auto& [key, bytes] : entries_)
        visit(key, bytes);
}

ConcurrentByteMap::Entries ConcurrentByteMap::Snapshot() const {
    std::lock_guard lock(mutex_);
    return Entries(entries_.begin(), entries_.end());
}

bool ConcurrentByteMap::operator==(const ConcurrentByteMap& other) const {
    if (this == &other) return true;
    std::scoped_lock lock(mutex_, other.mutex_);
    return entries_ == other.entries_;
}

} // namespace Ostrel::SaveUtility
