// The headless frame loop with many active behaviours, each doing a trivial
// frame step and holding a routine that waits. Goal: 10 000 behaviours under
// 1 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    long ticks = 0;
    void start() override { start_routine("Hold", hold()); }
    void frame() override { ++ticks; }

private:
    engine::Routine hold() {
        for (;;) co_await engine::wait_seconds(3600);
    }
};

void HeadlessFrame(benchmark::State& state) {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    const long n = state.range(0);
    for (long i = 0; i < n; ++i) eng.world().create(std::to_string(i))->add_component<Ticker>();
    eng.run_frames(2);  // starts and routines are in place
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) eng.step_frame(1.0 / 60.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double frames = double(state.iterations());
    state.counters["frames_per_s"] = frames / seconds;
    state.counters["ms_per_frame"] = 1000.0 * seconds / frames;
    state.counters["routines"] = double(eng.world().routine_count());
}

BENCHMARK(HeadlessFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
