// Read-only questions the browser test asks the running game: where a
// control is on the canvas, which scene runs, what a setting holds, the game
// time and the live ads. The test acts only through real touch and key events.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderService.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"

namespace {
std::string answer;
}

// "x y w h" in canvas pixels of an active object, or "" when it is missing or
// inactive.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tractor_web_rect(const char* path) {
    answer.clear();
    if (!engine::World::has_current()) return answer.c_str();
    engine::GameObject* o = engine::World::current().find_path(path);
    if (!o || !o->active_in_hierarchy()) return answer.c_str();
    const engine::ui::Rect r = engine::ui::rect_of(*o, engine::ui::screen_size());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g %g", r.x, r.y, r.w, r.h);
    answer = buf;
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tractor_web_scene() {
    answer = engine::World::has_current() ? engine::scenes::current_name() : "";
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE float tractor_web_setting(const char* key) {
    if (!engine::World::has_current()) return -1;
    return engine::settings::has_key(key)
               ? engine::settings::get_float(key) + float(engine::settings::get_int(key))
               : -1;
}

// "x y z" of an object's world position, or "" when it is missing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tractor_web_position(const char* path) {
    answer.clear();
    if (!engine::World::has_current()) return answer.c_str();
    engine::GameObject* o = engine::World::current().find_path(path);
    if (!o) return answer.c_str();
    const engine::Vec3 p = o->position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g", p.x, p.y, p.z);
    answer = buf;
    return answer.c_str();
}

// "x y w h" of the close button of the full-screen ad on top, or "" when none
// is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tractor_web_ad_close() {
    answer.clear();
    if (!engine::Engine::has_current()) return answer.c_str();
    auto* ads = engine::Engine::current().service<engine::ads::AdsService>();
    if (!ads || !ads->top_full_screen()) return answer.c_str();
    const engine::Vec2 screen = engine::ui::screen_size();
    const engine::ads::Rect r = engine::ads::close_button_rect(int(screen.x), int(screen.y));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g %g", r.x, r.y, r.w, r.h);
    answer = buf;
    return answer.c_str();
}

// "triangles shadow-triangles shadow-map view-width view-height level" of the
// last frame drawn, or "" before the first: what the bare WebGL page needs to
// draw the same frame beside the game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tractor_web_render() {
    answer.clear();
    if (!engine::Engine::has_current()) return answer.c_str();
    auto* render = engine::Engine::current().service<engine::RenderService>();
    if (!render || render->frames_drawn() == 0) return answer.c_str();
    const engine::RenderStats s = render->last_stats();
    char buf[128];
    std::snprintf(buf, sizeof buf, "%ld %ld %d %d %d %s", s.triangles, s.shadow_triangles, s.shadow_map,
                  s.view_width, s.view_height, engine::render::graphics_name(engine::render::graphics()));
    answer = buf;
    return answer.c_str();
}

// Scaled game seconds since the engine started (-1 before it runs), so the
// test can wait on game time, not on the clock.
extern "C" EMSCRIPTEN_KEEPALIVE double tractor_web_game_time() {
    return engine::Engine::has_current() ? engine::time::game_time() : -1;
}

// The ads alive in the ad network (requested and not yet destroyed), -1
// without an ad service.
extern "C" EMSCRIPTEN_KEEPALIVE int tractor_web_live_ads() {
    if (!engine::Engine::has_current()) return -1;
    auto* ads = engine::Engine::current().service<engine::ads::AdsService>();
    return ads ? int(ads->live_ads()) : -1;
}
