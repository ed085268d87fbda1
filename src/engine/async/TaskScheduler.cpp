/*
 * Resumes suspended coroutines on the frame loop, from two sources: waiters, polled once per Tick,
 * and posted handles, resumed in batches. Handles from other threads sit in a locked queue until
 * Tick or Clear moves them to the unlocked posted list, so the remaining state belongs to the
 * game's thread. Before a resumption the task's binding is checked, and a coroutine whose owner is
 * gone is destroyed instead. Clear destroys everything still held and uses the clearing flag to
 * keep Post from queueing more meanwhile.
 */
#include "engine/async/TaskScheduler.h"

#include "engine/async/WorkerPool.h"
#include "engine/core/Runtime.h"

#include <mutex>
#include <utility>

namespace Engine {
namespace {
struct Posted {
    std::coroutine_handle<> handle;
    TaskBinding binding;
};
struct State {
    std::vector<TaskWaiter*> waiters;
    std::vector<Posted> posted;
    std::mutex incomingMutex;
    std::vector<Posted> incoming; // from other threads
    bool clearing = false;
};

State& S() {
    static State s;
    return s;
}
// Swaps the queue out under the lock, so the caller goes through it without holding up posting
// threads.
std::vector<Posted> TakeIncoming() {
    std::lock_guard lock(S().incomingMutex);
    return std::exchange(S().incoming, {});
}

void DrainPosted() {
    // Resumptions may post more; bounded so that a chain of completions cannot hang the frame.
    for (int round = 0; round < 1000 && !S().posted.empty(); ++round) {
        // The batch is moved out first, because a resumed coroutine may post and so grow the list
        // during the loop.
        auto batch = std::move(S().posted);
        S().posted.clear();
        for (auto& p : batch)
            TaskScheduler::ResumeOrDrop(p.handle, p.binding);
    }
}

const SystemRegistration g_tasks(FramePhase::Tasks, 0, &TaskScheduler::Tick, &TaskScheduler::Clear);
} // namespace

void TaskScheduler::Register(TaskWaiter* waiter) {
    S().waiters.push_back(waiter);
}

void TaskScheduler::ResumeOrDrop(std::coroutine_handle<> h, const TaskBinding& binding) {
    if (!h) return;
    if (binding.AliveOnGameThread())
        h.resume();
    else
        h.destroy();
}

void TaskScheduler::Post(std::coroutine_handle<> h, const TaskBinding& binding) {
    if (S().clearing) {
        h.destroy();
        return;
    }
    S().posted.push_back({h, binding});
}

void TaskScheduler::PostFromAnyThread(std::coroutine_handle<> h, const TaskBinding& binding) {
    std::lock_guard lock(S().incomingMutex);
    S().incoming.push_back({h, binding});
}

void TaskScheduler::Tick() {
    MainThread::Drain();
    for (auto& p : TakeIncoming())
        S().posted.push_back(p);
    DrainPosted();
    auto& waiters = S().waiters;
    const size_t count = waiters.size(); // waits registered during this pass start next frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index: a resumed coroutine may register another wait, and the growing vector
        // then moves its storage.
        TaskWaiter* w = waiters[i];
        if (!w) continue;
        if (!w->binding.AliveOnGameThread()) {
            // The slot is emptied before the coroutine is destroyed or resumed, as either may end
            // the waiter it points to.
            waiters[i] = nullptr;
            w->handle.destroy();
            continue;
        }
        bool go = false;
        // Cancellation goes first: Ready is not asked, and the flag is set before the coroutine
        // runs again.
        if (w->token.IsCancellationRequested()) {
            w->canceled = true;
            go = true;
        } else {
            go = w->Ready();
        }
        if (go) {
            waiters[i] = nullptr;
            w->handle.resume(); // may end the awaiter's life
        }
        DrainPosted();
    }
    std::erase(waiters, nullptr);
}

void TaskScheduler::Clear() {
    auto& s = S();
    s.clearing = true;
    // Workers finish before the incoming queue is taken, so the handles they post are collected
    // too.
    WorkerPool::WaitIdle();
    MainThread::Clear();
    for (auto& p : TakeIncoming())
        s.posted.push_back(p);
    for (int round = 0; round < 1000 && (!s.waiters.empty() || !s.posted.empty()); ++round) {
        auto waiters = std::move(s.waiters);
        s.waiters.clear();
        for (TaskWaiter* w : waiters)
            if (w) w->handle.destroy();
        auto posted = std::move(s.posted);
        s.posted.clear();
        for (auto& p : posted)
            p.handle.destroy();
    }
    s.clearing = false;
}

size_t TaskScheduler::WaitingCount() {
    size_t n = 0;
    for (auto* w : S().waiters)
        if (w) ++n;
    return n;
}

bool TaskScheduler::IsClearing() {
    return S().clearing;
}

} // namespace Engine
