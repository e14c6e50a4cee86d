/*
 * Counts drawn frames against the steady clock and draws the averages as text on a dark panel.
 * Counting happens inside draw_frame_rate and just while the readout is shown; toggling restarts
 * the measurement. One static Readout holds all the state.
 */
#include "platform/ui/FrameRateReadout.h"

#include <chrono>
#include <cstdio>

#include "platform/render/Draw2D.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"

namespace engine::ui {

namespace {

using Clock = std::chrono::steady_clock;

struct Readout {
    bool shown = false;
    Clock::time_point window_start{}, last{};
    int frames = 0;
    char text[64] = "";
};

Readout& readout() {
    static Readout r;
    return r;
}

// Counts a drawn frame; the text changes every half second.
void count_frame(Readout& r) {
    const Clock::time_point now = Clock::now();
    // A default time point marks a window not started yet, so the first frame after a toggle opens
    // it.
    if (r.frames == 0 && r.window_start == Clock::time_point{}) r.window_start = now;
    ++r.frames;
    const double span = std::chrono::duration<double>(now - r.window_start).count();
    if (span >= 0.5) {
        // For example 30 frames in 0.5 s print as 60 FPS and 16.7 ms.
        std::snprintf(r.text, sizeof r.text, "%.0f FPS  %.1f ms  %s", double(r.frames) / span,
                      span * 1000.0 / double(r.frames), render::graphics_name(render::graphics()));
        r.frames = 0;
        r.window_start = now;
    }
}

}  // namespace

void toggle_frame_rate() {
    Readout& r = readout();
    r.shown = !r.shown;
    r.frames = 0;
    // Without this reset, the time spent hidden would count into the first average.
    r.window_start = {};
    std::snprintf(r.text, sizeof r.text, "... FPS  %s", render::graphics_name(render::graphics()));
}

bool frame_rate_shown() { return readout().shown; }

void draw_frame_rate(int /*width*/, int height) {
    Readout& r = readout();
    if (!r.shown) return;
    count_frame(r);
    static const auto font = AssetTraits<Font>::load("DejaVuSans-Bold");
    // A 1080 pixel high window gives 27 pixel text; below 560 the minimum of 14 holds.
    const float px = std::max(14.0f, float(height) / 40.0f);
    FontAtlas* atlas = font ? FontAtlas::get(font->path, px) : nullptr;
    if (!atlas) return;
    const float pad = px * 0.4f;
    draw2d::fill_rect(pad, pad, atlas->measure(r.text) + 2 * pad, atlas->line_height() + pad, {0, 0, 0, 0.6f},
                      pad);
    // The text starts one pad inside the panel from the left and half a pad from its top.
    atlas->layout(r.text, 2 * pad, pad * 1.5f + atlas->ascent(), [&](const GlyphQuad& q) {
        draw2d::draw_texture(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0, atlas->texture(), {1, 1, 0.6f, 1}, q.uv);
    });
}

}  // namespace engine::ui
