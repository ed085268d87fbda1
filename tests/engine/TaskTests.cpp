/*
 * Checks tasks whose waits are resumed by the frame loop: delays in game and real time,
 * cancellation, time-outs, failures, thread-pool work and waiting for several tasks. Most
 * coroutines report through shared pointers they hold themselves, so the test can read the outcome
 * whatever became of the task object. `Forget` starts a task nobody awaits; a failure there goes
 * to the unobserved log, while an awaited one is rethrown in the awaiting coroutine. Nothing
 * advances between the fixture's frames, so each test picks its times on both sides of the
 * expected moment.
 */
#include "support/EngineFixture.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using TaskTest = TestSupport::EngineFixture;

// The pointer is taken by value, so the coroutine's state holds its own share and the flag is
// still there after the delay.
Task<void> WaitThenSet(float seconds, DelayType type, std::shared_ptr<bool> done) {
    co_await Async::Delay(seconds, type);
    *done = true;
}

TEST_F(TaskTest, GameTimeWaitStopsAtTimeScaleZeroRealTimeWaitDoesNot) {
    auto game = std::make_shared<bool>(false), real = std::make_shared<bool>(false);
    WaitThenSet(0.5f, DelayType::GameTime, game).Forget();
    WaitThenSet(0.5f, DelayType::RealTime, real).Forget();
    // Set after both waits have begun, so it has to affect a wait already under way.
    Time::SetTimeScale(0);
    RunSeconds(1.0);
    EXPECT_FALSE(*game);
    EXPECT_TRUE(*real);
    Time::SetTimeScale(1);
    // None of the 0.5 seconds passed while the scale was 0, so the game-time wait needs its full
    // length now.
    RunSeconds(0.6);
    EXPECT_TRUE(*game);
}

Task<int> AddAfterFrames(int a, int b) {
    co_await Async::DelayFrame(2);
    co_return a + b;
}

Task<void> AwaitSum(std::shared_ptr<int> out) {
    *out = co_await AddAfterFrames(2, 3);
}

TEST_F(TaskTest, AwaitedTaskDeliversItsResultAndOutlivesTheCallersFrame) {
    auto out = std::make_shared<int>(0);
    {
        Task<void> t = AwaitSum(out); // the caller's stack frame ends here; the coroutine keeps its own state
        (void)t;
    }
    // The task object is already gone, without `Forget`, yet the coroutine goes on. One frame is
    // too few for the two-frame delay; the two after it are enough.
    Frames(1);
    EXPECT_EQ(*out, 0);
    Frames(2);
    EXPECT_EQ(*out, 5);
}

Task<void> WaitForFlag(std::shared_ptr<bool> flag, CancellationToken token,
                       std::shared_ptr<std::string> outcome) {
    try {
        co_await Async::WaitUntil([flag] { return *flag; }, token);
        *outcome = "done";
    } catch (const OperationCanceledException&) {
        *outcome = "canceled";
    }
}

TEST_F(TaskTest, CancellationEndsAWaitWithOperationCanceled) {
    auto flag = std::make_shared<bool>(false);
    auto outcome = std::make_shared<std::string>();
    CancellationTokenSource cts;
    // The flag is never set, so cancelling is the only way out of this wait.
    WaitForFlag(flag, cts.Token(), outcome).Forget();
    Frames(3);
    EXPECT_EQ(*outcome, "");
    cts.Cancel();
    Frame();
    EXPECT_EQ(*outcome, "canceled");
}

Task<void> TimesOut(std::shared_ptr<std::string> outcome) {
    try {
        // The condition is never true and the token is empty, which leaves the 0.5 second limit as
        // the only end. The test looks at 0.4 and at 0.6 seconds.
        co_await Async::WaitUntil([] { return false; }, {}, 0.5f);
    } catch (const TimeoutException&) {
        *outcome = "timeout";
    }
}

TEST_F(TaskTest, WaitUntilWithATimeOutThrowsTimeout) {
    auto outcome = std::make_shared<std::string>();
    TimesOut(outcome).Forget();
    RunSeconds(0.4);
    EXPECT_EQ(*outcome, "");
    RunSeconds(0.2);
    EXPECT_EQ(*outcome, "timeout");
}

class Ticker : public Component {
public:
    int ticks = 0;
    // Kept apart from the component so that the count can still be read after the component is
    // destroyed.
    std::shared_ptr<int> external = std::make_shared<int>(0);
    // The loop has no end of its own and uses the component after each frame, so it must not be
    // resumed once the component is gone.
    Task<void> CountForever() {
        for (;;) {
            co_await Async::NextFrame();
            ++ticks;
            ++*external;
        }
    }
};

TEST_F(TaskTest, ComponentBoundTaskIsNotResumedAfterItsComponentIsDestroyed) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    // Copied before the destroy, because `t` must not be used afterwards.
    auto external = t->external;
    Task<void> task = t->CountForever();
    Frames(3);
    EXPECT_EQ(*external, 3);
    Object::Destroy(t->gameObject());
    Frames(3);
    // One more tick is allowed, for the frame in which the destroy takes effect; after that the
    // count must stand still.
    EXPECT_LE(*external, 4);
    int after = *external;
    Frames(3);
    EXPECT_EQ(*external, after);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(TaskScheduler::WaitingCount(), 0u) << "the dropped coroutine is freed";
}

Task<void> Throws() {
    // The wait makes the failure happen in the frame loop and not inside the call that starts the
    // task.
    co_await Async::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(TaskTest, ForgottenFailureGoesToTheUnobservedLog) {
    Throws().Forget();
    Frame();
    ASSERT_EQ(Log::UnobservedFailures().size(), 1u);
    EXPECT_EQ(Log::UnobservedFailures()[0], "boom");
}

Task<void> AwaitsThrowing(std::shared_ptr<std::string> caught) {
    try {
        co_await Throws();
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

TEST_F(TaskTest, AwaitedFailureIsRethrownAndNotReportedAsUnobserved) {
    auto caught = std::make_shared<std::string>();
    AwaitsThrowing(caught).Forget();
    Frames(2);
    EXPECT_EQ(*caught, "boom");
    EXPECT_TRUE(Log::UnobservedFailures().empty());
}

int Square(int x) {
    return x * x;
}

Task<void> OnWorker(std::shared_ptr<int> out, std::shared_ptr<bool> onMain) {
    int v = co_await Async::RunOnThreadPool(Square, 7);
    *onMain = MainThread::IsMainThread();
    *out = v;
}

TEST_F(TaskTest, ThreadPoolWorkComesBackToTheFrameLoop) {
    auto out = std::make_shared<int>(0);
    auto onMain = std::make_shared<bool>(false);
    OnWorker(out, onMain).Forget();
    // Each turn lets the pool finish and then gives the loop a frame to resume the coroutine. Zero
    // can stand for "not yet" because the result is 49, and the limit of 200 turns makes a lost
    // result fail instead of hanging.
    for (int i = 0; i < 200 && *out == 0; ++i) {
        WorkerPool::WaitIdle();
        Frame();
    }
    EXPECT_EQ(*out, 49);
    EXPECT_TRUE(*onMain);
}

TEST_F(TaskTest, WhenAllCompletesAfterEveryTask) {
    auto a = std::make_shared<bool>(false), b = std::make_shared<bool>(false);
    std::vector<Task<void>> tasks;
    tasks.push_back(WaitThenSet(0.2f, DelayType::GameTime, a));
    tasks.push_back(WaitThenSet(0.5f, DelayType::GameTime, b));
    Task<void> all = Async::WhenAll(std::move(tasks));
    // At 0.3 seconds the first task (0.2) is done and the second (0.5) is not; at 0.6 both are.
    RunSeconds(0.3);
    EXPECT_FALSE(all.IsCompleted());
    RunSeconds(0.3);
    EXPECT_TRUE(all.IsCompleted());
}

} // namespace
