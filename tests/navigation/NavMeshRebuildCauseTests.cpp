// Each rebuild of the mesh has one cause, changes noticed in one frame are rebuilt once, and obstacles that
// carve nothing out of the mesh (wholly above the agents or buried under the floor) join, move and leave
// without a rebuild.
#include "NavigationFixture.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"

namespace NavigationTesting {
namespace {

using Kind = Engine::NavRebuildCause::Kind;

class NavMeshRebuildCauseTest : public NavigationFixture {
protected:
    // A floor and a wall across it, built, with no rebuild pending.
    void SetUp() override {
        NavigationFixture::SetUp();
        Floor({0, 0, 0}, {10, 10});
        wall = Box({0, 1, 0}, {0.4f, 2, 10});
        wall->gameObject()->name = "Wall";
        Frame();
        ASSERT_EQ(Engine::NavMesh::Version(), 1u);
        ASSERT_EQ(Engine::NavMesh::RebuildLog().back().kind, Kind::SurfaceJoined);
    }
    static const Engine::NavRebuildCause& Last() { return Engine::NavMesh::RebuildLog().back(); }
    Engine::NavMeshObstacle* wall = nullptr;
};

TEST_F(NavMeshRebuildCauseTest, AnEmptyEngineBuildsNothing) {
    FreshEngine();
    Frame();
    Engine::NavMesh::Grid();
    EXPECT_EQ(Engine::NavMesh::Version(), 0u);
    EXPECT_TRUE(Engine::NavMesh::RebuildLog().empty());
}

TEST_F(NavMeshRebuildCauseTest, EachChangeOfBlockingRebuildsOnceAndNamesItsCause) {
    struct Case {
        const char* what;
        void (*change)(Engine::NavMeshObstacle*);
        Kind kind;
    };
    const Case cases[] = {
        {"moves",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetPosition({1, 1, 0});
         },
         Kind::ObstacleFootprint},
        {"is lifted over the agents",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetPosition({1, 9, 0});
         },
         Kind::ObstacleBand},
        {"comes down again",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetPosition({1, 1, 0});
         },
         Kind::ObstacleBand},
        {"stops carving", [](Engine::NavMeshObstacle* o) { o->carve = false; }, Kind::ObstacleCarve},
        {"carves again", [](Engine::NavMeshObstacle* o) { o->carve = true; }, Kind::ObstacleCarve},
        {"is disabled", [](Engine::NavMeshObstacle* o) { o->gameObject()->SetActive(false); },
         Kind::ObstacleLeft},
        {"is enabled", [](Engine::NavMeshObstacle* o) { o->gameObject()->SetActive(true); },
         Kind::ObstacleJoined},
    };
    for (const Case& c : cases) {
        const unsigned before = Engine::NavMesh::Version();
        c.change(wall);
        Frames(3);
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version(), before + 1) << c.what;
        EXPECT_EQ(Last().kind, c.kind) << c.what << ": " << Engine::NavMesh::KindName(Last().kind);
        EXPECT_EQ(Last().object, "Wall") << c.what;
    }
}

TEST_F(NavMeshRebuildCauseTest, ChangesWithinOneFrameAreRebuiltOnce) {
    Engine::NavMeshObstacle* other = Box({3, 1, 0}, {1, 2, 1});
    Frame();
    const unsigned before = Engine::NavMesh::Version();
    wall->transform()->SetPosition({-1, 1, 0});
    other->transform()->SetPosition({3, 1, 2});
    Box({-3, 1, 3}, {1, 2, 1});
    Frame();
    Engine::NavMesh::Grid();
    EXPECT_EQ(Engine::NavMesh::Version(), before + 1);
    EXPECT_EQ(Last().alsoChanged, 2);
}

TEST_F(NavMeshRebuildCauseTest, ObstaclesOutsideTheWalkingBandJoinMoveAndLeaveWithoutARebuild) {
    Engine::NavMeshObstacle* crate = Box({2, 1, -2}, {1, 1, 1}, false); // steered around, never carved
    Frame(); // (it joined carving: the fixture clears `carve` after adding it)
    const unsigned before = Engine::NavMesh::Version();
    Engine::NavMeshObstacle* lamp = Box({2, 4, 2}, {1, 0.5f, 1});   // over the agents' heads
    Engine::NavMeshObstacle* pipe = Box({-2, -3, 2}, {1, 0.5f, 1}); // deep under the floor
    Frame();
    lamp->transform()->SetPosition({-2, 4, -2});
    pipe->transform()->SetEulerAngles({0, 30, 0});
    crate->transform()->SetPosition({3, 1, -3});
    Frame();
    lamp->gameObject()->SetActive(false);
    Engine::Object::Destroy(pipe->gameObject());
    Frame();
    Engine::NavMesh::Grid();
    EXPECT_EQ(Engine::NavMesh::Version(), before)
        << Engine::NavMesh::KindName(Last().kind) << " " << Last().object;

    lamp->gameObject()->SetActive(true);
    lamp->transform()->SetPosition({-2, 1, -2}); // brought down into the band: it blocks now
    Frame();
    EXPECT_EQ(Engine::NavMesh::Version(), before + 1);
    EXPECT_FALSE(OnMesh({-2, 0, -2}));
}

} // namespace
} // namespace NavigationTesting
