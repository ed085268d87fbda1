// The mesh is rebuilt when an obstacle changes what agents can walk on, and only then: a wall that rises
// in place (its walls popping in with a tween) keeps the mesh as it is.
#include "NavigationFixture.h"

#include "engine/navigation/NavMesh.h"

#include <cmath>
#include <functional>

namespace NavigationTesting {
namespace {

class NavMeshRebuildTest : public NavigationFixture {
protected:
    // The mesh after a frame that builds what was laid out and a frame without a change, which keeps it.
    unsigned SettledVersion(const char* what) {
        Frame();
        Engine::NavMesh::Grid();
        const unsigned version = Engine::NavMesh::Version();
        Frame();
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version(), version) << what;
        return version;
    }
};

TEST_F(NavMeshRebuildTest, OnlyChangesOfFootprintOrOfCrossingTheWalkingBandRebuild) {
    struct Case {
        const char* what;
        std::function<void(Engine::NavMeshObstacle*)> change;
        bool rebuilds;
    };
    const Case cases[] = {
        {"grows taller in place",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->localScale = {1, 3, 1}, o->transform()->MarkChanged();
         },
         false},
        {"moves along the floor",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetPosition({2, 1, 0});
         },
         true},
        {"turns",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetEulerAngles({0, 45, 0});
         },
         true},
        {"is lifted above the agents' heads",
         [](Engine::NavMeshObstacle* o) {
             o->transform()->SetPosition({0, 10, 0});
         },
         true},
        {"stops carving", [](Engine::NavMeshObstacle* o) { o->carve = false; }, true},
    };
    for (const Case& c : cases) {
        FreshEngine();
        Floor({0, 0, 0}, {10, 10});
        Engine::NavMeshObstacle* wall = Box({0, 1, 0}, {4, 0.5f, 0.4f});
        Frame();
        Engine::NavMesh::Grid();
        const unsigned before = Engine::NavMesh::Version();
        c.change(wall);
        Frame();
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version() != before, c.rebuilds) << c.what;
    }
}

// The mesh notices a footprint that changes with no change to the obstacle's own transform: carried by a
// parent (or by the parent's parent), or its box fields edited in place. A parent that moves without
// carrying the footprint anywhere new (the obstacle under it moved back) rebuilds nothing.
TEST_F(NavMeshRebuildTest, AFootprintCarriedByAParentOrEditedInPlaceRebuilds) {
    struct Case {
        const char* what;
        std::function<void(Engine::NavMeshObstacle*, Engine::Transform* parent, Engine::Transform* top)>
            change;
        bool rebuilds;
    };
    const Case cases[] = {
        {"its parent moves",
         [](Engine::NavMeshObstacle*, Engine::Transform* parent, Engine::Transform*) {
             parent->SetPosition({2, 0, 0});
         },
         true},
        {"its parent's parent turns",
         [](Engine::NavMeshObstacle*, Engine::Transform*, Engine::Transform* top) {
             top->SetEulerAngles({0, 45, 0});
         },
         true},
        {"its size is edited",
         [](Engine::NavMeshObstacle* o, Engine::Transform*, Engine::Transform*) { o->size.x = 6; }, true},
        {"its centre is edited",
         [](Engine::NavMeshObstacle* o, Engine::Transform*, Engine::Transform*) {
             o->center = {0, 0, 2};
         },
         true},
        {"its parent moves and it moves back",
         [](Engine::NavMeshObstacle* o, Engine::Transform* parent, Engine::Transform*) {
             const Vector3 at = o->transform()->position();
             parent->SetPosition({2, 0, 0});
             o->transform()->SetPosition(at);
         },
         false},
    };
    for (const Case& c : cases) {
        FreshEngine();
        Floor({0, 0, 0}, {10, 10});
        Engine::NavMeshObstacle* wall = Box({0, 1, 0}, {4, 0.5f, 0.4f});
        Engine::GameObject* top = Engine::GameObject::Create("Room");
        Engine::GameObject* parent = Engine::GameObject::Create("Furniture");
        parent->transform()->SetParent(top->transform(), true);
        wall->transform()->SetParent(parent->transform(), true);
        const unsigned before = SettledVersion(c.what);
        c.change(wall, parent->transform(), top->transform());
        Frame();
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version() != before, c.rebuilds) << c.what;
    }
}

TEST_F(NavMeshRebuildTest, ASurfaceCarriedByAParentOrEditedInPlaceRebuildsOnce) {
    // A surface's shape is kept from frame to frame while nothing about it changes; each of these changes
    // must still be seen, once.
    struct Case {
        const char* what;
        std::function<void(Engine::NavMeshSurface*, Engine::Transform* parent)> change;
        bool rebuilds;
    };
    const Case cases[] = {
        {"its parent moves",
         [](Engine::NavMeshSurface*, Engine::Transform* p) {
             p->SetPosition({1, 0, 0});
         },
         true},
        {"its parent turns",
         [](Engine::NavMeshSurface*, Engine::Transform* p) {
             p->SetEulerAngles({0, 30, 0});
         },
         true},
        {"its size is edited", [](Engine::NavMeshSurface* s, Engine::Transform*) { s->size.y = 6; }, true},
        {"its centre is edited",
         [](Engine::NavMeshSurface* s, Engine::Transform*) {
             s->center = {1, 0, 0};
         },
         true},
        {"its cell size is edited", [](Engine::NavMeshSurface* s, Engine::Transform*) { s->cellSize = 0.5f; },
         true},
        {"its agent radius is edited",
         [](Engine::NavMeshSurface* s, Engine::Transform*) { s->agentRadius = 0.5f; }, true},
        {"its agent height is edited",
         [](Engine::NavMeshSurface* s, Engine::Transform*) { s->agentHeight = 1.0f; }, true},
        {"its cell size becomes unusable, and the default it stood for is kept",
         [](Engine::NavMeshSurface* s, Engine::Transform*) { s->cellSize = std::nanf(""); }, false},
        {"its parent moves and it moves back",
         [](Engine::NavMeshSurface* s, Engine::Transform* p) {
             const Vector3 at = s->transform()->position();
             p->SetPosition({2, 0, 0});
             s->transform()->SetPosition(at);
         },
         false},
    };
    for (const Case& c : cases) {
        FreshEngine();
        Engine::NavMeshSurface* floor = Floor({0, 0, 0}, {10, 10});
        Engine::GameObject* parent = Engine::GameObject::Create("Room");
        floor->transform()->SetParent(parent->transform(), true);
        const unsigned before = SettledVersion(c.what);
        c.change(floor, parent->transform());
        Frame();
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version(), before + (c.rebuilds ? 1u : 0u)) << c.what;
        Frame(); // and once only
        Engine::NavMesh::Grid();
        EXPECT_EQ(Engine::NavMesh::Version(), before + (c.rebuilds ? 1u : 0u)) << c.what;
    }
}

TEST_F(NavMeshRebuildTest, AWallRisingFrameByFrameStillBlocksWithoutARebuild) {
    Floor({0, 0, 0}, {10, 10});
    Engine::NavMeshObstacle* wall = Box({0, 1, 0}, {0.4f, 2, 10}); // splits the floor in two
    wall->transform()->localScale = {1, 0, 1};
    wall->transform()->MarkChanged();
    Frame();
    Engine::NavMesh::Grid();
    const unsigned before = Engine::NavMesh::Version();
    for (int frame = 1; frame <= 20; ++frame) {
        wall->transform()->localScale = {1, static_cast<float>(frame) / 20.0f, 1};
        wall->transform()->MarkChanged();
        Frame();
    }
    EXPECT_EQ(Engine::NavMesh::Version(), before);
    Engine::NavMeshPath path;
    Engine::NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, path);
    EXPECT_NE(path.status, Engine::NavMeshPathStatus::PathComplete); // the wall still parts the floor
}

} // namespace
} // namespace NavigationTesting
