#pragma once
// Task<T>: a C++20 coroutine that runs on the frame loop. A task starts at once when called and runs until
// its first wait; the caller may co_await it, keep it, or Forget() it. The rules every coroutine keeps
// (binding to its component, no capturing lambdas, how failures travel) are in engine/async/README.md.
#include "engine/async/TaskScheduler.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Engine {

template <class T = void> class Task;

namespace detail {

struct TaskStateBase {
    std::exception_ptr error;
    bool done = false;
    bool canceled = false; // dropped before it finished
    bool observed = false;
    std::coroutine_handle<> continuation;
    TaskBinding continuationBinding;

    ~TaskStateBase() {
        if (error && !observed) {
            try {
                std::rethrow_exception(error);
            } catch (const OperationCanceledException&) {
                // a cancellation is not a failure
            } catch (...) {
                Log::UnobservedFailure(error);
            }
        }
    }
    void Finish() {
        done = true;
        if (continuation) {
            auto h = std::exchange(continuation, {});
            TaskScheduler::Post(h, continuationBinding);
        }
    }
};

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };
template <> struct TaskState<void> : TaskStateBase {};

template <class T> class PromiseBase {
public:
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskBinding binding;

    PromiseBase() = default;
    template <class First, class... Rest> explicit PromiseBase(First& first, Rest&... /*rest*/) {
        using F = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Component, F>) {
            binding.owner = static_cast<const Component&>(first).Token();
            binding.token = binding.owner.lock().get();
            binding.bound = true;
        }
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto state = h.promise().state; // outlives the frame
            state->done = true;
            h.destroy();
            if (!state->continuation) return std::noop_coroutine();
            auto next = std::exchange(state->continuation, {});
            if (!state->continuationBinding.Alive()) {
                next.destroy();
                return std::noop_coroutine();
            }
            return next;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }

    ~PromiseBase() {
        // Destroyed before finishing: dropped with its component, or at quit.
        if (!state->done) {
            state->canceled = true;
            state->error = std::make_exception_ptr(OperationCanceledException());
            state->observed = true;
            if (TaskScheduler::IsClearing()) {
                state->done = true;
                if (auto next = std::exchange(state->continuation, {})) next.destroy();
            } else {
                state->Finish();
            }
        }
    }
};

template <class T> struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return state->done; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        state->continuation = h;
        if constexpr (requires { h.promise().binding; }) state->continuationBinding = h.promise().binding;
    }
    T await_resume() {
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
};

template <class T> struct ReturningPromise : PromiseBase<T> {
    using PromiseBase<T>::PromiseBase;
    template <class U> void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
};
template <> struct ReturningPromise<void> : PromiseBase<void> {
    using PromiseBase<void>::PromiseBase;
    void return_void() {}
};

} // namespace detail

template <class T> class [[nodiscard]] Task {
public:
    struct promise_type : detail::ReturningPromise<T> {
        using detail::ReturningPromise<T>::ReturningPromise;
        Task get_return_object() { return Task(this->state); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error && !state_->canceled; }
    bool IsCanceled() const { return state_ && state_->canceled; }
    // The result of a completed task (a copy; the task keeps it); rethrows its failure.
    T GetResult() const {
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }
    // Lets the task run on with nobody awaiting it; a failure goes to the unobserved-failure log.
    void Forget() { state_.reset(); }

    auto operator co_await() const { return detail::TaskAwaiter<T>{state_}; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// A completed task.
inline Task<void> CompletedTask() {
    co_return;
}
template <class T> Task<T> FromResult(T value) {
    co_return value;
}

} // namespace Engine
