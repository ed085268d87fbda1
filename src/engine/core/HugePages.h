#pragma once
// Memory that the kernel may back with huge pages (2 MB): large arrays walked at every step then cost a few
// TLB entries instead of one per 4 KB page.
#include <cstddef>
#include <new>

namespace Engine {

namespace HugePages {
inline constexpr std::size_t kSize = std::size_t{2} << 20;
// Arrays smaller than this come from the general heap: a huge page each would waste memory.
inline constexpr std::size_t kSmallest = std::size_t{256} << 10;
// `bytes` rounded up to whole huge pages, aligned to one; null when the system has no memory left.
void* Map(std::size_t bytes);
// `bytes` as given to Map.
void Unmap(void* block, std::size_t bytes) noexcept;
} // namespace HugePages

// A standard allocator that places large arrays on huge pages and small ones on the general heap.
template <class T> struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <class U> HugePageAllocator(const HugePageAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < HugePages::kSmallest) return static_cast<T*>(::operator new(bytes));
        void* block = HugePages::Map(bytes);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < HugePages::kSmallest)
            ::operator delete(p);
        else
            HugePages::Unmap(p, bytes);
    }
    template <class U> bool operator==(const HugePageAllocator<U>&) const { return true; }
};

} // namespace Engine
