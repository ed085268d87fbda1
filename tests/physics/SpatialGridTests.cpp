// The still colliders' grid is extended rather than built again when a few join it: the lookups must find the
// same colliders in the same order as in a grid built anew at the same point (the order of pushes depends on
// it).
#include "engine/physics/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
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

// A filtered lookup skips buckets that share a rejected key and asks the filter only when the key changes:
// it must still report each overlapping collider whose key passes exactly once, and no other, in piles of
// one key, in mixed cells and among the colliders kept aside.
TEST(SpatialGridTest, AFilteredLookupFindsExactlyTheOverlappingCollidersThatPass) {
    Lcg random;
    const size_t count = 400;
    std::vector<Bounds> bounds(count);
    std::vector<std::uint32_t> keys(count);
    for (size_t i = 0; i < count; ++i) {
        const bool pile = i < 150; // a pile of one key in a corner, the rest mixed over the floor
        const float side = pile ? 4.0f : 30.0f;
        const float size = 0.1f + random.Next() * 0.6f;
        bounds[i] = Box({random.Next() * side, 0.5f, random.Next() * side}, {size, 0.5f, size});
        keys[i] = pile ? 5u : static_cast<std::uint32_t>(random.Next() * 4.0f);
    }
    bounds[9] = Box({15, 0, 15}, {20, 0.5f, 20}); // kept aside, with its key
    bounds[11] = Box({2, 0, 2}, {9, 0.5f, 9});
    const std::vector<std::uint8_t> active(count, 0);
    std::vector<int> members;
    for (size_t i = 0; i < count; ++i)
        if (i % 7 != 3) members.push_back(static_cast<int>(i));
    SpatialGrid grid;
    grid.Build(bounds, active, members, &keys);

    const std::uint32_t rejected[][2] = {{1, 1}, {5, 5}, {0, 2}, {3, 5}};
    size_t found = 0;
    for (const auto& reject : rejected) {
        auto keep = [&](std::uint32_t key) { return key != reject[0] && key != reject[1]; };
        for (int q = 0; q < 60; ++q) {
            const Bounds query = Box({random.Next() * 30, 0.5f, random.Next() * 30},
                                     {0.2f + random.Next() * 1.2f, 1, 0.2f + random.Next() * 1.2f});
            std::vector<int> got, expected;
            grid.ForEachNear(query, keep, [&](int j) { got.push_back(j); });
            for (const int j : members)
                if (keep(keys[static_cast<size_t>(j)]) &&
                    ShapeMath::BoundsOverlap(query, bounds[static_cast<size_t>(j)]))
                    expected.push_back(j);
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "rejecting " << reject[0] << " and " << reject[1] << ", query " << q;
            found += expected.size();
        }
    }
    EXPECT_GT(found, 200u); // the queries meet colliders
}

// Extending merges only the buckets that lose or gain entries and moves the others whole: over many rounds
// of colliders leaving and joining (some covering several cells, some rounds with only leavers or only
// joiners), the grid must keep matching one built anew, keys of its buckets included.
TEST(SpatialGridTest, ExtendingRoundAfterRoundMatchesAFreshBuild) {
    struct Case {
        const char* name;
        float area;   // colliders spread over a square of this side
        float size;   // largest half extent (several cells when above the median)
        float leave;  // chance that a member leaves in a round
        float join;   // chance that a collider outside joins in a round
        int keyKinds; // keys drawn from 0..keyKinds-1
    };
    const Case cases[] = {
        {"sparse floor, few changes", 40, 0.8f, 0.02f, 0.03f, 3},
        {"crowded pile, many changes", 10, 0.6f, 0.2f, 0.3f, 2},
        {"wide colliders over several cells", 30, 2.5f, 0.1f, 0.1f, 3},
        {"only leavers", 40, 0.8f, 0.1f, 0, 3},
        {"only joiners", 40, 0.8f, 0, 0.1f, 3},
        {"one key everywhere", 20, 0.8f, 0.1f, 0.1f, 1},
    };
    for (const Case& c : cases) {
        Lcg random;
        const size_t count = 500;
        std::vector<Bounds> bounds(count);
        std::vector<std::uint32_t> keys(count);
        auto place = [&](size_t i) {
            const float size = 0.1f + random.Next() * c.size;
            bounds[i] = Box({random.Next() * c.area, 0.5f, random.Next() * c.area},
                            {size, 0.5f, 0.1f + random.Next() * c.size});
            keys[i] = static_cast<std::uint32_t>(random.Next() * static_cast<float>(c.keyKinds));
        };
        for (size_t i = 0; i < count; ++i)
            place(i);
        const std::vector<std::uint8_t> active(count, 0);
        std::vector<std::uint8_t> in(count, 0);
        std::vector<int> members;
        for (size_t i = 0; i < count; i += 2) {
            members.push_back(static_cast<int>(i));
            in[i] = 1;
        }
        // Built side by side, so that both measure their cell size at the same builds.
        SpatialGrid extended, built;
        extended.Build(bounds, active, members, &keys);
        built.Build(bounds, active, members, &keys);
        int extensions = 0;
        for (int round = 0; round < 40; ++round) {
            const std::vector<std::uint8_t> before = in;
            std::vector<int> joining;
            std::vector<std::uint8_t> stays = in;
            for (size_t i = 0; i < count; ++i) {
                if (before[i] && random.Next() < c.leave) {
                    stays[i] = 0;
                    in[i] = 0;
                } else if (!before[i] && random.Next() < c.join) {
                    // A collider that left may come back elsewhere, in the same round.
                    const Bounds old = bounds[i];
                    place(i);
                    if (bounds[i].center.x < 1 || bounds[i].center.z < 1) bounds[i] = old; // keep to the rows
                    joining.push_back(static_cast<int>(i));
                    in[i] = 1;
                }
            }
            members.clear();
            for (size_t i = 0; i < count; ++i)
                if (in[i]) members.push_back(static_cast<int>(i));
            const bool done = extended.Extend(bounds, active, stays, joining, &keys);
            if (done)
                ++extensions;
            else
                extended.Build(bounds, active, members, &keys);
            built.Build(bounds, active, members, &keys);
            ASSERT_EQ(extended.MemberCount(), members.size()) << c.name << ", round " << round;
            ASSERT_EQ(Lookups(extended), Lookups(built)) << c.name << ", round " << round;
        }
        EXPECT_GE(extensions, 20) << c.name; // the incremental path is the one tested
    }
}

// Every call the pair walks make, in their order.
std::vector<float> Walks(const SpatialGrid& grid) {
    std::vector<float> calls;
    grid.ForEachPair([&](int i, int j, const SpatialGrid::PairOrder& order) {
        calls.insert(calls.end(), {static_cast<float>(i), static_cast<float>(j),
                                   static_cast<float>(order.first), static_cast<float>(order.x),
                                   static_cast<float>(order.z), static_cast<float>(order.second)});
    });
    calls.push_back(-1);
    grid.ForEachLargePair([&](int i, int j) {
        calls.insert(calls.end(), {static_cast<float>(i), static_cast<float>(j)});
    });
    calls.push_back(-2);
    grid.ForEachActiveByCell([&](int i, const Bounds& b) {
        calls.insert(calls.end(), {static_cast<float>(i), b.center.x, b.center.z});
    });
    return calls;
}

std::vector<int> SortedNear(const SpatialGrid& grid, const Bounds& query) {
    std::vector<int> found;
    grid.ForEachNear(query, [&](int j) { found.push_back(j); });
    std::sort(found.begin(), found.end());
    return found;
}

// The pushes follow the order of the pair walk, so a grid that pairs a few colliders directly must call back
// exactly as one that fills its buckets, also when the next build is large enough to place its entries in
// the order of the last one's cells.
TEST(SpatialGridTest, PairingFewCollidersDirectlyWalksThePairsAsTheBucketsDo) {
    struct Case {
        const char* name;
        float area;  // colliders spread over a square of this side
        float large; // side of a floor kept aside (0: none)
        float far;   // share of the colliders moved far along x (a crowd and a few far off)
    };
    const Case cases[] = {
        {"crowded rows", 12, 0, 0},
        {"crowded rows with a floor", 12, 30, 0},
        {"scattered (hashed cells)", 2000, 0, 0},
        {"a crowd and a few far off (many columns)", 12, 0, 0.1f},
    };
    for (const Case& c : cases) {
        Lcg random;
        const size_t count = 600;
        std::vector<Bounds> bounds(count);
        std::vector<std::uint8_t> active(count, 0);
        for (size_t i = 0; i < count; ++i) {
            const float size = 0.2f + random.Next() * 0.8f;
            bounds[i] = Box({random.Next() * c.area, 0.5f, random.Next() * c.area},
                            {size, 0.5f, size * (0.5f + random.Next())});
            if (random.Next() < c.far) bounds[i].center.x += 1000;
        }
        if (c.large > 0) bounds[3] = Box({c.area / 2, 0, c.area / 2}, {c.large, 0.5f, c.large});
        SpatialGrid direct, buckets;
        direct.PlaceInCellOrder(true);
        buckets.PlaceInCellOrder(true);
        direct.PairDirectlyWhenFew(true);
        size_t pairs = 0;
        // Few, many in cell order, few again, at the limit and just past it.
        const size_t sizes[] = {30, 40, 300, 20, 400, SpatialGrid::kDirectUpTo, SpatialGrid::kDirectUpTo + 1,
                                12};
        for (const size_t size : sizes) {
            std::vector<int> members;
            for (size_t i = 0; i < count && members.size() < size; ++i)
                if (random.Next() < 0.7f || i == 3) members.push_back(static_cast<int>(i));
            for (const int i : members) {
                const size_t k = static_cast<size_t>(i);
                active[k] = random.Next() < 0.6f ? 1 : 0;
                bounds[k].center.x += (random.Next() - 0.5f) * 0.3f; // the movers shift a little
            }
            direct.Build(bounds, active, members);
            buckets.Build(bounds, active, members);
            const std::vector<float> walked = Walks(buckets);
            EXPECT_EQ(Walks(direct), walked) << c.name << ", " << size << " colliders";
            pairs += walked.size();
            for (float q = 0; q < c.area; q += c.area / 7) {
                const Bounds query = Box({q, 0.5f, c.area - q}, {1.5f, 1, 1.5f});
                EXPECT_EQ(SortedNear(direct, query), SortedNear(buckets, query)) << c.name << ", " << size;
            }
        }
        EXPECT_GT(pairs, 3 * std::size(sizes)) << c.name; // the walks are not all empty
    }
}

} // namespace
} // namespace PhysicsTests
