// The object arena hands out blocks that never overlap, aligned for any object, reuses what was freed, and
// keeps an object's life token for as long as a handle holds it. Large arrays on huge pages keep their
// elements as they grow past the size at which they move there.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/HugePages.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Engine;

namespace {

class Plain : public Component {};
class alignas(64) Wide : public Component {
public:
    char payload[64] = {};
};

bool Aligned(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

using ObjectArenaTest = TestSupport::EngineFixture;

TEST_F(ObjectArenaTest, BlocksOfEverySizeAreAlignedApartAndCounted) {
    const std::size_t before = ObjectArena::BlocksInUse();
    struct Block {
        unsigned char* p;
        std::size_t bytes;
    };
    std::vector<Block> blocks;
    // Both sides of each size-class edge and of the largest arena block; two of each, made in turns.
    for (int round = 0; round < 2; ++round)
        for (const std::size_t bytes :
             {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{200},
              ObjectArena::kLargest, ObjectArena::kLargest + 1, std::size_t{10000}}) {
            auto* p = static_cast<unsigned char*>(ObjectArena::Allocate(bytes));
            ASSERT_TRUE(Aligned(p, ObjectArena::kAlignment)) << bytes;
            std::memset(p, static_cast<int>(blocks.size() + 1), bytes);
            blocks.push_back({p, bytes});
        }
    EXPECT_EQ(ObjectArena::BlocksInUse(), before + blocks.size());
    for (std::size_t k = 0; k < blocks.size(); ++k) // a block that overlapped a later one lost its bytes
        for (std::size_t b = 0; b < blocks[k].bytes; ++b)
            ASSERT_EQ(blocks[k].p[b], static_cast<unsigned char>(k + 1)) << "block " << k << " byte " << b;
    for (const Block& block : blocks)
        ObjectArena::Free(block.p, block.bytes);
    EXPECT_EQ(ObjectArena::BlocksInUse(), before);
}

TEST_F(ObjectArenaTest, AFreedBlockServesTheNextOfItsSize) {
    void* keep = ObjectArena::Allocate(48); // something stays alive, so the arena does not start over
    void* first = ObjectArena::Allocate(40);
    ObjectArena::Free(first, 40);
    void* second = ObjectArena::Allocate(33); // rounded to the same size
    EXPECT_EQ(second, first);
    ObjectArena::Free(second, 33);
    ObjectArena::Free(keep, 48);
}

TEST_F(ObjectArenaTest, ObjectsMadeInTurnSitTogetherAndAnAlignedComponentKeepsItsAlignment) {
    GameObject* go = GameObject::Create("Packed");
    auto* plain = go->AddComponent<Plain>();
    auto* wide = go->AddComponent<Wide>();
    EXPECT_TRUE(Aligned(wide, alignof(Wide)));
    // The object, its transform and the first component lie within a few kilobytes of each other.
    const auto at = [](const void* p) { return static_cast<long long>(reinterpret_cast<std::uintptr_t>(p)); };
    EXPECT_LT(std::llabs(at(go->transform()) - at(go)), 4096);
    EXPECT_LT(std::llabs(at(plain) - at(go->transform())), 4096);
    Object::Destroy(go);
    Frame();
    EXPECT_EQ(Runtime::Get().ObjectCount(), 0u);
}

TEST_F(ObjectArenaTest, AHandleOutlivesItsObjectAndTheMemoryThatIsReused) {
    const std::size_t before = ObjectArena::BlocksInUse();
    Ref<Plain> handle;
    {
        GameObject* go = GameObject::Create("Gone");
        handle = go->AddComponent<Plain>();
        Runtime::Get().DestroyImmediate(go);
        Frame(); // the destroy pass lets go of the object
    }
    EXPECT_TRUE(handle.IsNull());
    // New objects take the freed blocks; the token the handle holds is not among them.
    std::vector<GameObject*> made;
    for (int k = 0; k < 8; ++k) {
        made.push_back(GameObject::Create("New"));
        made.back()->AddComponent<Plain>();
    }
    EXPECT_TRUE(handle.IsNull());
    for (GameObject* go : made)
        Runtime::Get().DestroyImmediate(go);
    Frame();
    EXPECT_EQ(ObjectArena::BlocksInUse(), before + 1); // the handle's token
    handle.Reset();
    EXPECT_EQ(ObjectArena::BlocksInUse(), before);
}

TEST(HugePageAllocatorTest, AnArrayKeepsItsElementsAsItMovesOntoHugePages) {
    std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> values;
    const std::size_t count = 3 * HugePages::kSize / sizeof(std::uint32_t); // past small, one and two pages
    for (std::size_t k = 0; k < count; ++k)
        values.push_back(static_cast<std::uint32_t>(k * 2654435761u));
    EXPECT_TRUE(Aligned(values.data(), HugePages::kSize));
    for (std::size_t k = 0; k < count; ++k)
        ASSERT_EQ(values[k], static_cast<std::uint32_t>(k * 2654435761u)) << k;
    values.resize(10);
    values.shrink_to_fit(); // back to the general heap
    EXPECT_EQ(values[9], static_cast<std::uint32_t>(9 * 2654435761u));
}

} // namespace
