#include "engine/core/ObjectArena.h"

#include "engine/core/HugePages.h"

#include <atomic>

namespace Engine {

namespace {

// Under the address sanitizer every block comes from the general heap, where the sanitizer sees a use after
// free; the arena's own reuse would hide it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAMECAFE_ARENA_SANITIZED 1
#endif
#endif
#if defined(GAMECAFE_ARENA_SANITIZED) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kChunk = 2 * HugePages::kSize;
// Each size has runs of its own, taken from the chunks in turn, so that objects of one class made one after
// another lie side by side (a walk over the transforms of many objects reads one stream of memory).
constexpr std::size_t kRun = std::size_t{64} << 10;
constexpr std::size_t kMostChunks = 4096; // 16 GB of objects
constexpr std::size_t kClasses = ObjectArena::kLargest / ObjectArena::kAlignment;

struct FreeBlock {
    FreeBlock* next;
};
struct Run {
    char* top = nullptr; // the next free byte
    char* end = nullptr;
};

// Plain data with constant initialisation: objects destroyed during the program's exit still find it.
struct State {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    char* chunks[kMostChunks] = {};
    std::size_t chunkCount = 0;
    std::size_t current = 0;   // the chunk runs are taken from, while current < chunkCount
    std::size_t runsTaken = 0; // from the current chunk
    Run runs[kClasses] = {};
    FreeBlock* freed[kClasses] = {}; // by size class, the last freed first
    std::size_t inUse = 0;
};
constinit State g_state;

class Lock {
public:
    Lock() {
        while (g_state.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { g_state.busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + ObjectArena::kAlignment - 1) / ObjectArena::kAlignment - 1;
}

// A new run for `run`, from the current chunk or the next one (mapped when every chunk is in use).
bool NextRun(Run& run) {
    if (g_state.current < g_state.chunkCount && g_state.runsTaken == kChunk / kRun) {
        ++g_state.current;
        g_state.runsTaken = 0;
    }
    if (g_state.current == g_state.chunkCount) {
        if (g_state.chunkCount == kMostChunks) return false;
        char* chunk = static_cast<char*>(HugePages::Map(kChunk));
        if (!chunk) return false;
        g_state.chunks[g_state.chunkCount++] = chunk;
        g_state.runsTaken = 0;
    }
    run.top = g_state.chunks[g_state.current] + g_state.runsTaken++ * kRun;
    run.end = run.top + kRun;
    return true;
}

// Nothing is alive: the next blocks are placed from the start again, in the order they are asked for.
void Rewind() {
    for (std::size_t k = 0; k < kClasses; ++k) {
        g_state.freed[k] = nullptr;
        g_state.runs[k] = {};
    }
    g_state.current = 0;
    g_state.runsTaken = 0;
}

} // namespace

void* ObjectArena::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest || kSanitized) {
        void* block = ::operator new(bytes);
        Lock lock;
        ++g_state.inUse;
        return block;
    }
    const std::size_t sizeClass = ClassOf(bytes);
    Lock lock;
    if (FreeBlock* block = g_state.freed[sizeClass]) {
        g_state.freed[sizeClass] = block->next;
        ++g_state.inUse;
        return block;
    }
    const std::size_t rounded = (sizeClass + 1) * kAlignment;
    Run& run = g_state.runs[sizeClass];
    if (static_cast<std::size_t>(run.end - run.top) < rounded && !NextRun(run)) throw std::bad_alloc();
    void* block = run.top;
    run.top += rounded;
    ++g_state.inUse;
    return block;
}

void ObjectArena::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest || kSanitized) {
        ::operator delete(block);
        Lock lock;
        if (--g_state.inUse == 0) Rewind();
        return;
    }
    Lock lock;
    if (--g_state.inUse == 0) {
        Rewind();
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    const std::size_t sizeClass = ClassOf(bytes);
    freed->next = g_state.freed[sizeClass];
    g_state.freed[sizeClass] = freed;
}

bool ObjectArena::PlacesBlocks() {
    return !kSanitized;
}

std::size_t ObjectArena::BlocksInUse() {
    Lock lock;
    return g_state.inUse;
}

} // namespace Engine
