#pragma once
// What a task can wait for. Every wait is checked once per frame on the frame loop and honours the task's
// binding and an optional cancellation token (OperationCanceledException when cancelled).
//   co_await Async::NextFrame();
//   co_await Async::DelayFrame(3);
//   co_await Async::Delay(1.5f);                        // game time (stops while the time scale is 0)
//   co_await Async::Delay(1.5f, DelayType::RealTime);   // real time
//   co_await Async::WaitUntil([&] { return ready; });   // with a time-out: TimeoutException
//   co_await Async::WhenAll(std::move(tasks));
//   co_await Async::SwitchToThreadPool(); ... co_await Async::SwitchToMainThread();
//   int n = co_await Async::RunOnThreadPool(CountLines, path);
#include "engine/async/Task.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Time.h"

#include <functional>
#include <vector>

namespace Engine {

enum class DelayType { GameTime, RealTime };

namespace Async {
namespace detail {

template <class P> TaskBinding BindingOf(std::coroutine_handle<P> h) {
    if constexpr (requires { h.promise().binding; }) return h.promise().binding;
    else return {};
}

// An awaiter whose wait is a TaskWaiter checked by the scheduler.
template <class W> struct WaitAwaiter {
    W waiter;
    bool await_ready() { return !waiter.token.IsCancellationRequested() && waiter.ReadyAtStart(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        waiter.handle = h;
        waiter.binding = BindingOf(h);
        TaskScheduler::Register(&waiter);
    }
    auto await_resume() {
        if (waiter.canceled) throw OperationCanceledException();
        return waiter.Result();
    }
};

struct FrameWaiter : TaskWaiter {
    std::int64_t targetFrame = 0;
    bool ReadyAtStart() const { return false; }
    bool Ready() override { return Time::FrameCount() >= targetFrame; }
    void Result() const {}
};

struct DelayWaiter : TaskWaiter {
    double due = 0;
    DelayType type = DelayType::GameTime;
    static double Now(DelayType t) {
        return t == DelayType::GameTime ? Time::GameTimeAsDouble() : Time::RealtimeSinceStartup();
    }
    bool ReadyAtStart() const { return false; }
    bool Ready() override { return Now(type) >= due; }
    void Result() const {}
};

struct ConditionWaiter : TaskWaiter {
    std::function<bool()> condition;
    double timeoutAt = -1; // real time; negative: none
    bool timedOut = false;
    bool ReadyAtStart() const { return condition(); }
    bool Ready() override {
        if (condition()) return true;
        if (timeoutAt >= 0 && Time::RealtimeSinceStartup() >= timeoutAt) return timedOut = true;
        return false;
    }
    void Result() const {
        if (timedOut) throw TimeoutException();
    }
};

} // namespace detail

// The next frame's tasks phase.
inline auto NextFrame(CancellationToken token = {}) {
    detail::WaitAwaiter<detail::FrameWaiter> a;
    a.waiter.targetFrame = Time::FrameCount() + 1;
    a.waiter.token = token;
    return a;
}
inline auto Yield(CancellationToken token = {}) { return NextFrame(token); }

inline auto DelayFrame(int frames, CancellationToken token = {}) {
    detail::WaitAwaiter<detail::FrameWaiter> a;
    a.waiter.targetFrame = Time::FrameCount() + (frames < 1 ? 1 : frames);
    a.waiter.token = token;
    return a;
}

inline auto Delay(float seconds, DelayType type = DelayType::GameTime, CancellationToken token = {}) {
    detail::WaitAwaiter<detail::DelayWaiter> a;
    a.waiter.type = type;
    a.waiter.due = detail::DelayWaiter::Now(type) + seconds;
    a.waiter.token = token;
    return a;
}
inline auto Delay(float seconds, CancellationToken token) { return Delay(seconds, DelayType::GameTime, token); }

// Checked once per frame. With timeoutSeconds >= 0 (real time), throws TimeoutException when it runs out.
inline auto WaitUntil(std::function<bool()> condition, CancellationToken token = {}, float timeoutSeconds = -1) {
    detail::WaitAwaiter<detail::ConditionWaiter> a;
    a.waiter.condition = std::move(condition);
    a.waiter.token = token;
    if (timeoutSeconds >= 0) a.waiter.timeoutAt = Time::RealtimeSinceStartup() + timeoutSeconds;
    return a;
}
inline auto WaitWhile(std::function<bool()> condition, CancellationToken token = {}) {
    return WaitUntil([c = std::move(condition)] { return !c(); }, token);
}

// Completes when every task has; the first failure (in list order) is rethrown after all have finished.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            results.push_back(co_await t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

struct SwitchToThreadPoolAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        WorkerPool::Post([h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};
// Continues the task on a worker thread; touch no engine object there.
inline SwitchToThreadPoolAwaiter SwitchToThreadPool() { return {}; }

struct SwitchToMainThreadAwaiter {
    bool await_ready() const noexcept { return MainThread::IsMainThread(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        TaskScheduler::PostFromAnyThread(h, detail::BindingOf(h));
    }
    void await_resume() const noexcept {}
};
// Back to the frame loop (the next tasks phase).
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

// Runs fn(args...) on a worker thread and resumes on the frame loop with its result.
template <class F, class... A> auto RunOnThreadPool(F fn, A... args) -> Task<std::invoke_result_t<F, A...>> {
    using R = std::invoke_result_t<F, A...>;
    co_await SwitchToThreadPool();
    if constexpr (std::is_void_v<R>) {
        std::exception_ptr error;
        try {
            fn(args...);
        } catch (...) {
            error = std::current_exception();
        }
        co_await SwitchToMainThread();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<R> result;
        std::exception_ptr error;
        try {
            result.emplace(fn(args...));
        } catch (...) {
            error = std::current_exception();
        }
        co_await SwitchToMainThread();
        if (error) std::rethrow_exception(error);
        co_return std::move(*result);
    }
}

} // namespace Async
} // namespace Engine
