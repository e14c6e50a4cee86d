#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/ScriptRunner.h"
#include "app/Services.h"
#include "app/StopSignal.h"
#include "frontend/GraphicsChoice.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screenshot.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/Web.h"
#endif

namespace tractor {

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string prepare_data_dir(const AppOptions& o) {
    const std::string dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    std::error_code ec;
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

// As fast as the machine allows.
void run_headless(engine::Engine& e, const AppOptions& o) {
    for (long long n = 0; !frames_done(o, n) && !stop_requested(); ++n) e.step_frame(kFrame);
}

#ifndef __EMSCRIPTEN__
void run_window(engine::Engine& e, const AppOptions& o) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (long long n = 0; !frames_done(o, n) && !stop_requested(); ++n) {
        const auto now = clock::now();
        // A stall (a dragged window, a debugger) counts as at most 0.1 s.
        const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        e.step_frame(dt > 0 ? dt : kFrame);
    }
}
#endif

}  // namespace

int run_game(const AppOptions& o) {
    install_stop_signals();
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
