/*
 * Exercises a string-to-bytes map that several threads may use at once. Bytes go in either
 * ready-made or as an encoder function that runs when they are first asked for. Storing an encoder
 * returns a handle that tells whether the bytes were made and hands out the encoder's error
 * message. The tests cover plain operations, copying, parallel writers, and the success and
 * failure of delayed encoding.
 */
#include "SaveUtility/ConcurrentByteMap.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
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
    // Keys join the thread number and the counter, such as "2:499", so no two writers share one
    // and the final size must be 4 * 500 = 2000.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&map, t] {
            for (int i = 0; i < 500; ++i) {
                map.Set(std::to_string(t) + ":" + std::to_string(i), {static_cast<uint8_t>(i)});
                // Ten times per writer a snapshot is taken while the others still write. An entry
                // seen without its single byte would mean a half-finished write was visible.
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

// Bytes left to encode are made once, by the first reader on whichever thread, and copies of the map share
// them.
TEST(ConcurrentByteMap, EncodedBytesAreMadeOnceByTheirFirstReaderOnAnyThread) {
    ConcurrentByteMap map;
    map.Set("k", {1});
    // The count is atomic because the encoder runs on whichever reader thread comes first.
    std::atomic<int> runs{0};
    const auto stored = map.SetEncoded("k", [&runs] {
        ++runs;
        return std::vector<uint8_t>{2, 3};
    });
    // The copy is made while the encoder is still waiting. Neither storing nor copying may run it,
    // so the count stays 0.
    const ConcurrentByteMap copy = map;
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(stored->Made());

    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&copy] { EXPECT_EQ(copy.Get("k"), (std::vector<uint8_t>{2, 3})); });
    // Joining first ensures that the readers have finished before the count is checked.
    for (auto& r : readers)
        r.join();

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(stored->Made());
    EXPECT_EQ(map.Get("k"), (std::vector<uint8_t>{2, 3}));
    // Comparing the two maps needs their bytes, yet the count must stay 1 because both use the
    // result already made.
    EXPECT_EQ(map, copy);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(stored->TakeFailure());
}

// An encoder that throws leaves the entry with the bytes it had before, or absent when it had none; its
// failure is handed out once, and only once the bytes were asked for.
TEST(ConcurrentByteMap, AFailedEncoderLeavesTheEarlierBytesAndReportsOnce) {
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> earlier;
    };
    for (const Case& c :
         {Case{"with earlier bytes", std::vector<uint8_t>{7}}, Case{"without", std::nullopt}}) {
        ConcurrentByteMap map;
        if (c.earlier) map.Set("k", *c.earlier);
        // This entry is unaffected by the failure, so the snapshot holds two entries when "k" had
        // earlier bytes and one when it had none.
        map.Set("other", {1});
        const auto stored =
            map.SetEncoded("k", []() -> std::vector<uint8_t> { throw std::runtime_error("no formatter"); });
        EXPECT_FALSE(stored->TakeFailure()) << c.name << ": not asked for yet";

        // This read runs the encoder. Its exception must not escape from Get, which falls back to
        // the earlier bytes or to nullopt.
        EXPECT_EQ(map.Get("k"), c.earlier) << c.name;
        EXPECT_EQ(map.Contains("k"), c.earlier.has_value()) << c.name;
        EXPECT_EQ(map.Snapshot().size(), c.earlier ? 2u : 1u) << c.name;
        // The failure is the exception's what() text, and taking it clears it, so the next call
        // returns nothing.
        EXPECT_EQ(stored->TakeFailure(), std::optional<std::string>("no formatter")) << c.name;
        EXPECT_FALSE(stored->TakeFailure()) << c.name;
    }
}

} // namespace
