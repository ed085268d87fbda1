#pragma once
// Where suspended tasks wait: the scheduler checks every registered wait once per frame (in the tasks phase),
// and resumes its coroutine when the wait is over, unless the component the task is bound to is gone, in
// which case the coroutine is dropped without running again.
#include "engine/async/Cancellation.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace Engine {

// The life a task is bound to: the component that started it, or nothing (a detached task).
struct TaskBinding {
    std::weak_ptr<LifeToken> owner;
    const LifeToken* token = nullptr; // the owner's, valid while `owner` has not expired
    bool bound = false;
    bool Alive() const {
        if (!bound) return true;
        auto t = owner.lock();
        return t && t->object != nullptr;
    }
    // The same, asked on the game's thread, where objects die: a token that has not expired stays valid
    // meanwhile, so no reference is taken (the scheduler asks for every waiting task each frame).
    bool AliveOnGameThread() const { return !bound || (!owner.expired() && token->object != nullptr); }
};

struct TaskWaiter {
    std::coroutine_handle<> handle;
    TaskBinding binding;
    CancellationToken token;
    bool canceled = false;
    virtual ~TaskWaiter() = default;
    // True when the coroutine may go on.
    virtual bool Ready() = 0;
};

class TaskScheduler {
public:
    static void Register(TaskWaiter* waiter);
    // Resumes `h` now unless its binding is gone; a dropped coroutine is destroyed.
    static void ResumeOrDrop(std::coroutine_handle<> h, const TaskBinding& binding);
    // Queues `h` for resumption within the current or next tasks phase.
    static void Post(std::coroutine_handle<> h, const TaskBinding& binding);
    // The same from any thread (a task coming back from a worker thread).
    static void PostFromAnyThread(std::coroutine_handle<> h, const TaskBinding& binding);
    static void Tick();
    // Destroys every waiting coroutine without resuming it (quit, between tests).
    static void Clear();
    static size_t WaitingCount();
    static bool IsClearing();
};

} // namespace Engine
