#include "engine/core/ObjectArena.h"

#include "engine/core/HugePages.h"

#include <atomic>

namespace Engine {

namespace {

constexpr std::size_t kChunk = 2 * HugePages::kSize;
constexpr std::size_t kMostChunks = 4096; // 16 GB of objects
constexpr std::size_t kClasses = ObjectArena::kLargest / ObjectArena::kAlignment;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data with constant initialisation: objects destroyed during the program's exit still find it.
struct State {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    char* chunks[kMostChunks] = {};
    std::size_t chunkCount = 0;
    std::size_t current = 0; // the chunk being filled, while current < chunkCount
    char* top = nullptr;     // the next free byte of the current chunk
    char* end = nullptr;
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

// Moves the top to the next chunk, mapping one when every chunk is in use.
bool NextChunk() {
    if (g_state.top) ++g_state.current; // the first call starts at chunk 0
    if (g_state.current == g_state.chunkCount) {
        if (g_state.chunkCount == kMostChunks) return false;
        char* chunk = static_cast<char*>(HugePages::Map(kChunk));
        if (!chunk) return false;
        g_state.chunks[g_state.chunkCount++] = chunk;
    }
    g_state.top = g_state.chunks[g_state.current];
    g_state.end = g_state.top + kChunk;
    return true;
}

// Nothing is alive: the next blocks are placed from the start again, in the order they are asked for.
void Rewind() {
    for (FreeBlock*& list : g_state.freed)
        list = nullptr;
    if (g_state.chunkCount == 0) return;
    g_state.current = 0;
    g_state.top = g_state.chunks[0];
    g_state.end = g_state.top + kChunk;
}

} // namespace

void* ObjectArena::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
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
    if (static_cast<std::size_t>(g_state.end - g_state.top) < rounded && !NextChunk()) throw std::bad_alloc();
    void* block = g_state.top;
    g_state.top += rounded;
    ++g_state.inUse;
    return block;
}

void ObjectArena::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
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

std::size_t ObjectArena::BlocksInUse() {
    Lock lock;
    return g_state.inUse;
}

} // namespace Engine
