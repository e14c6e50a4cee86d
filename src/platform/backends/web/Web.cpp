#include "platform/backends/web/Web.h"

#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputPath.h"
#include "platform/settings/Settings.h"

namespace engine::web {

namespace {

struct Loop {
    std::unique_ptr<Engine> engine;
    std::chrono::steady_clock::time_point last;
};

struct Motion {
    bool seen = false;
    float sideways = 0;
};

Motion& motion() {
    static Motion m;
    return m;
}

void quit_to_page(Loop* loop) {
    emscripten_cancel_main_loop();
    delete loop;  // the engine closes its settings file before the copy below
    app::reset_quit();
    // JavaScript inside: not C++ to format.
    // clang-format off
    EM_ASM({ if (Module.tractorQuit) Module.tractorQuit(); });
    // clang-format on
}

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const auto now = std::chrono::steady_clock::now();
    // A tab in the background gets no frames; its return counts as one stall.
    const double dt = std::min(0.1, std::chrono::duration<double>(now - loop->last).count());
    loop->last = now;
    loop->engine->step_frame(dt > 0 ? dt : 1.0 / 60.0);
    if (app::quit_requested()) quit_to_page(loop);
}

// The engine's hooks into the page, installed as the program starts: every
// program of the browser build (the game, its tests) has this file.
const bool hooks_installed = [] {
    app::set_system_url_opener(&open_link);
    settings::set_written_hook(&settings_written);
    return true;
}();

}  // namespace

void run_main_loop(std::unique_ptr<Engine> engine) {
    auto* loop = new Loop{std::move(engine), std::chrono::steady_clock::now()};
    emscripten_set_main_loop_arg(&step, loop, 0, 0);
}

void settings_written() {
    // JavaScript inside: not C++ to format.
    // clang-format off
    EM_ASM({ if (Module.tractorSave) Module.tractorSave(); });
    // clang-format on
}

bool device_sideways_gravity(float& sideways) {
    if (!motion().seen) return false;
    sideways = motion().sideways;
    return true;
}

bool open_link(const std::string& url) {
    // A blocked pop-up gives no window; the new tab gets no handle on the game.
    // JavaScript inside: not C++ to format.
    // clang-format off
    return EM_ASM_INT({
        var w = window.open(UTF8ToString($0), '_blank');
        if (!w) return 0;
        w.opener = null;
        return 1;
    }, url.c_str()) != 0;
    // clang-format on
}

}  // namespace engine::web

// The page passes each device-motion reading, already turned to the screen's
// orientation.
extern "C" EMSCRIPTEN_KEEPALIVE void tractor_web_motion(float sideways) {
    engine::web::motion().seen = true;
    engine::web::motion().sideways = sideways;
}

// The page's history entry was popped (a phone's Back): the game takes it as
// Escape, which closes what is on top or pauses the drive.
extern "C" EMSCRIPTEN_KEEPALIVE void tractor_web_back() {
    engine::input::key_down("Escape");
    engine::input::key_up("Escape");
}

// The toolchain's getpid() is always 42; under node, where tests run side by
// side and name their temporary files after it, it is node's own process id.
// JavaScript inside: not C++ to format.
// clang-format off
EM_JS(int, tractor_web_pid, (), { return typeof process !== 'undefined' && process.pid ? process.pid : 42; });
// clang-format on
extern "C" pid_t getpid(void) { return tractor_web_pid(); }
