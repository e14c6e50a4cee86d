#include "platform/backends/web/Web.h"

#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/app/App.h"
#include "platform/app/Lifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputPath.h"
#include "platform/render/Graphics.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"

namespace engine::web {

namespace {

struct Loop {
    std::unique_ptr<Engine> engine;
    std::chrono::steady_clock::time_point last;
    int awake = -1;     // what the page was last told: -1 nothing yet
    int graphics = -1;  // the level the canvas was last sized for
};

Loop* running = nullptr;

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
    running = nullptr;
    delete loop;  // the engine closes its settings file before the copy below
    app::reset_quit();
    // JavaScript inside: not C++ to format.
    // clang-format off
    EM_ASM({ if (Module.tractorQuit) Module.tractorQuit(); });
    // clang-format on
}

// The canvas's device pixels per CSS pixel at most, by graphics level.
double pixel_cap(render::Graphics g) {
    switch (g) {
        case render::Graphics::Low:
            return 1;
        case render::Graphics::Medium:
            return 1.5;
        case render::Graphics::High:
            break;
    }
    return 2;
}

// The page keeps the canvas at the level's pixel density and the screen
// awake while a drive runs at full speed (the pause and the ending run
// slower; a hidden page gets no frames).
void tell_page(Loop& loop) {
    const int g = int(render::graphics());
    if (g != loop.graphics) {
        loop.graphics = g;
        // JavaScript inside: not C++ to format.
        // clang-format off
        EM_ASM({ if (Module.tractorPixelCap) Module.tractorPixelCap($0); }, pixel_cap(render::graphics()));
        // clang-format on
    }
    const int awake = app::keep_awake() && time::scale() >= 0.5 ? 1 : 0;
    if (awake != loop.awake) {
        loop.awake = awake;
        // JavaScript inside: not C++ to format.
        // clang-format off
        EM_ASM({ if (Module.tractorKeepAwake) Module.tractorKeepAwake($0 != 0); }, awake);
        // clang-format on
    }
}

void vibrate_page(int ms) {
    // JavaScript inside: not C++ to format.
    // clang-format off
    EM_ASM({ if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0); }, ms);
    // clang-format on
}

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const auto now = std::chrono::steady_clock::now();
    // A tab in the background gets no frames; its return counts as one stall.
    const double dt = std::min(0.1, std::chrono::duration<double>(now - loop->last).count());
    loop->last = now;
    loop->engine->step_frame(dt > 0 ? dt : 1.0 / 60.0);
    if (app::quit_requested())
        quit_to_page(loop);
    else
        tell_page(*loop);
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
    running = loop;
    app::set_vibrator(&vibrate_page);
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
        var url = UTF8ToString($0);
        if (Module.tractorLink) url = Module.tractorLink(url);
        var w = window.open(url, '_blank');
        if (!w) return 0;
        w.opener = null;
        return 1;
    }, url.c_str()) != 0;
    // clang-format on
}

void note_browser_machine() {
    char name[256] = "";
    // JavaScript inside: not C++ to format.
    // clang-format off
    render::note_browser_cores(EM_ASM_INT({ return typeof navigator !== 'undefined' && navigator.hardwareConcurrency || 0; }));
    EM_ASM({
        var gl = typeof GL !== 'undefined' && GL.currentContext && GL.currentContext.GLctx;
        if (!gl) return;
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
        stringToUTF8(name ? String(name) : "", $0, $1);
    }, name, int(sizeof name));
    // clang-format on
    render::note_renderer_name(name);
}

}  // namespace engine::web

// The page was hidden or turned upright: the game's put-away handlers run
// now (the page gets no frames while hidden) and the page is told anew
// whether to keep the screen awake once frames come back.
extern "C" EMSCRIPTEN_KEEPALIVE void tractor_web_put_away() {
    if (!engine::web::running) return;
    engine::web::running->awake = -1;
    engine::app::put_away();
}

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
