/*
 * Shifts the board sideways to the middle of the window span that banners leave free. Each pass
 * measures the board at x = 0, narrows the span by the banners that overlap its height, and turns
 * the distance between the two centres into canvas units. No state is carried from one pass to the
 * next.
 */
#include "ads/BannerRoom.h"

#include <algorithm>

#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiRect.h"

namespace {

struct Room {
    float left, right;
};

// The span across the window that no shown banner at the board's height covers.
Room room_beside_banners(const engine::ui::Rect& board, engine::Vec2 window) {
    Room room{0, window.x};
    auto* ads = engine::Engine::has_current() ? engine::Engine::current().service<engine::ads::AdsService>()
                                              : nullptr;
    if (!ads) return room;
    for (const auto& b : ads->banners()) {
        if (b.state != "shown" || !b.loaded) continue;
        const engine::ads::Rect r =
            engine::ads::banner_rect(b.size, b.position, int(window.x), int(window.y));
        // Edges that only touch do not count as overlap.
        if (r.y >= board.y + board.h || board.y >= r.y + r.h) continue;
        // The banner's centre decides its side: in a window 1000 wide, one at x 700 and 300 wide
        // has its centre at 850, so the room ends at 700.
        if (r.x + r.w / 2 > window.x / 2)
            room.right = std::min(room.right, r.x);
        else
            room.left = std::max(room.left, r.x + r.w);
    }
    return room;
}

}  // namespace

void BannerRoom::on_enable() { place(); }

void BannerRoom::frame() { place(); }

void BannerRoom::place() {
    auto* rect = object().get_component<engine::UiRect>();
    const engine::Canvas* canvas = engine::ui::canvas_of(object());
    if (!rect || !canvas) {
        engine::log::error(object().path() + ": BannerRoom needs a UiRect inside a canvas");
        return;
    }
    const engine::Vec2 window = engine::ui::screen_size();
    const float scale = engine::ui::canvas_scale(*canvas, window);
    // Reset before measuring: with the last shift still in x, the board would measure as already
    // in place and jump back.
    rect->x = 0;
    const engine::ui::Rect centred = engine::ui::rect_of(object(), window);
    const Room room = room_beside_banners(centred, window);
    // With room 0 to 700 and the board's centre at 500 the shift is -150 window units, or x = -75
    // at a canvas scale of 2.
    const float shift = (room.left + room.right) / 2 - (centred.x + centred.w / 2);
    rect->x = shift / scale;
}

REGISTER_COMPONENT(BannerRoom) {}
