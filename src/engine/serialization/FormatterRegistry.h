#pragma once
// Type-indexed tables used by resolvers: a fixed registry filled once at construction, and a thread-safe
// cache that remembers each answer (a miss included) per type.
#include "engine/serialization/IFormatterResolver.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

// Filled before first use and read-only afterwards, so lookups need no lock. Add<T> names the type:
// `registry.Add<int>(std::make_shared<IntFormatter>())`.
class FormatterRegistry {
public:
    template <class T> void Add(std::shared_ptr<const IMessagePackFormatter<T>> formatter) {
        formatters_[std::type_index(typeid(T))] = EraseFormatter<T>(std::move(formatter));
    }

    const void* Find(std::type_index type) const {
        auto it = formatters_.find(type);
        return it == formatters_.end() ? nullptr : it->second.get();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<const void>> formatters_;
};

class FormatterCache {
public:
    // The cached answer for `type`, or the one `make()` gives (kept, even when null). `make` runs without the
    // lock held; when two threads race, the first stored answer wins.
    template <class Make> const void* GetOrAdd(std::type_index type, Make&& make) const {
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(type);
            if (it != entries_.end()) return it->second.get();
        }
        std::shared_ptr<const void> made = make();
        std::lock_guard lock(mutex_);
        return entries_.try_emplace(type, std::move(made)).first->second.get();
    }

private:
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::type_index, std::shared_ptr<const void>> entries_;
};

} // namespace Engine
