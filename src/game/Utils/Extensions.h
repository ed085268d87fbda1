#pragma once
// Static helpers over lists, drawing from the engine's global random source so that seeded runs repeat.
#include "engine/core/Random.h"
#include "engine/math/Vector.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

// Whether a list element counts as absent. Anything that compares with nullptr (raw and smart pointers,
// Engine::Ref) is absent when it equals nullptr; other types are never absent. Specialise for a handle
// type with another kind of null check.
template <typename T> struct NullElement {
    static bool IsNull(const T& element) {
        if constexpr (requires {
                          { element == nullptr } -> std::convertible_to<bool>;
                      })
            return element == nullptr;
        else
            return false;
    }
};

class Extensions {
public:
    // The element at a uniformly random index. Throws std::out_of_range on an empty list.
    template <typename T> static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("GetRandom called on an empty list");
        return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // Throws std::out_of_range on an empty list.
    template <typename T> static T GetLast(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("GetLast called on an empty list");
        return list.back();
    }

    // Up to `amount` distinct elements in drawing order: draws until enough are gathered, skipping repeats,
    // and stops early at the first null element drawn. A request beyond the number of distinct non-null
    // elements is cut to that number, so the draw always ends. The list is not changed.
    template <typename T> static std::vector<T> GetRandomElements(const std::vector<T>& list, int amount) {
        std::vector<T> result;
        if (amount <= 0) return result;
        const std::size_t wanted = CountDistinctNonNull(list, static_cast<std::size_t>(amount));
        result.reserve(wanted);
        while (result.size() < wanted) {
            T element = GetRandom(list);
            if (NullElement<T>::IsNull(element)) break;
            if (std::find(result.begin(), result.end(), element) != result.end()) continue;
            result.push_back(std::move(element));
        }
        return result;
    }

    // Forward Fisher-Yates: each position i takes an element drawn from [i, count).
    template <typename T> static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = Engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // x and z uniformly inside the bounds (edges included, x drawn first); y is 0.
    static Engine::Vector3 GetRandomPositionInBounds(const Engine::Bounds& bounds) {
        float x =
            Engine::Random::Range(bounds.center.x - bounds.extents.x, bounds.center.x + bounds.extents.x);
        float z =
            Engine::Random::Range(bounds.center.z - bounds.extents.z, bounds.center.z + bounds.extents.z);
        return {x, 0.0f, z};
    }

private:
    // Counts distinct non-null elements, stopping once `limit` are found.
    template <typename T>
    static std::size_t CountDistinctNonNull(const std::vector<T>& list, std::size_t limit) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < list.size() && count < limit; ++i) {
            if (NullElement<T>::IsNull(list[i])) continue;
            if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list[i]) ==
                list.begin() + static_cast<std::ptrdiff_t>(i))
                ++count;
        }
        return count;
    }
};
