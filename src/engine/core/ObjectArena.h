#pragma once
// Memory for the engine's objects (game objects, their components) and their life tokens. Blocks asked for
// one after another sit next to each other, in large chunks that the kernel may back with huge pages, so a
// walk over objects in the order they were made touches neighbouring cache lines and few pages. A freed
// block is kept for the next block of its size; once no block is in use the arena starts again from the
// beginning of its first chunk.
#include <cstddef>
#include <new>

namespace Engine {

class ObjectArena {
public:
    // Blocks up to this size come from the arena's chunks; larger ones from the general heap.
    static constexpr std::size_t kLargest = 2048;
    static constexpr std::size_t kAlignment = 16;

    // Never null: throws std::bad_alloc when no memory is left.
    static void* Allocate(std::size_t bytes);
    // `bytes` is the size that was asked for. A null block is ignored.
    static void Free(void* block, std::size_t bytes) noexcept;
    // Blocks handed out and not yet freed (large ones included).
    static std::size_t BlocksInUse();
    // False under the address sanitizer, where every block comes from the general heap.
    static bool PlacesBlocks();
};

// A standard allocator over the arena, for what lives beside an object (its life token).
template <class T> struct ArenaAllocator {
    using value_type = T;
    ArenaAllocator() = default;
    template <class U> ArenaAllocator(const ArenaAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= ObjectArena::kAlignment);
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(ObjectArena::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { ObjectArena::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const ArenaAllocator<U>&) const { return true; }
};

} // namespace Engine
