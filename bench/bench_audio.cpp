// The mixer's cost: the real SDL mixer on SDL's dummy device playing a
// farm's worth of sound (engine, driving music, four ambience loops, a
// chime now and then) for a few seconds; the process's CPU time over that
// span, per 60 Hz frame and as a share of one core. Run it under
// `taskset -c 0,1` for a two-core phone-like budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/ClipSynth.h"
#include "platform/backends/sdl_gl/SdlAudio.h"
#include "platform/engine/Engine.h"

namespace {

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_MixerPerFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine eng;
    auto backend = engine::sdl_gl::open_audio();
    if (!engine::sdl_gl::audio_device_open(*backend)) {
        state.SkipWithError("no dummy audio device");
        return;
    }
    eng.add_service(engine::make_audio_service(std::move(backend)));
    auto source = [&](const char* clip, const char* bus) {
        auto* s = eng.world().create(clip)->add_component<engine::AudioSource>();
        s->clip = engine::audio::clip_by_name(clip);
        s->loop = true;
        s->bus = bus;
        s->volume = 0.3f;
        s->play();
        return s;
    };
    constexpr int kFrames = 300;  // five seconds
    auto run = [&](auto each_frame) {
        const double cpu0 = cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 1; f <= kFrames; ++f) {
            each_frame(f);
            eng.step_frame(1.0 / 60);
            std::this_thread::sleep_until(start + std::chrono::microseconds(f * 1000000 / 60));
        }
        return (cpu_seconds() - cpu0) / kFrames;
    };
    // The same loop with the device mixing nothing: what the sounds add is the difference.
    const double quiet = run([](int) {});
    auto* hum = source("engine", "sound");
    source("music_drive", "music");
    for (const char* loop : {"wind", "birds", "crickets", "rain"}) source(loop, "sound");
    auto* chime = eng.world().create("Chime")->add_component<engine::AudioSource>();
    const auto checkpoint = engine::audio::clip_by_name("checkpoint");
    for (auto _ : state) {
        const double busy = run([&](int f) {
            hum->set_level(float(f % 120) / 120);
            hum->set_revs(float(f % 200) / 200);
            if (f % 60 == 0) chime->play_one_shot(checkpoint);
        });
        const double per_frame = busy - quiet;
        state.counters["cpu_us_per_frame"] = per_frame * 1e6;
        state.counters["share_of_a_core_pct"] = per_frame * 60 * 100;
        std::printf(
            "sounds mixed: %.1f us of CPU a frame (%.2f%% of one core); the loop without them %.1f us\n",
            per_frame * 1e6, per_frame * 60 * 100, quiet * 1e6);
    }
}
BENCHMARK(BM_MixerPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
