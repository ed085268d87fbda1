#pragma once
// PrefetchAhead: the per-frame passes over agents and obstacles reach objects that lie all over memory, one
// chain of reads each (the reference's token, the object, what the object points to). Called for the k-th
// item of such a list, it asks for those reads a few items ahead, so that the pass rarely waits for one.
#include "engine/core/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine {

// The token six items on, the object four items on, and what `inner` asks for of the object two items on.
template <class T, class Inner> void PrefetchAhead(const std::vector<Ref<T>>& list, size_t k, Inner&& inner) {
    const size_t count = list.size();
    if (k + 6 < count) __builtin_prefetch(list[k + 6].Identity());
    if (k + 4 < count)
        if (const T* ahead = list[k + 4].Get())
            for (size_t line = 0; line < sizeof(T); line += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
    if (k + 2 < count)
        if (const T* ahead = list[k + 2].Get()) inner(*ahead);
}

} // namespace Engine
