#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "platform/engine/Wait.h"

namespace engine {

struct RoutineState;

// A routine: a coroutine that the scheduler resumes from the frame loop.
//   engine::Routine Blink(...) { co_await engine::Wait::Seconds(0.5f); ...; co_await Other(); }
// It starts only when handed to RoutineScheduler::Start (or Component::StartRoutine), running at once
// up to its first wait. Awaiting another routine runs that one in place and resumes when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(Wait w) { return WaitAwaiter{std::move(w)}; }

    struct RoutineAwaiter {
        Routine child;
        bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume();
    };
    RoutineAwaiter await_transform(Routine&& child) { return RoutineAwaiter{std::move(child)}; }
};

}  // namespace engine
