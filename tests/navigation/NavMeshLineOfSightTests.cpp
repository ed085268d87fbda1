// Line of sight on the grid against its plain meaning: a segment that runs well inside a blocked cell is
// blocked, and one that keeps clear of every blocked cell by more than a hair is clear (whatever shortcut
// the grid takes to answer). Also the paths' legs, which string pulling takes from the same casts.
#include "navigation/NavigationFixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Engine;
using NavigationTesting::NavigationFixture;

namespace {

// The floor of these tests: 20 x 20 m from (-10, -10), cells of 0.25 m.
constexpr float kOrigin = -10.0f;
constexpr float kCell = 0.25f;
constexpr int kCells = 80;

class NavMeshLineOfSightTest : public NavigationFixture {
protected:
    // A layout of boxes, turned or not, some touching the floor's edge, then the mesh built.
    void Layout(std::mt19937& random, int boxes, bool turned) {
        FreshEngine();
        Floor({0, 0, 0}, {20, 20});
        std::uniform_real_distribution<float> place(-10.5f, 10.5f), size(0.1f, 3.0f), yaw(0.0f, 90.0f);
        for (int i = 0; i < boxes; ++i) {
            auto* box = Box({place(random), 0.5f, place(random)}, {size(random), 1, size(random)});
            if (turned) box->transform()->SetEulerAngles({0, yaw(random), 0});
        }
        NavMesh::Rebuild();
        const NavMeshGrid& grid = NavMesh::Grid();
        ASSERT_EQ(grid.Width(), kCells);
        ASSERT_EQ(grid.Depth(), kCells);
        ASSERT_FLOAT_EQ(grid.CellSize(), kCell);
    }

    // Depth, in cells, to which the segment runs inside the square [x, x + 1] x [z, z + 1]; negative when it
    // stays outside. The depth at a point is concave along the segment, so a ternary search finds its top.
    static double DepthInCell(double ax, double az, double bx, double bz, int x, int z) {
        auto depth = [&](double t) {
            const double px = ax + (bx - ax) * t, pz = az + (bz - az) * t;
            return std::min({px - x, x + 1 - px, pz - z, z + 1 - pz});
        };
        double lo = 0, hi = 1;
        for (int k = 0; k < 200; ++k) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            (depth(m1) < depth(m2) ? lo : hi) = depth(m1) < depth(m2) ? m1 : m2;
        }
        return std::max({depth(lo), depth(0), depth(1)});
    }
    // Distance, in cells, between the segment and that square (0 when they meet): for a segment outside a
    // square, the nearest pair has an end of the segment or a corner of the square.
    static double DistanceToCell(double ax, double az, double bx, double bz, int x, int z) {
        if (DepthInCell(ax, az, bx, bz, x, z) >= 0) return 0;
        auto pointToSquare = [&](double px, double pz) {
            const double dx = std::max({x - px, 0.0, px - (x + 1)}),
                         dz = std::max({z - pz, 0.0, pz - (z + 1)});
            return std::sqrt(dx * dx + dz * dz);
        };
        auto pointToSegment = [&](double px, double pz) {
            const double ux = bx - ax, uz = bz - az, uu = ux * ux + uz * uz;
            const double t = uu > 0 ? std::clamp(((px - ax) * ux + (pz - az) * uz) / uu, 0.0, 1.0) : 0.0;
            return std::hypot(ax + ux * t - px, az + uz * t - pz);
        };
        return std::min({pointToSquare(ax, az), pointToSquare(bx, bz), pointToSegment(x, z),
                         pointToSegment(x + 1, z), pointToSegment(x, z + 1), pointToSegment(x + 1, z + 1)});
    }

    // What the cells say of the segment a to b: 1 clear, 0 blocked, -1 too near a blocked cell to tell.
    static int Reference(Vector3 a, Vector3 b) {
        const NavMeshGrid& grid = NavMesh::Grid();
        const double ax = (a.x - kOrigin) / kCell, az = (a.z - kOrigin) / kCell;
        const double bx = (b.x - kOrigin) / kCell, bz = (b.z - kOrigin) / kCell;
        const int x0 = static_cast<int>(std::floor(std::min(ax, bx))) - 1;
        const int x1 = static_cast<int>(std::floor(std::max(ax, bx))) + 1;
        const int z0 = static_cast<int>(std::floor(std::min(az, bz))) - 1;
        const int z1 = static_cast<int>(std::floor(std::max(az, bz))) + 1;
        bool near = false;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                if (grid.IsWalkableCell(x, z)) continue;
                if (DepthInCell(ax, az, bx, bz, x, z) > 0.01) return 0;
                if (DistanceToCell(ax, az, bx, bz, x, z) < 0.01) near = true;
            }
        return near ? -1 : 1;
    }
};

TEST_F(NavMeshLineOfSightTest, SegmentsAreClearExactlyWhenTheyKeepOffEveryBlockedCell) {
    std::mt19937 random(20261228);
    int told = 0, clear = 0, blocked = 0;
    for (int layout = 0; layout < 12; ++layout) {
        Layout(random, 6 + layout * 2, layout % 2 == 1);
        const NavMeshGrid& grid = NavMesh::Grid();
        // Ends anywhere, on cell centres and on cell corners (the walk's corner rule), near and far apart,
        // and along the floor's edge.
        std::uniform_real_distribution<float> anywhere(-9.99f, 9.99f);
        std::uniform_int_distribution<int> cell(0, kCells - 1), offset(-12, 12), kind(0, 3);
        for (int i = 0; i < 400; ++i) {
            Vector3 a, b;
            switch (kind(random)) {
            case 0:
                a = {anywhere(random), 0, anywhere(random)};
                b = {anywhere(random), 0, anywhere(random)};
                break;
            case 1: { // cell centres
                const int x = cell(random), z = cell(random);
                a = {kOrigin + (x + 0.5f) * kCell, 0, kOrigin + (z + 0.5f) * kCell};
                b = {kOrigin + (std::clamp(x + offset(random), 0, kCells - 1) + 0.5f) * kCell, 0,
                     kOrigin + (std::clamp(z + offset(random), 0, kCells - 1) + 0.5f) * kCell};
                break;
            }
            case 2: { // cell corners, inside the floor
                const int x = std::clamp(cell(random), 1, kCells - 1),
                          z = std::clamp(cell(random), 1, kCells - 1);
                a = {kOrigin + x * kCell, 0, kOrigin + z * kCell};
                b = {kOrigin + std::clamp(x + offset(random), 1, kCells - 1) * kCell, 0,
                     kOrigin + std::clamp(z + offset(random), 1, kCells - 1) * kCell};
                break;
            }
            default: { // along the first or last row of cells
                const float edge = random() % 2 ? kOrigin + 0.5f * kCell : -kOrigin - 0.5f * kCell;
                a = {anywhere(random), 0, edge};
                b = {anywhere(random), 0, edge};
                if (random() % 2) std::swap(a.x, a.z), std::swap(b.x, b.z);
                break;
            }
            }
            if (!grid.IsWalkable(a)) continue;
            const int expected = Reference(a, b);
            if (expected < 0) continue;
            ++told;
            (expected ? clear : blocked)++;
            NavMeshHit hit;
            const bool rayHit = grid.Raycast(a, b, hit);
            ASSERT_EQ(grid.SegmentClear(a, b), expected == 1)
                << "layout " << layout << " from (" << a.x << ", " << a.z << ") to (" << b.x << ", " << b.z
                << ")";
            ASSERT_EQ(rayHit, expected == 0) << "layout " << layout << " from (" << a.x << ", " << a.z
                                             << ") to (" << b.x << ", " << b.z << ")";
        }
    }
    // Both answers were asked for many times.
    EXPECT_GT(clear, 200);
    EXPECT_GT(blocked, 200);
    EXPECT_GT(told, 1000);
}

TEST_F(NavMeshLineOfSightTest, NoLegOfAPathRunsThroughABlockedCell) {
    std::mt19937 random(7);
    int legs = 0;
    for (int layout = 0; layout < 10; ++layout) {
        Layout(random, 14, layout % 2 == 0);
        std::uniform_real_distribution<float> anywhere(-9.8f, 9.8f);
        for (int i = 0; i < 30; ++i) {
            NavMeshPath path;
            if (NavMesh::CalculatePath({anywhere(random), 0, anywhere(random)},
                                       {anywhere(random), 0, anywhere(random)},
                                       path) == NavMeshPathStatus::PathInvalid)
                continue;
            for (size_t k = 1; k < path.corners.size(); ++k, ++legs)
                ASSERT_NE(Reference(path.corners[k - 1], path.corners[k]), 0)
                    << "layout " << layout << " path " << i << " leg " << k;
        }
    }
    EXPECT_GT(legs, 300);
}

} // namespace
