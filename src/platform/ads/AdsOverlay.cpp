/*
 * Paints the simulated ads over the game and works out where they sit. attach() registers one
 * overlay pass; on each draw it tells the service the drawable size, then paints the banners that
 * are shown and loaded and, above them, the top full-screen ad. The service tests presses against
 * the same banner_rect() and close_button_rect() that are painted here, so a change of layout
 * moves both. Sizes are in points, turned into pixels by density().
 */
#include "platform/ads/AdsOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdsService.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Overlay.h"
#include "platform/time/Time.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace engine::ads {

namespace {

// Above the game's own canvas.
constexpr int kOverlayOrder = 1000;

const Color kBannerFill{0.96f, 0.96f, 0.90f, 1};
const Color kBannerEdge{0.20f, 0.45f, 0.85f, 1};
const Color kShade{0.05f, 0.05f, 0.08f, 0.92f};
const Color kCard{0.96f, 0.96f, 0.90f, 1};
const Color kInk{0.15f, 0.15f, 0.18f, 1};
const Color kBadge{0.98f, 0.75f, 0.10f, 1};
const Color kButton{0.40f, 0.40f, 0.45f, 1};

// One line of text centred on (cx, cy), px pixels high.
void draw_text(const std::string& text, float cx, float cy, float px, Color c) {
    // Loaded once, at the first text drawn; without a font the ads still appear, only without
    // words.
    static const std::shared_ptr<Font> font = AssetTraits<Font>::load("DejaVuSans-Bold");
    if (!font) return;
    ui::FontAtlas* atlas = ui::FontAtlas::get(font->path, std::round(px));
    if (!atlas) return;
    float x = std::round(cx - atlas->measure(text) / 2);
    float baseline = std::round(cy - atlas->line_height() / 2 + atlas->ascent());
    atlas->layout(text, x, baseline, [&](const ui::GlyphQuad& q) {
        draw2d::draw_texture(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0, atlas->texture(), c, q.uv);
    });
}

// The strips lie inside r, so a frame never reaches past the rectangle used for presses. They
// overlap at the corners, which a translucent colour would show.
void frame_rect(const Rect& r, float t, Color c) {
    draw2d::fill_rect(r.x, r.y, r.w, t, c);
    draw2d::fill_rect(r.x, r.y + r.h - t, r.w, t, c);
    draw2d::fill_rect(r.x, r.y, t, r.h, c);
    draw2d::fill_rect(r.x + r.w - t, r.y, t, r.h, c);
}

// The "Test Ad" badge: a yellow tab in the creative's top-left corner.
void badge(const Rect& r, float d) {
    draw2d::fill_rect(r.x + 4 * d, r.y + 4 * d, 36 * d, 14 * d, kBadge, 3 * d);
}

void draw_banner(const BannerReport& b, int w, int h) {
    Rect r = banner_rect(b.size, b.position, w, h);
    float d = density(w, h);
    draw2d::fill_rect(r.x, r.y, r.w, r.h, kBannerFill);
    frame_rect(r, 2 * d, kBannerEdge);
    badge(r, d);
    // Half the height takes over for banners under 44 points; the standard 50 gives min(22, 25) =
    // 22 points.
    draw_text("Test Ad", r.x + r.w / 2, r.y + r.h / 2, std::min(22 * d, r.h * 0.5f), kInk);
}

void draw_close_button(int w, int h) {
    Rect c = close_button_rect(w, h);
    draw2d::fill_rect(c.x, c.y, c.w, c.h, kButton, c.w / 2);
    // The cross, as two diagonals of small squares.
    int steps = 12;
    float dot = c.w / 10;
    for (int i = 0; i <= steps; ++i) {
        // f runs from 0.25 to 0.75, so the cross spans the middle half of the button.
        float f = 0.25f + 0.5f * i / steps;
        draw2d::fill_rect(c.x + f * c.w - dot / 2, c.y + f * c.h - dot / 2, dot, dot, kCard);
        draw2d::fill_rect(c.x + (1 - f) * c.w - dot / 2, c.y + f * c.h - dot / 2, dot, dot, kCard);
    }
}

// The rewarded video's countdown: a bar that empties as the video plays.
void draw_countdown(const Rect& card, double left, double length, float d) {
    // With 3 of 5 seconds left the share is 0.6. The clamp keeps a late frame at an empty bar; a
    // zero length skips the division.
    float share = length > 0 ? float(std::clamp(left / length, 0.0, 1.0)) : 0;
    Rect bar{card.x + 16 * d, card.y + card.h - 28 * d, card.w - 32 * d, 12 * d};
    draw2d::fill_rect(bar.x, bar.y, bar.w, bar.h, {0.8f, 0.8f, 0.8f, 1}, bar.h / 2);
    draw2d::fill_rect(bar.x, bar.y, bar.w * share, bar.h, kBannerEdge, bar.h / 2);
}

void draw_full_screen(const AdsService& svc, const detail::AdState& ad, int w, int h) {
    float d = density(w, h);
    draw2d::fill_rect(0, 0, float(w), float(h), kShade);
    Rect card{w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f};
    draw2d::fill_rect(card.x, card.y, card.w, card.h, kCard, 12 * d);
    frame_rect(card, 3 * d, kBannerEdge);
    badge(card, 2 * d);
    float cx = card.x + card.w / 2;
    draw_text("Test Ad", cx, card.y + card.h * 0.4f, 56 * d, kInk);
    if (ad.kind == detail::Kind::Rewarded) {
        double length = svc.config().video_seconds;
        double left = length - (time::real_time() - ad.shown_at);
        // Rounding up shows 3 while 2.1 seconds remain, and 0 only once the time is up.
        draw_text("Reward in " + std::to_string(int(std::ceil(std::max(left, 0.0)))) + " s", cx,
                  card.y + card.h * 0.62f, 28 * d, kInk);
        draw_countdown(card, left, length, d);
    } else {
        draw_text("Interstitial - close to continue", cx, card.y + card.h * 0.62f, 24 * d, kInk);
    }
    // Drawn last, since the button overlaps the card's corner.
    draw_close_button(w, h);
}

}  // namespace

// Small screens stay at one pixel per point: 1920 x 1080 gives 1.5, 640 x 360 gives 1.
float density(int screen_w, int screen_h) { return std::max(1.0f, std::min(screen_w, screen_h) / 720.0f); }

Rect banner_rect(const AdSize& size, AdPosition position, int screen_w, int screen_h) {
    float d = density(screen_w, screen_h);
    int pw = 0, ph = 0;
    // Full width is the screen's width in points.
    resolve_size(size, int(screen_w / d), int(screen_h / d), pw, ph);
    // Back to pixels: a 320 x 50 banner at 1920 x 1080 becomes 480 x 75, and its centred left edge
    // is 720.
    float w = pw * d, h = ph * d;
    float left = 0, centre = (screen_w - w) / 2, right = screen_w - w;
    float top = 0, bottom = screen_h - h;
    switch (position) {
        case AdPosition::Top:
            return {centre, top, w, h};
        case AdPosition::Bottom:
            return {centre, bottom, w, h};
        case AdPosition::TopLeft:
            return {left, top, w, h};
        case AdPosition::TopRight:
            return {right, top, w, h};
        case AdPosition::BottomLeft:
            return {left, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
    }
    return {centre, top, w, h};
}

// A finger-sized control (a seventh of the shorter side: 48 CSS px or more
// on a phone held sideways) on the card's top-right corner, well inside the
// screen's edges, where notches and rounded corners cut into the view.
Rect close_button_rect(int screen_w, int screen_h) {
    // The seventh wins from 308 pixels up: a shorter side of 1080 gives about 154 against 66. The
    // factors 0.85 and 0.15 below follow the card in draw_full_screen() and must change with it.
    const float s = std::max(44 * density(screen_w, screen_h), std::min(screen_w, screen_h) / 7.0f);
    return {screen_w * 0.85f - s / 2, screen_h * 0.15f - s / 2, s, s};
}

AdsOverlay::~AdsOverlay() {
    // The pass refers to the service, which owns this presenter, so it must go before the service
    // does.
    if (overlay_id_ >= 0) render::remove_overlay(overlay_id_);
}

void AdsOverlay::attach(AdsService& service) {
    overlay_id_ = render::add_overlay(kOverlayOrder, [&service](int w, int h) {
        // press_at() and covers() rely on this size, so presses are judged by the last drawn
        // frame.
        service.set_screen_size(w, h);
        for (auto& b : service.banners())
            if (b.state == "shown" && b.loaded) draw_banner(b, w, h);
        if (const detail::AdState* ad = service.top_full_screen()) draw_full_screen(service, *ad, w, h);
    });
}

// An interstitial gets false however long it has been up, which leaves closing it to a press.
bool AdsOverlay::closes(const detail::AdState& ad, double shown_for, const AdsConfig& config) const {
    return ad.kind == detail::Kind::Rewarded && shown_for >= config.video_seconds;
}

}  // namespace engine::ads
