#include "engine/core/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace Engine::HugePages {

namespace {
std::size_t Rounded(std::size_t bytes) {
    return (bytes + kSize - 1) / kSize * kSize;
}
} // namespace

void* Map(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    if (size < bytes) return nullptr;
    // One huge page more than needed, so that an aligned start lies inside; the ends are given back.
    void* mapped = mmap(nullptr, size + kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* start = static_cast<char*>(mapped);
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(start) % kSize;
    char* aligned = offset == 0 ? start : start + (kSize - offset);
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    char* tail = aligned + size;
    if (start + size + kSize > tail) munmap(tail, static_cast<std::size_t>(start + size + kSize - tail));
    madvise(aligned, size, MADV_HUGEPAGE); // a hint: without huge pages the memory works the same
    return aligned;
}

void Unmap(void* block, std::size_t bytes) noexcept {
    if (block) munmap(block, Rounded(bytes));
}

} // namespace Engine::HugePages
