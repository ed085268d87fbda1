// PoseWriteCache writes a world position or rotation again after any change in the transform's chain or of
// the value, and then lands where a plain write lands; a repeat with nothing changed writes nothing.
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/PoseWriteCache.h"

#include <functional>

using namespace Engine;

namespace {

using PoseWriteCacheTest = TestSupport::EngineFixture;

// Each case primes the cache with `seat` and `facing`, makes one change, then writes through the
// cache again. A twin under the same parent gets the same values by plain writes, and the two
// local poses must agree. The local pose is compared because that is what a world write has to
// work out from the parent's pose.
TEST_F(PoseWriteCacheTest, WritesAgainAfterEveryChangeAndLandsWhereAPlainWriteLands) {
    struct Case {
        const char* what;
        std::function<void(Transform& self, Transform& parent, Transform& other)> change;
        Vector3 position;
        Quaternion rotation;
    };
    const Vector3 seat{2, 0, 1};
    const Quaternion facing = Quaternion::Euler(0, 180, 0);
    // The first five cases keep the value and change the chain, so a cache that compared only
    // values would skip a write that is needed. The last two leave the chain alone and change only
    // the value.
    const Case cases[] = {
        {"it is moved and turned by someone else",
         [](Transform& self, Transform&, Transform&) {
             self.SetPosition({5, 0, 0});
             self.SetRotation(Quaternion::Euler(0, 30, 0));
         },
         seat, facing},
        {"its parent moves",
         [](Transform&, Transform& parent, Transform&) {
             parent.SetPosition({0, 3, 0});
         },
         seat, facing},
        {"its parent turns",
         [](Transform&, Transform& parent, Transform&) {
             parent.SetEulerAngles({0, 90, 0});
         },
         seat, facing},
        {"its local values are written and marked",
         [](Transform& self, Transform&, Transform&) {
             self.localPosition = {0, 0, 7};
             self.localRotation = Quaternion::Euler(10, 0, 0);
             // Assigning the fields does not move the version by itself; marking is what makes the
             // change visible to the cache.
             self.MarkChanged();
         },
         seat, facing},
        {"it moves under another parent",
         [](Transform& self, Transform&, Transform& other) { self.SetParent(&other, true); }, seat, facing},
        {"another value",
         [](Transform&, Transform&, Transform&) {},
         {2, 0, 1.5f},
         Quaternion::Euler(0, 90, 0)},
        {"a zero of the other sign",
         [](Transform&, Transform&, Transform&) {},
         {2, -0.0f, 1},
         Quaternion::Euler(0, -0.0f, 180)},
    };
    for (const Case& c : cases) {
        Transform& parent = *GameObject::Create("Parent")->transform();
        Transform& self = *GameObject::Create("Self")->transform();
        Transform& other = *GameObject::Create("Other")->transform();
        Transform& twin = *GameObject::Create("Twin")->transform(); // written plainly, for comparison
        // The parent is off the origin and turned by 20 degrees, so local and world values differ
        // and a write that skipped the conversion would show.
        parent.SetPosition({1, 0, 0});
        parent.SetEulerAngles({0, 20, 0});
        other.SetPosition({0, 0, -4});
        self.SetParent(&parent, false);
        PoseWriteCache writes;
        writes.SetPosition(self, seat);
        writes.SetRotation(self, facing);
        c.change(self, parent, other);
        writes.SetPosition(self, c.position);
        writes.SetRotation(self, c.rotation);
        // The parent is read after the change, since one case moves `self` under `other`; a twin
        // left under the first parent would hold local values of another space.
        twin.SetParent(self.parent(), false);
        twin.SetPosition(c.position);
        twin.SetRotation(c.rotation);
        EXPECT_EQ(self.localPosition, twin.localPosition) << c.what;
        EXPECT_EQ(self.localRotation, twin.localRotation) << c.what;

        // Nothing changed since: the repeat writes nothing.
        const std::uint64_t version = self.version();
        self.localPosition = {9, 9, 9}; // unmarked on purpose: a write that went through would replace it
        // Value and chain are now both the same as at the last cached write, the one situation in
        // which a write may be skipped.
        writes.SetPosition(self, c.position);
        writes.SetRotation(self, c.rotation);
        EXPECT_EQ(self.localPosition, (Vector3{9, 9, 9})) << c.what;
        EXPECT_EQ(self.version(), version) << c.what;
    }
}

// Both transforms get the same value from one cache. A cache that remembered the value but not
// whose it was would skip the second write and leave `b` where it was created.
TEST_F(PoseWriteCacheTest, AnotherTransformIsWritten) {
    Transform& a = *GameObject::Create("A")->transform();
    Transform& b = *GameObject::Create("B")->transform();
    PoseWriteCache writes;
    writes.SetPosition(a, {1, 2, 3});
    writes.SetPosition(b, {1, 2, 3});
    EXPECT_EQ(b.position(), (Vector3{1, 2, 3}));
}

} // namespace
