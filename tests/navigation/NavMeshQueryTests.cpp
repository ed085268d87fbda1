#include "navigation/NavigationFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>

using namespace Engine;
using NavigationTesting::NavigationFixture;

namespace {

using NavMeshQueryTest = NavigationFixture;

// Every leg of a path stays on the mesh.
void ExpectLegsClear(const NavMeshPath& path) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::Raycast(path.corners[i - 1], path.corners[i], hit))
            << "leg " << i << " leaves the mesh";
    }
}

TEST_F(NavMeshQueryTest, PathInTheOpenIsItsTwoEnds) {
    Floor({0, 0, 0}, {20, 20});
    NavMeshPath path;
    const Vector3 from{-5, 0, -5}, to{5, 0, 4};
    EXPECT_EQ(NavMesh::CalculatePath(from, to, path), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners, (std::vector<Vector3>{from, to}));
}

TEST_F(NavMeshQueryTest, PathTurnsAroundTheEndOfAWall) {
    Floor({0, 0, 0}, {20, 20});
    Box({-1, 0.5f, 0}, {12, 1, 0.5f}); // from x = -7 to x = 5
    NavMeshPath path;
    const Vector3 from{0, 0, -4}, to{0, 0, 4};
    ASSERT_EQ(NavMesh::CalculatePath(from, to, path), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_EQ(path.corners.front(), from);
    EXPECT_EQ(path.corners.back(), to);
    ExpectLegsClear(path);
    // Around the nearer (right) end, keeping the agent radius from the wall; the shortest way round is
    // about 2 * |(5.3, -0.25) - (0, -4)| plus the wall's thickness.
    const NavFootprint wall{{-1, 0}, {6, 0.25f}};
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_GT(path.corners[i].x, 5.0f);
        EXPECT_GE(wall.DistanceTo({path.corners[i].x, path.corners[i].z}), 0.3f);
    }
    EXPECT_GT(path.Length(), 13.0f);
    EXPECT_LT(path.Length(), 14.5f);
}

TEST_F(NavMeshQueryTest, PathNeverSqueezesBetweenObstaclesThatTouchAtACorner) {
    Floor({0, 0, 0}, {20, 20}, /*agentRadius*/ 0);
    for (int i = -4; i <= 4; ++i) // a diagonal chain of boxes, each touching the next at one corner
        Box({static_cast<float>(i) + 0.5f, 0.5f, static_cast<float>(i) + 0.5f}, {1, 1, 1});
    NavMeshPath path;
    ASSERT_EQ(NavMesh::CalculatePath({1, 0, -1}, {-1, 0, 1}, path), NavMeshPathStatus::PathComplete);
    ExpectLegsClear(path);
    EXPECT_GT(path.Length(), 8.0f) << "around an end of the chain, not through a corner";
}

// Shortest walk in cells between two cells of the grid (straight steps 1, diagonal steps sqrt 2, never past
// a blocked corner), by plain Dijkstra; infinite when there is none.
float GridDistance(const NavMeshGrid& grid, int sx, int sz, int tx, int tz) {
    const int w = grid.Width(), d = grid.Depth();
    std::vector<float> best(static_cast<size_t>(w * d), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[static_cast<size_t>(sz * w + sx)] = 0;
    open.push({0.0f, sz * w + sx});
    while (!open.empty()) {
        auto [cost, i] = open.top();
        open.pop();
        if (cost > best[static_cast<size_t>(i)]) continue;
        const int x = i % w, z = i / w;
        if (x == tx && z == tz) return cost;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || !grid.IsWalkableCell(x + dx, z + dz)) continue;
                if (dx != 0 && dz != 0 &&
                    (!grid.IsWalkableCell(x + dx, z) || !grid.IsWalkableCell(x, z + dz)))
                    continue;
                const float c = cost + (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f);
                const int j = (z + dz) * w + x + dx;
                if (c < best[static_cast<size_t>(j)]) {
                    best[static_cast<size_t>(j)] = c;
                    open.push({c, j});
                }
            }
    }
    return std::numeric_limits<float>::infinity();
}

TEST_F(NavMeshQueryTest, PathsOverRandomFurnitureExistExactlyWhenAWayDoesAndStayOnTheMesh) {
    std::uint32_t seed = 7;
    auto next = [&seed] { // [0, 1)
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int complete = 0, partial = 0;
    for (int layout = 0; layout < 60; ++layout) {
        FreshEngine();
        Floor({0, 0, 0}, {20, 20}); // cells of 0.25 from -10
        for (int i = 0; i < 35; ++i) {
            auto* box =
                Box({next() * 20 - 10, 0.5f, next() * 20 - 10}, {0.3f + next() * 5, 1, 0.3f + next() * 2});
            box->transform()->SetEulerAngles({0, next() * 180, 0});
        }
        NavMeshGrid& grid = NavMesh::Grid();
        for (int pair = 0; pair < 6; ++pair) {
            const Vector3 from{next() * 19 - 9.5f, 0, next() * 19 - 9.5f},
                to{next() * 19 - 9.5f, 0, next() * 19 - 9.5f};
            if (!grid.IsWalkable(from) || !grid.IsWalkable(to)) continue;
            SCOPED_TRACE("layout " + std::to_string(layout) + " pair " + std::to_string(pair));
            auto cell = [](float v) { return static_cast<int>(std::floor((v + 10) / 0.25f)); };
            const float cells = GridDistance(grid, cell(from.x), cell(from.z), cell(to.x), cell(to.z));
            NavMeshPath path;
            const NavMeshPathStatus status = NavMesh::CalculatePath(from, to, path);
            ExpectLegsClear(path);
            if (std::isinf(cells)) {
                EXPECT_EQ(status, NavMeshPathStatus::PathPartial);
                ++partial;
                continue;
            }
            ++complete;
            ASSERT_EQ(status, NavMeshPathStatus::PathComplete);
            EXPECT_EQ(path.corners.front(), from);
            EXPECT_EQ(path.corners.back(), to);
            // No longer than the best walk from cell centre to cell centre, give or take the two ends.
            EXPECT_LE(path.Length(), cells * 0.25f + 0.25f * std::sqrt(2.0f) + 1e-3f);
            EXPECT_GE(path.Length(), Vector3::Distance(from, to) - 1e-3f);
        }
    }
    EXPECT_GT(complete, 80);
    EXPECT_GT(partial, 5) << "some layouts cut the floor apart";
}

TEST_F(NavMeshQueryTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    Floor({0, 0, 0}, {20, 20});
    // A closed room around (5, 0, 0): walls 0.2 thick, inner half-width 1.
    Box({3.9f, 0.5f, 0}, {0.2f, 1, 2.4f});
    Box({6.1f, 0.5f, 0}, {0.2f, 1, 2.4f});
    Box({5, 0.5f, 1.1f}, {2.4f, 1, 0.2f});
    Box({5, 0.5f, -1.1f}, {2.4f, 1, 0.2f});
    NavMeshPath path;
    const Vector3 inside{4.6f, 0, 0}; // nearest to the left wall
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(inside, hit, 1e-3f)) << "the room's floor is mesh, cut off";
    EXPECT_EQ(NavMesh::CalculatePath({-5, 0, 0}, inside, path), NavMeshPathStatus::PathPartial);
    ASSERT_GE(path.corners.size(), 2u);
    ExpectLegsClear(path);
    // Outside the left wall (x = 3.8), less the agent radius: the last cell edge at 3.5.
    EXPECT_LT(NavigationFixture::Flat(path.corners.back(), {3.5f, 0, 0}), 0.01f);
}

TEST_F(NavMeshQueryTest, EndsFarFromTheMeshGiveAnInvalidPath) {
    Floor({0, 0, 0}, {10, 10});
    NavMeshPath path;
    EXPECT_EQ(NavMesh::CalculatePath({30, 0, 0}, {0, 0, 0}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {0, 0, 30}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    // Within the snap distance the ends are moved onto the mesh: the edge of the last cell whose centre
    // keeps the agent radius (0.3) from the floor's edge at 5.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {6, 0, 0}, path), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners.back().x, 4.75f, 1e-3f);
}

TEST_F(NavMeshQueryTest, NoSurfaceMeansNoMesh) {
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100));
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinTheDistanceOnly) {
    Floor({0, 0, 0}, {10, 10}, /*agentRadius*/ 0); // edges exactly at +-5
    Box({0, 0.5f, 0}, {2, 1, 2});                  // a hole from -1 to 1
    struct Case {
        const char* name;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
        float distance;
    };
    const Case cases[] = {
        {"on the floor", {3, 0, 2}, 0.1f, true, {3, 0, 2}, 0},
        {"above the floor", {3, 0.5f, 2}, 1, true, {3, 0, 2}, 0.5f},
        {"beyond the edge, in reach", {6, 0, 2}, 1.01f, true, {5, 0, 2}, 1},
        {"beyond the edge, out of reach", {6, 0, 2}, 0.99f, false, {6, 0, 2}, 0},
        {"inside the obstacle", {0.2f, 0, 0}, 1, true, {1, 0, 0}, 0.8f},
        {"above and beyond, 3D distance", {6, 1, 2}, 1.3f, false, {6, 1, 2}, 0},
        {"far away", {500, 0, 500}, 50, false, {500, 0, 500}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expected.x, 1e-3f);
            EXPECT_NEAR(hit.position.y, c.expected.y, 1e-6f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 1e-3f);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        } else {
            EXPECT_EQ(hit.position, c.point) << "a miss reports the query point";
            EXPECT_EQ(hit.distance, std::numeric_limits<float>::infinity());
        }
    }
}

TEST_F(NavMeshQueryTest, RaycastStopsWhereTheLineLeavesTheMesh) {
    Floor({0, 0, 0}, {10, 10}, 0);
    Box({0, 0.5f, 0}, {2, 1, 2});
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-3, 0, 0}, {3, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_FALSE(NavMesh::Raycast({-3, 0, 2}, {3, 0, 2}, hit));
    EXPECT_FALSE(hit.hit);
    // Diagonally through the corner point of two blocked cells is not a way through.
    Box({2.5f, 0.5f, 3.5f}, {1, 1, 1});
    Box({3.5f, 0.5f, 2.5f}, {1, 1, 1});
    EXPECT_TRUE(NavMesh::Raycast({2, 0, 2}, {4, 0, 4}, hit));
}

TEST_F(NavMeshQueryTest, MeshFollowsObstaclesThatMoveJoinOrLeave) {
    Floor({0, 0, 0}, {20, 20});
    auto* wall = Box({8, 0.5f, 0}, {6, 1, 0.5f});
    NavMeshPath path;
    const Vector3 from{0, 0, -4}, to{0, 0, 4};
    NavMesh::CalculatePath(from, to, path);
    EXPECT_EQ(path.corners.size(), 2u);

    wall->transform()->SetPosition({0, 0.5f, 0});
    Frame(); // moves are noticed once a frame
    NavMesh::CalculatePath(from, to, path);
    EXPECT_GT(path.corners.size(), 2u) << "the moved wall is in the way";

    wall->transform()->SetEulerAngles({0, 90, 0}); // now along z, from z = -3 to 3
    Frame();
    NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, path);
    EXPECT_GT(path.corners.size(), 2u) << "the turned wall is in the way";

    wall->SetEnabled(false); // leaving is seen by the next query
    NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, path);
    EXPECT_EQ(path.corners.size(), 2u);

    wall->SetEnabled(true);
    wall->carve = false; // a non-carving obstacle leaves the mesh whole
    Frame();
    NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, path);
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshQueryTest, SurfacesJoinIntoOneFloorAndTheirOuterEdgesAreEroded) {
    // Two floors side by side: the seam between them is walkable, the outer edges keep the agent radius.
    Floor({-5, 0, 0}, {10, 4});
    Floor({5, 0, 0}, {10, 4});
    NavMeshPath path;
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), 2u);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1e-3f)) << "the seam";
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 2}, hit, 1));
    EXPECT_NEAR(hit.position.z, 1.75f, 1e-3f) << "the outer edge, less the radius, to the cell";
}

TEST_F(NavMeshQueryTest, MalformedSurfaceValuesFallBackAndAreReported) {
    auto* floor = Floor({0, 0, 0}, {10, 10});
    floor->cellSize = -1;
    floor->agentRadius = std::numeric_limits<float>::quiet_NaN();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({4.9f, 0, 0}, hit, 1e-3f)) << "a NaN radius erodes nothing";
    EXPECT_FLOAT_EQ(NavMesh::Grid().CellSize(), 0.25f);
    EXPECT_TRUE(LogContains("NavMeshSurface cell size"));

    // A surface far too large for the cell size is built coarser rather than exhausting memory.
    floor->cellSize = 0.05f;
    floor->size = {100000, 100000};
    NavMesh::Rebuild();
    EXPECT_LE(static_cast<long long>(NavMesh::Grid().Width()) * NavMesh::Grid().Depth(),
              NavMeshGrid::kMaxCells);
    EXPECT_TRUE(LogContains("too large"));
}

} // namespace
