#pragma once
// Timed routines: C++20 coroutines that a component starts and the world
// resumes between frames once their wait is over.
//
//   engine::Routine GamePlay::TimerCo() {
//       co_await engine::wait_seconds(1);   // scaled game time
//   }
//   start_routine("TimerCo", TimerCo());
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Scaled, Unscaled, Frames };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // game or unscaled time, or the frame number to reach
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Awaitable that records its wait in the routine's promise.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = state; }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: they stand still while the time scale is ~0.
WaitAwaiter wait_seconds(double seconds);
// Seconds of real (unscaled) time.
WaitAwaiter wait_real(double seconds);
// Until the next frame's routine pass.
WaitAwaiter next_frame();

}  // namespace engine
