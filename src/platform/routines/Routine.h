#pragma once
// Timed routines: C++20 coroutines that a component starts and the world
// resumes between frames once their wait is over (RoutineScheduler.h says
// when one ends). A routine may await another, which runs as a part of it.
//
//   engine::Routine GamePlay::TimerCo() {
//       co_await engine::wait_seconds(1);   // scaled game time
//       co_await Blink();                   // on once Blink has returned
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
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // On return, an awaited routine hands control back to the one awaiting it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (Handle parent = h.promise().parent) return parent;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitState wait;
        Handle parent;  // the routine awaiting this one
        Handle child;   // the routine this one awaits; owned here
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    // `co_await sub()`: the sub-routine runs at once up to its first wait;
    // the awaiting routine goes on after the sub-routine returns. The
    // awaiting routine's frame owns it, so nothing here needs freeing.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            parent.promise().child = child;
            child.promise().parent = parent;
            return child;
        }
        // Not const: some standard libraries' destroy() is not const.
        void await_resume() noexcept {
            if (!child) return;
            if (Handle parent = child.promise().parent) parent.promise().child = {};
            child.destroy();
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{release()}; }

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
