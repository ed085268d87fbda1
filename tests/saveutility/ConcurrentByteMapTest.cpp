#include "SaveUtility/ConcurrentByteMap.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using Ostrel::SaveUtility::ConcurrentByteMap;

namespace {

TEST(ConcurrentByteMap, SetReplacesTryAddKeepsTheFirstRemoveReports) {
    ConcurrentByteMap map;
    map.Set("a", {1});
    map.Set("a", {2});
    EXPECT_EQ(map.Get("a"), std::vector<uint8_t>{2});
    EXPECT_FALSE(map.TryAdd("a", {3}));
    EXPECT_TRUE(map.TryAdd("b", {4}));
    EXPECT_EQ(map.Get("a"), std::vector<uint8_t>{2});
    EXPECT_EQ(map.Get("missing"), std::nullopt);
    EXPECT_TRUE(map.Contains("b"));
    EXPECT_TRUE(map.Remove("b"));
    EXPECT_FALSE(map.Remove("b"));
    EXPECT_FALSE(map.Contains("b"));
    EXPECT_EQ(map.Size(), 1u);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
}

TEST(ConcurrentByteMap, CopiesAreIndependent) {
    ConcurrentByteMap map;
    map.Set("k", {1});
    ConcurrentByteMap copy = map;
    copy.Set("k", {9});
    EXPECT_EQ(map.Get("k"), std::vector<uint8_t>{1});
    EXPECT_NE(map, copy);
}

TEST(ConcurrentByteMap, TakesWritersFromSeveralThreadsAndSnapshotsConsistently) {
    ConcurrentByteMap map;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&map, t] {
            for (int i = 0; i < 500; ++i) {
                map.Set(std::to_string(t) + ":" + std::to_string(i), {static_cast<uint8_t>(i)});
                if (i % 50 == 0) {
                    const auto snapshot = map.Snapshot();
                    for (const auto& [key, bytes] : snapshot)
                        ASSERT_EQ(bytes.size(), 1u) << key;
                }
            }
        });
    }
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(map.Size(), 2000u);
    EXPECT_EQ(map.Snapshot().size(), 2000u);
}

} // namespace
