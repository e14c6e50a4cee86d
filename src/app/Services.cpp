#include "app/Services.h"

#include "app/Autopilot.h"
#include "app/Replays.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/app/App.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudio.h"
#include "platform/backends/sdl_gl/SdlAudio.h"
#include "platform/backends/sdl_gl/SdlInput.h"
#include "platform/backends/sdl_gl/SdlWindow.h"
#include "platform/input/InputPath.h"
#include "platform/input/InputService.h"
#include "platform/input/TapeInput.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsService.h"
#include "platform/render/NullRender.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiService.h"

namespace tractor {

namespace {

engine::ads::AdsConfig ads_config(const AppOptions& o) {
    engine::ads::AdsConfig c;
    if (o.ads_delay) c.delay = *o.ads_delay;
    if (o.ads_fill) c.fill = *o.ads_fill;
    if (o.ads_auto_close) c.auto_close = *o.ads_auto_close;
    c.seed = o.seed.value_or(1);
    return c;
}

// The device's input, through the tape that records and replays it.
void add_input(engine::Engine& e, std::unique_ptr<engine::input::InputBackend> device,
               engine::input::TapeInput*& tape) {
    auto taped = std::make_unique<engine::input::TapeInput>(std::move(device));
    tape = taped.get();
    e.add_service(engine::make_input_service(std::move(taped)));
}

// Window first: it pumps the events that input and the UI read in the same frame.
bool install_window(engine::Engine& e, const AppOptions& o, engine::input::TapeInput*& tape) {
    engine::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    // Without a display the player gets one line from the caller, naming
    // --headless; the renderer's own reason stays in the log file.
    const bool echo = engine::log::echo();
    engine::log::set_echo(false);
    auto render = engine::sdl_gl::open_window(w);
    engine::log::set_echo(echo);
    if (!render) return false;
    e.add_service(std::move(render));
    add_input(e, engine::sdl_gl::make_input(), tape);
    e.add_service(engine::make_ui_service());
    // With a script, the script's own `screenshot` commands and its last frame are the pictures.
    if (!o.screenshot.empty() && o.script.empty())
        engine::render::request_screenshot(o.screenshot, o.frames.value_or(1));
    return true;
}

// No window, no devices, no sound, no browser, nobody to close an ad: the
// same loop with nothing in or out.
void install_null_backends(engine::Engine& e, engine::input::TapeInput*& tape) {
    e.add_service(std::make_unique<engine::NullRender>());
    add_input(e, std::make_unique<engine::input::NullInput>(), tape);
    engine::app::set_url_opener(&engine::app::log_link);
}

}  // namespace

// Every backend is chosen here, once: the SDL window, devices and mixer, or
// the null ones.
bool install_services(engine::Engine& e, const AppOptions& o) {
    const bool headless = e.headless();
    engine::input::TapeInput* tape = nullptr;
    if (headless)
        install_null_backends(e, tape);
    else if (!install_window(e, o, tape))
        return false;
    e.add_service(engine::input::make_input_path_service());
    autopilot(e).enabled = o.autopilot;
    // After the bot: it records (and replays) what the bot set this frame.
    e.add_service(std::make_unique<Replays>(e, tape));
    e.add_service(engine::make_physics_service());
    e.add_service(engine::make_audio_service(headless ? std::make_unique<engine::audio::NullAudio>()
                                                      : engine::sdl_gl::open_audio()));
    std::unique_ptr<engine::ads::AdPresenter> ads;
    if (headless)
        ads = std::make_unique<engine::ads::HeadlessAdPresenter>();
    else
        ads = std::make_unique<engine::ads::AdsOverlay>();
    e.add_service(engine::ads::make_ads_service(ads_config(o), std::move(ads)));
    return true;
}

engine::EngineOptions game_scene_options(uint64_t seed) {
    engine::EngineOptions o;
    o.scene_dirs = {default_scene_dir()};
    o.seeded = true;
    o.seed = seed;
    o.log_to_stderr = false;
    return o;
}

void install_headless_services(engine::Engine& engine) {
    AppOptions app;
    app.headless = true;
    install_services(engine, app);
}

}  // namespace tractor
