/*
 * Turns each frame's real duration into scaled and unscaled time and doles out fixed steps from an
 * accumulator of scaled seconds. begin_frame() goes first, since take_fixed_steps() spends what it
 * added. The free functions read and write whichever clock current() picks.
 */
#include "platform/time/Clock.h"

#include <algorithm>

#include "platform/core/EngineContext.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

// Without an engine, time reads a clock of the process's context.
Clock& Clock::current() {
    EngineContext& ctx = EngineContext::current();
    return ctx.clock ? *ctx.clock : ctx.state<Clock>();
}
void Clock::set_current(Clock* c) { EngineContext::current().clock = c; }

void Clock::begin_frame(double real_dt) {
    ++frame;
    unscaled_delta = real_dt;
    delta = real_dt * scale;
    real_time += real_dt;
    game_time += delta;
    fixed_accumulator += delta;
}

int Clock::take_fixed_steps() {
    // A small tolerance so 1/60 s frames and a 0.02 s step do not drift apart
    // through rounding.
    int n = 0;
    // A 0.05 s frame with a 0.02 s step gives 2 steps and leaves 0.01 s for the next frame.
    while (fixed_accumulator + 1e-9 >= fixed_delta && n < kMaxFixedStepsPerFrame) {
        fixed_accumulator -= fixed_delta;
        ++n;
    }
    // At the cap the backlog is cut to one step: a 1 s frame runs 10 steps, and the 0.8 s left
    // becomes 0.02 s.
    if (n == kMaxFixedStepsPerFrame) fixed_accumulator = std::min(fixed_accumulator, fixed_delta);
    return n;
}

namespace time {
double scale() { return Clock::current().scale; }
void set_scale(double s) { Clock::current().scale = s < 0 ? 0 : s; }
double delta() {
    Clock& c = Clock::current();
    return c.in_fixed ? c.fixed_delta : c.delta;
}
double unscaled_delta() { return Clock::current().unscaled_delta; }
double game_time() { return Clock::current().game_time; }
double real_time() { return Clock::current().real_time; }
double fixed_delta() { return Clock::current().fixed_delta; }
void set_fixed_delta(double s) {
    // A step of zero would never drain the accumulator.
    if (s > 0) Clock::current().fixed_delta = s;
}
long frame_count() { return Clock::current().frame; }
bool in_fixed_step() { return Clock::current().in_fixed; }
}  // namespace time

}  // namespace engine
