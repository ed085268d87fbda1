// WorldPositionCache reads a transform's world position again after any change in its chain: its own move,
// a parent's move or turn, a new parent, or a read of another transform. A write of the values a transform
// already has is no change: its version, which the cache and the physics watch, stays.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/WorldPositionCache.h"

#include <functional>

using namespace Engine;

namespace {

using WorldPositionCacheTest = TestSupport::EngineFixture;

TEST_F(WorldPositionCacheTest, FollowsEveryChangeInTheChain) {
    struct Case {
        const char* what;
        std::function<void(Transform& self, Transform& parent, Transform& other)> change;
    };
    const Case cases[] = {
        {"moves itself",
         [](Transform& self, Transform&, Transform&) {
             self.SetPosition({5, 0, 0});
         }},
        {"its parent moves",
         [](Transform&, Transform& parent, Transform&) {
             parent.SetPosition({0, 3, 0});
         }},
        {"its parent turns",
         [](Transform&, Transform& parent, Transform&) {
             parent.SetEulerAngles({0, 90, 0});
         }},
        {"its local value is written and marked",
         [](Transform& self, Transform&, Transform&) {
             self.localPosition = {0, 0, 7};
             self.MarkChanged();
         }},
        {"it moves under another parent",
         [](Transform& self, Transform&, Transform& other) { self.SetParent(&other, false); }},
    };
    for (const Case& c : cases) {
        Transform& parent = *GameObject::Create("Parent")->transform();
        Transform& self = *GameObject::Create("Self")->transform();
        Transform& other = *GameObject::Create("Other")->transform();
        parent.SetPosition({1, 0, 0});
        other.SetPosition({0, 0, -4});
        self.SetParent(&parent, false);
        self.localPosition = {2, 0, 0};
        self.MarkChanged();
        WorldPositionCache cache;
        EXPECT_EQ(cache.Read(self), self.position()) << c.what;
        c.change(self, parent, other);
        EXPECT_EQ(cache.Read(self), self.position()) << c.what;
        EXPECT_EQ(cache.Read(other), other.position()) << c.what << ", then another transform";
    }
}

// (A root's values are stored as written; under a parent the round trip through its pose may differ in the
// last bit, and that is a change.)
TEST_F(WorldPositionCacheTest, AWriteOfTheSameValuesIsNoChange) {
    Transform& t = *GameObject::Create("Root")->transform();
    t.SetPosition({4, 0, 1});
    t.SetRotation(Quaternion::Euler({0, 45, 0}));
    const std::uint64_t version = t.version();
    t.SetPosition(t.position());
    t.SetRotation(t.rotation());
    EXPECT_EQ(t.version(), version);
    t.SetPosition(t.position() + Vector3{0, 1, 0});
    EXPECT_GT(t.version(), version) << "moved";
    const std::uint64_t moved = t.version();
    t.SetRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_GT(t.version(), moved) << "turned";
}

} // namespace
