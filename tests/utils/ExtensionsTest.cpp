/*
 * Pins down the list and position helpers, several of which draw from the engine's shared random
 * generator. Tests that depend on the draws seed it with InitState first so that a run repeats.
 * They loop over many seeds or draws where a rule must hold whatever is drawn, or where every
 * outcome has to turn up. The other cases fix the edges: empty lists, amounts of zero or less,
 * nulls, destroyed references and repeated elements.
 */
#include "Utils/Extensions.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

TEST(Extensions, GetRandomAndGetLastRefuseAnEmptyList) {
    const std::vector<int> empty;
    EXPECT_THROW(Extensions::GetRandom(empty), std::out_of_range);
    EXPECT_THROW(Extensions::GetLast(empty), std::out_of_range);
    EXPECT_EQ(Extensions::GetLast(std::vector<int>{4, 5, 6}), 6);
}

TEST(Extensions, GetRandomReachesEveryIndexAndNoOther) {
    Engine::Random::InitState(11);
    // Each element equals its index, so the set of values seen is also the set of indices reached.
    const std::vector<int> list{0, 1, 2, 3};
    std::set<int> seen;
    // If the four indices are equally likely, 400 draws miss a given one with a chance of
    // 0.75^400, about 10^-50.
    for (int i = 0; i < 400; ++i)
        seen.insert(Extensions::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(Extensions, GetRandomElementsOfAllDistinctElementsReturnsEachOnce) {
    const std::vector<std::string> list{"a", "b", "c", "d", "e"};
    std::set<std::vector<std::string>> orders;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        auto result = Extensions::GetRandomElements(list, 5);
        // std::is_permutation reads as many elements from list as result holds, so the size has to
        // be settled first.
        ASSERT_EQ(result.size(), 5u);
        EXPECT_TRUE(std::is_permutation(result.begin(), result.end(), list.begin()));
        orders.insert(result);
    }
    EXPECT_GT(orders.size(), 1u) << "the order should depend on the draws";
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(Extensions, GetRandomElementsReturnsNothingForNoAmount) {
    const std::vector<int> list{1, 2, 3};
    EXPECT_TRUE(Extensions::GetRandomElements(list, 0).empty());
    EXPECT_TRUE(Extensions::GetRandomElements(list, -3).empty());
}

TEST(Extensions, GetRandomElementsStopsAtTheFirstNullDrawn) {
    int a = 1, b = 2;
    const std::vector<int*> list{&a, nullptr, &b};
    bool stoppedEarly = false;
    // Two of three elements are drawn, so with even draws the null comes up for about two seeds in
    // three, and 50 seeds are ample to show an early stop.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        Engine::Random::InitState(seed);
        auto result = Extensions::GetRandomElements(list, 2);
        EXPECT_LE(result.size(), 2u);
        EXPECT_EQ(std::count(result.begin(), result.end(), nullptr), 0);
        if (result.size() == 2) {
            EXPECT_NE(result[0], result[1]);
        }
        stoppedEarly = stoppedEarly || result.size() < 2;
    }
    EXPECT_TRUE(stoppedEarly) << "a drawn null must end the draw with what was gathered";
}

TEST(Extensions, GetRandomElementsTreatsADestroyedReferenceAsNull) {
    Engine::Object kept("kept");
    auto destroyed = std::make_unique<Engine::Object>("destroyed");
    const std::vector<Engine::Ref<Engine::Object>> list{&kept, destroyed.get()};
    // The reference in the list outlives its object and now counts as null. At most kept can come
    // back: one element if it is drawn first, none if the destroyed one is.
    destroyed.reset();
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        auto result = Extensions::GetRandomElements(list, 2);
        ASSERT_LE(result.size(), 1u);
        if (!result.empty()) {
            EXPECT_EQ(result[0].Get(), &kept);
        }
    }
}

TEST(Extensions, GetRandomElementsCutsAnOversizedRequestToTheDistinctNonNullElements) {
    int a = 1, b = 2;
    Engine::Random::InitState(3);
    // Three 7s and one 8 make two distinct values, so the request for 5 is cut to 2. Both come
    // back in an order that depends on the draws, hence the sort.
    auto values = Extensions::GetRandomElements(std::vector<int>{7, 7, 8, 7}, 5);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{7, 8}));

    EXPECT_TRUE(Extensions::GetRandomElements(std::vector<int>{}, 2).empty());
    EXPECT_TRUE(Extensions::GetRandomElements(std::vector<int*>{nullptr, nullptr}, 1).empty());
    // Only &a and &b are distinct and not null, so 2 is the ceiling. The check is an upper limit
    // because a drawn null may end the draw sooner.
    EXPECT_LE(Extensions::GetRandomElements(std::vector<int*>{&a, nullptr, &b, &a}, 10).size(), 2u);
}

TEST(Extensions, ShuffleKeepsShortListsAndReachesEveryOrder) {
    std::vector<int> empty;
    Extensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{42};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});

    // Every one of the six orders of three elements comes up, as a full Fisher-Yates gives.
    std::set<std::vector<int>> orders;
    // A given order is missing from 300 fair shuffles with a chance of (5/6)^300, about 10^-24, so
    // all six should appear.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<int> list{1, 2, 3};
        Extensions::Shuffle(list);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), std::vector<int>{1, 2, 3}.begin()));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(Extensions, RandomPositionInBoundsDrawsXThenZOnTheGround) {
    // The second vector holds half sizes: x runs from 10 - 2 = 8 to 12, and z from -4 - 0.5 = -4.5
    // to -3.5. The y values play no part, since the result lies at y = 0.
    const Engine::Bounds bounds{{10.0f, 5.0f, -4.0f}, {2.0f, 3.0f, 0.5f}};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        const float x = Engine::Random::Range(8.0f, 12.0f);
        const float z = Engine::Random::Range(-4.5f, -3.5f);
        // Seeding again rewinds the generator, so the helper matches exactly only if it makes the
        // same two draws with x first.
        Engine::Random::InitState(seed);
        const Engine::Vector3 p = Extensions::GetRandomPositionInBounds(bounds);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, z);
    }
}
