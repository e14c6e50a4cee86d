#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Replays.h"
#include "app/ScriptRunner.h"
#include "app/Services.h"
#include "app/StopSignal.h"
#include "frontend/GraphicsChoice.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#include "progress/SavedProgress.h"
#include "replay/KeptRuns.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/Web.h"
#endif

namespace tractor {

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string prepare_data_dir(const AppOptions& o) {
    std::string note;
    std::string dir = o.data_dir.empty() ? default_data_dir(&note) : o.data_dir;
    if (!note.empty()) std::cerr << "tractor: " << note << "; the data folder is " << dir << "\n";
    std::error_code ec;
    // The folder stays the same one if the game changes its working folder.
    if (std::filesystem::path(dir).is_relative()) {
        const std::string absolute = std::filesystem::absolute(dir, ec).lexically_normal().string();
        if (!ec) {
            std::cerr << "tractor: the data folder " << dir << " is relative; using " << absolute << "\n";
            dir = absolute;
        }
    }
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::cerr << "tractor: cannot create the data folder " << dir << " (" << ec.message()
                  << "); progress is not saved in this run\n";
        return {};
    }
    return dir;
}

engine::EngineOptions engine_options(const AppOptions& o, bool headless) {
    engine::EngineOptions eo;
    eo.headless = headless;
    eo.data_dir = prepare_data_dir(o);
    // The unlock frontier only grows: another run's higher value is never overwritten.
    eo.grow_only_keys = {SavedProgress::kMissionCheck};
    eo.scene_dirs.push_back(default_scene_dir());
    for (auto& d : o.scene_dirs) eo.scene_dirs.push_back(d);
    eo.seeded = o.seed.has_value();
    eo.seed = o.seed.value_or(0);
    return eo;
}

bool start_scenes(engine::Engine& e, const AppOptions& o) {
    const std::string first = e.first_scene();
    if (first.empty()) {
        engine::log::error("no scene files found");
        return false;
    }
    // The first scene wakes (what survives scene loads exists), then the asked
    // scene replaces it at once; a first scene that fails is logged and the
    // asked one still gets its chance.
    const bool first_ok = e.load_scene_now(first);
    if (o.scene.empty()) return first_ok;
    return e.load_scene_now(o.scene);
}

// A windowed script's last frame, as the --screenshot file.
void save_last_frame(engine::Engine& e, const std::string& path) {
    auto* render = e.service<engine::RenderService>();
    if (!render) return;
    engine::render::request_screenshot(path, render->frames_drawn() + 1, false);
    e.step_frame(kFrame);
}

bool frames_done(const AppOptions& o, long long done) { return o.frames && done >= *o.frames; }

// Whether a replay being played has ended.
bool replay_over(engine::Engine& e) {
    const Replays* r = replays(e);
    return r && r->finished();
}

// As fast as the machine allows.
void run_headless(engine::Engine& e, const AppOptions& o) {
    for (long long n = 0; !frames_done(o, n) && !stop_requested() && !replay_over(e); ++n)
        e.step_frame(kFrame);
}

#ifndef __EMSCRIPTEN__
// Frame times in whole 1/240 s, the rest carried to the next frame: at 60 Hz
// nearly every frame is the same step, so a run's recording stays small.
constexpr double kTicksPerSecond = 240;

void run_window(engine::Engine& e, const AppOptions& o) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    double owed = 0;  // seconds passed and not yet stepped
    for (long long n = 0; !frames_done(o, n) && !stop_requested() && !replay_over(e); ++n) {
        const auto now = clock::now();
        // A stall (a dragged window, a debugger) counts as at most 0.1 s.
        owed += std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        const double ticks = std::max(1.0, std::round(owed * kTicksPerSecond));
        owed = std::max(owed - ticks / kTicksPerSecond, -kFrame);
        e.step_frame(ticks / kTicksPerSecond);
    }
}
#endif

// --replay: the recorded run in a window or headless, then its outcome line.
int run_replay_file(const AppOptions& given) {
    replay::Replay run;
    std::string line;
    if (!replay::load_replay(given.replay, run, line)) {
        std::cerr << "tractor: " << line << std::endl;
        return 2;
    }
    AppOptions o = given;
    o.ads_delay = run.header.ads_delay;
    o.ads_fill = run.header.ads_fill;
    o.ads_auto_close = run.header.ads_auto_close;
    if (run.header.screen_w >= 1 && run.header.screen_h >= 1) {
        o.width = int(run.header.screen_w);
        o.height = int(run.header.screen_h);
    }
    auto e = std::make_unique<engine::Engine>(engine_options(o, o.headless));
    if (!install_services(*e, o)) {
        std::cerr << "tractor: no display to open the game window on; run with --headless to check a replay"
                  << std::endl;
        return 1;
    }
    GraphicsChoice::apply();
    if (!e->load_scene_now(e->first_scene())) return 1;
    Replays& r = *replays(*e);
    const replay::Outcome expected = run.outcome;
    r.play(std::move(run), true, false);
    if (o.headless) run_headless(*e, o);
#ifndef __EMSCRIPTEN__
    else
        run_window(*e, o);
#endif
    if (stop_signal()) return 128 + stop_signal();
    std::cout << replay::outcome_line(r.played_outcome()) << std::endl;
    return replay::same_outcome(r.played_outcome(), expected) ? 0 : 1;
}

}  // namespace

int run_game(const AppOptions& o) {
    install_stop_signals();
    if (!o.replay.empty()) return run_replay_file(o);
    // Scripts run headless, unless they take pictures of the window.
    const bool headless = o.headless || (!o.script.empty() && o.screenshot.empty());
    // On the heap: the browser's main loop keeps it after this returns.
    auto owned = std::make_unique<engine::Engine>(engine_options(o, headless));
    engine::Engine& e = *owned;
    if (!install_services(e, o)) {
        std::cerr << "tractor: no display to open the game window on; run with --headless to play without one"
                  << std::endl;
        return 1;
    }
#ifdef __EMSCRIPTEN__
    engine::web::note_browser_machine();
#endif
    GraphicsChoice::apply();
    if (!start_scenes(e, o)) return 1;
    if (!o.script.empty()) {
        const ScriptResult r = run_script_file(e, o.script, std::cout);
        if (!headless && !stop_signal()) save_last_frame(e, o.screenshot);
        if (stop_signal()) return 128 + stop_signal();
        return r.failed == 0 ? 0 : 1;
    }
    if (headless)
        run_headless(e, o);
    else
#ifdef __EMSCRIPTEN__
        engine::web::run_main_loop(std::move(owned));
#else
        run_window(e, o);
#endif
    return 0;
}

}  // namespace tractor
