// The still colliders' grid is extended rather than built again when a few join it: the lookups must find the
// same colliders in the same order as in a grid built anew at the same point (the order of pushes depends on
// it).
#include "engine/physics/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Engine;

namespace PhysicsTests {
namespace {

struct Lcg {
    std::uint32_t seed = 777;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};

Bounds Box(Vector3 center, Vector3 extents) {
    Bounds b;
    b.center = center;
    b.extents = extents;
    return b;
}

// What the lookups report over a spread of query boxes: the colliders found, query after query, with and
// without a filter on the keys.
std::vector<int> Lookups(const SpatialGrid& grid) {
    std::vector<int> found;
    for (int qx = -2; qx < 42; qx += 3)
        for (int qz = -2; qz < 42; qz += 3) {
            const Bounds query = Box({static_cast<float>(qx), 0, static_cast<float>(qz)}, {1.3f, 1, 0.8f});
            grid.ForEachNear(query, [&](int j) { found.push_back(j); });
            found.push_back(-1);
            grid.ForEachNear(
                query, [](std::uint32_t key) { return key != 1; }, [&](int j) { found.push_back(j); });
            found.push_back(-2);
        }
    grid.ForEachNear(Box({20, 0, 20}, {30, 1, 30}), [&](int j) { found.push_back(j); }); // wide
    return found;
}

TEST(SpatialGridTest, AnExtendedGridFindsWhatAGridBuiltAnewFindsInTheSameOrder) {
    Lcg random;
    std::vector<Bounds> bounds;
    std::vector<std::uint32_t> keys;
    auto place = [&](size_t i) {
        const Vector3 center{random.Next() * 40, 0.5f, random.Next() * 40};
        const float size = 0.2f + random.Next() * 1.2f;
        bounds[i] = Box(center, {size, 0.5f, size * (0.5f + random.Next())});
        keys[i] = static_cast<std::uint32_t>(random.Next() * 3.0f); // piles share a key, mixed cells do not
    };
    const size_t count = 400;
    bounds.resize(count);
    keys.resize(count);
    for (size_t i = 0; i < count; ++i)
        place(i);
    bounds[7] = Box({20, -0.5f, 20}, {25, 0.5f, 25}); // a floor, kept aside as large
    const std::vector<std::uint8_t> active(count, 0);

    std::vector<std::uint8_t> in(count, 0); // in the grid, unchanged since it joined
    std::vector<int> members;
    for (int i = 0; i < 300; ++i) {
        members.push_back(i);
        in[static_cast<size_t>(i)] = 1;
    }
    SpatialGrid extended, built;
    extended.Build(bounds, active, members, &keys);
    built.Build(bounds, active, members, &keys);
    ASSERT_EQ(Lookups(extended), Lookups(built));

    int extensions = 0;
    for (int round = 0; round < 12; ++round) {
        // Some leave; a few of those move and join again in this round, with new colliders.
        std::vector<int> joining;
        for (size_t i = 0; i < count; ++i) {
            if (in[i] && i != 7 && random.Next() < 0.08f) {
                in[i] = 0;
                if (random.Next() < 0.5f) {
                    place(i);
                    joining.push_back(static_cast<int>(i));
                }
            } else if (!in[i] && random.Next() < 0.1f) {
                joining.push_back(static_cast<int>(i));
            }
        }
        if (round == 5) { // one outside the rows of the grid: it cannot be extended
            bounds[350] = Box({300, 0.5f, 300}, {0.5f, 0.5f, 0.5f});
            if (!in[350] && std::find(joining.begin(), joining.end(), 350) == joining.end())
                joining.insert(std::lower_bound(joining.begin(), joining.end(), 350), 350);
        }
        if (round == 6) { // it leaves: the grid is in rows again at the next build
            in[350] = 0;
            joining.erase(std::remove(joining.begin(), joining.end(), 350), joining.end());
        }
        const std::vector<std::uint8_t> stays = in;
        for (int i : joining)
            in[static_cast<size_t>(i)] = 1;
        members.clear();
        for (size_t i = 0; i < count; ++i)
            if (in[i]) members.push_back(static_cast<int>(i));

        const bool done = extended.Extend(bounds, active, stays, joining, &keys);
        if (round == 5) EXPECT_FALSE(done);
        if (done)
            ++extensions;
        else
            extended.Build(bounds, active, members, &keys);
        built.Build(bounds, active, members, &keys);
        EXPECT_EQ(extended.MemberCount(), members.size()) << "round " << round;
        EXPECT_EQ(Lookups(extended), Lookups(built)) << "round " << round;
    }
    EXPECT_GE(extensions, 8);

    // Colliders removed from the end of the arrays are skipped by both.
    bounds.resize(count - 30);
    keys.resize(count - 30);
    EXPECT_EQ(Lookups(extended), Lookups(built));
}

} // namespace
} // namespace PhysicsTests
