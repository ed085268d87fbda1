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
    if (!ObjectArena::PlacesBlocks()) GTEST_SKIP() << "the sanitizer's heap places the blocks";
    void* keep = ObjectArena::Allocate(48); // something stays alive, so the arena does not start over
    void* first = ObjectArena::Allocate(40);
    ObjectArena::Free(first, 40);
    void* second = ObjectArena::Allocate(33); // rounded to the same size
    EXPECT_EQ(second, first);
    ObjectArena::Free(second, 33);
    ObjectArena::Free(keep, 48);
}

TEST_F(ObjectArenaTest, OnceAllIsFreedObjectsOfAClassLieSideBySideInTheOrderTheyAreMade) {
    if (!ObjectArena::PlacesBlocks()) GTEST_SKIP() << "the sanitizer's heap places the blocks";
    ASSERT_EQ(ObjectArena::BlocksInUse(), 0u); // the runtime's reset let go of everything
    std::vector<GameObject*> made;
    std::vector<Plain*> plains;
    for (int k = 0; k < 20; ++k) {
        made.push_back(GameObject::Create("Made"));
        plains.push_back(made.back()->AddComponent<Plain>());
    }
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uintptr_t transformStep = (sizeof(Transform) + 15) / 16 * 16;
    const std::uintptr_t plainStep = (sizeof(Plain) + 15) / 16 * 16;
    for (size_t k = 1; k < made.size(); ++k) {
        EXPECT_EQ(at(made[k]->transform()), at(made[k - 1]->transform()) + transformStep) << k;
        EXPECT_EQ(at(plains[k]), at(plains[k - 1]) + plainStep) << k;
    }
    auto* wide = made[0]->AddComponent<Wide>(); // a class aligned beyond the arena's blocks
    EXPECT_TRUE(Aligned(wide, alignof(Wide)));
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
