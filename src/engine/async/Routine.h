#pragma once
// Frame-stepped routines: coroutines started with Component::StartCoroutine that yield what they wait for:
//   co_yield nullptr;                          // the next frame
//   co_yield WaitForSeconds{1.5f};             // game time
//   co_yield WaitForSecondsRealtime{1.0f};     // real time
//   co_yield WaitUntil{[&] { return ready; }}; // checked once per frame
//   co_yield someCustomYieldInstruction;       // any object with KeepWaiting(), pointer or shared_ptr
//   co_yield OtherRoutine(args);               // runs the nested routine to its end first
// A routine keeps the coroutine rules of engine/async/README.md.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Engine {

class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    using Yielded = std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile,
                                 CustomYieldInstruction*, std::shared_ptr<CustomYieldInstruction>,
                                 std::shared_ptr<Routine>>;

    struct promise_type {
        Yielded current;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::suspend_always yield_value(std::nullptr_t) {
            current = std::monostate{};
            return {};
        }
        template <class Y> std::suspend_always yield_value(Y&& y) {
            using D = std::decay_t<Y>;
            if constexpr (std::is_same_v<D, Routine>) current = std::make_shared<Routine>(std::move(y));
            else if constexpr (std::is_pointer_v<D>) current = static_cast<CustomYieldInstruction*>(y);
            else if constexpr (std::is_base_of_v<CustomYieldInstruction, D>)
                current = std::shared_ptr<CustomYieldInstruction>(std::make_shared<D>(std::forward<Y>(y)));
            else if constexpr (std::is_same_v<D, std::shared_ptr<CustomYieldInstruction>>) current = y;
            else current = std::forward<Y>(y);
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs to the next yield; rethrows what the body threw.
    void Resume() {
        handle_.resume();
        if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
    }
    Yielded& Current() { return handle_.promise().current; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace Engine
