/*
 * Checks when a wait ends, which clock it follows and how released waits are reused. Seconds and
 * RealtimeSeconds hand out shared pointers, and dropping the last one returns the wait to a pool,
 * so tests watch PooledCount to see who still holds one. Time moves only through the frames a test
 * runs.
 */
#include "support/EngineFixture.h"

#include "Utils/CustomTimedWait.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

namespace {

using CustomTimedWaitTest = TestSupport::EngineFixture;

TEST_F(CustomTimedWaitTest, AWaitKeepsWaitingUntilItsGameTimeHasPassed) {
    struct Case {
        float seconds;
        double after;
        bool keepsWaiting;
    };
    // A wait of zero is over at once; one of 1 s is checked halfway, just before and just after
    // its end.
    for (Case c : {Case{0, 0, false}, Case{1, 0.5, true}, Case{1, 0.99, true}, Case{1, 1.01, false}}) {
        Frame(); // the clocks run from here on
        auto wait = CustomTimedWait::Seconds(c.seconds);
        if (c.after > 0) RunSeconds(c.after);
        EXPECT_EQ(wait->KeepWaiting(), c.keepsWaiting) << c.seconds << " s after " << c.after << " s";
    }
}

TEST_F(CustomTimedWaitTest, TheClockIsReadWhenTheWaitIsHandedOut) {
    RunSeconds(5);
    auto wait = CustomTimedWait::Seconds(2);
    EXPECT_NEAR(wait->startTime, 5, 1e-3);
    RunSeconds(1);
    EXPECT_TRUE(wait->KeepWaiting());
}

TEST_F(CustomTimedWaitTest, GameTimeWaitsStandStillWhileTimeIsStoppedAndRealTimeWaitsDoNot) {
    auto game = CustomTimedWait::Seconds(1);
    auto real = CustomTimedWait::RealtimeSeconds(1);
    // Both waits start before time stops, so the two seconds that follow count for the real-time
    // one alone.
    Engine::Time::SetTimeScale(0);
    RunSeconds(2);
    Engine::Time::SetTimeScale(1);
    EXPECT_TRUE(game->KeepWaiting());
    EXPECT_FALSE(real->KeepWaiting());
}

TEST_F(CustomTimedWaitTest, ElevenReleasedWaitsKeepTenAndTheLastKeptIsHandedOutFirst) {
    // The counts below are absolute, so the pool must start empty.
    ASSERT_EQ(CustomTimedWait::PooledCount(), 0u);
    std::vector<std::shared_ptr<CustomTimedWait>> held;
    // Bare addresses, used only for comparison; the eleventh no longer points to a live wait after
    // the release.
    std::vector<CustomTimedWait*> identity;
    for (int i = 0; i < 11; ++i) {
        held.push_back(CustomTimedWait::Seconds(1));
        identity.push_back(held.back().get());
    }
    // Released from index 0 upward: the first ten fill the pool and index 10 finds it full. Index
    // 9 is therefore the last one in and the first one out.
    for (auto& w : held)
        w.reset();
    EXPECT_EQ(CustomTimedWait::PooledCount(), 10u);

    auto next = CustomTimedWait::Seconds(3);
    EXPECT_EQ(next.get(), identity[9]) << "the tenth went back last; the eleventh was discarded";
    EXPECT_EQ(next->waitTime, 3);
    EXPECT_EQ(CustomTimedWait::PooledCount(), 9u);
}

// Pauses twice, recording the game time at which it resumes.
Engine::Routine Pause(std::vector<float>* resumedAt) {
    co_yield CustomTimedWait::Seconds(1.0f);
    resumedAt->push_back(Engine::Time::GameTime());
    // Created only when the routine gets here, so it counts from the first resumption and ends
    // near 1.5 s.
    co_yield CustomTimedWait::Seconds(0.5f);
    resumedAt->push_back(Engine::Time::GameTime());
}

TEST_F(CustomTimedWaitTest, ARoutinePausesForTheWaitAndHandsItBack) {
    auto* host = Engine::GameObject::Create("Arcade Machine")->transform();
    std::vector<float> resumedAt;
    host->StartCoroutine(Pause(&resumedAt));
    EXPECT_EQ(CustomTimedWait::PooledCount(), 0u) << "the first wait is held by the routine";

    RunSeconds(0.9);
    EXPECT_TRUE(resumedAt.empty());
    RunSeconds(0.2);
    ASSERT_EQ(resumedAt.size(), 1u);
    // The routine resumes on a frame, so it may be late by up to one frame of 1/60 s.
    EXPECT_NEAR(resumedAt[0], 1.0, 1.0 / 60 + 1e-4);
    EXPECT_EQ(CustomTimedWait::PooledCount(), 1u) << "the first wait came back when the routine moved on";

    // The total is now 1.7 s, past the second wait's end.
    RunSeconds(0.6);
    ASSERT_EQ(resumedAt.size(), 2u);
    EXPECT_EQ(CustomTimedWait::PooledCount(), 2u) << "the second came back when the routine ended";
}

} // namespace
