/*
 * Paints the active canvases with flat 2D shapes and glyph quads, reading each control's state
 * without changing it. Layout supplies the canvases from lowest to highest and their objects with
 * parents first, so later shapes cover earlier ones. For each object the enabled components are
 * drawn in their stored order, then its labels. Controls size their parts from their own
 * rectangle, while shadows, corner radii and font sizes use the canvas scale.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SteeringWheel.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiService.h"

namespace engine::ui {

namespace {

constexpr Color kShadow{0, 0, 0, 0.28f};
constexpr Color kDark{0.1f, 0.12f, 0.16f, 0.8f};
constexpr Color kAccent{1.0f, 0.72f, 0.1f, 1};

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A circle is a square whose corner radius is half its side. A radius of 0 or less draws nothing.
void circle(Vec2 centre, float r, Color c) {
    if (r > 0) draw2d::fill_rect(centre.x - r, centre.y - r, r * 2, r * 2, c, r);
}

// Screen angle in degrees, clockwise from +x (y points down).
Vec2 polar(Vec2 centre, float r, float deg) {
    float a = glm::radians(deg);
    return centre + Vec2(std::cos(a), std::sin(a)) * r;
}

// Places the block of lines as a whole by row, then each line by its own width by column. align 5
// gives row 1 and col 2: middle height, right edge. Three lines of 20 px in a rectangle 100 high
// start 20 px below its top.
void draw_text_block(const std::string& text, const std::string& font_path, float px, Color color, int align,
                     const Rect& r, bool shadow, float scale) {
    FontAtlas* atlas = FontAtlas::get(font_path, px);
    if (!atlas || text.empty()) return;
    align = std::clamp(align, 0, 8);
    auto lines = split_lines(text);
    float lh = atlas->line_height();
    float total = lh * float(lines.size());
    int row = align / 3, col = align % 3;
    float top = row == 0 ? r.y : row == 1 ? r.y + (r.h - total) * 0.5f : r.y + r.h - total;
    auto draw_pass = [&](Vec2 offset, Color c) {
        for (size_t i = 0; i < lines.size(); ++i) {
            float w = atlas->measure(lines[i]);
            float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
            // Rounded to whole pixels, as is x below, so glyphs do not land between pixels.
            float baseline = std::round(top + lh * float(i) + atlas->ascent() + offset.y);
            atlas->layout(lines[i], std::round(x + offset.x), baseline, [&](const GlyphQuad& q) {
                draw2d::draw_texture(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0, atlas->texture(), c, q.uv);
            });
        }
    };
    // The shadow pass covers all lines before the text pass begins, so the shadow of one line
    // cannot darken the text of another.
    if (shadow) {
        float d = std::max(1.0f, 2.0f * scale);
        draw_pass({d, d}, {0, 0, 0, 0.55f * color.a});
    }
    draw_pass({0, 0}, color);
}

std::string font_path(const std::shared_ptr<Font>& font) {
    if (font) return font->path;
    // Loaded on first use and kept for the rest of the process.
    static const std::shared_ptr<Font> fallback = AssetTraits<Font>::load(kDefaultFont);
    return fallback ? fallback->path : std::string();
}

void draw_image(const Image& img, const GameObject& obj, const Rect& r, float scale) {
    Color c = img.color;
    // A Button has no drawing of its own here; its state shows by tinting the Image on the same
    // object.
    if (auto* b = obj.get_component<Button>(); b && b->enabled()) {
        if (!b->interactable) {
            // Halfway to grey and 60% of the alpha: (1, 0.4, 0.1) has a grey of 0.5 and becomes
            // (0.75, 0.45, 0.3).
            float grey = (c.r + c.g + c.b) / 3.0f;
            c = {(c.r + grey) * 0.5f, (c.g + grey) * 0.5f, (c.b + grey) * 0.5f, c.a * 0.6f};
        } else if (b->pressed()) {
            c = darker(c, 0.75f);
        }
    }
    float radius = std::max(0.0f, img.radius * scale);
    // Drawn first so the panel covers all but the lower edge. The shadow's alpha is multiplied by
    // the panel's, so a faded panel casts a faint one.
    if (img.shadow) draw2d::fill_rect(r.x, r.y + 4 * scale, r.w, r.h, with_alpha(kShadow, c.a), radius);
    if (img.texture)
        draw2d::draw_texture(r.x, r.y, r.w, r.h, img.texture, c, {0, 0, 1, 1}, radius);
    else
        draw2d::fill_rect(r.x, r.y, r.w, r.h, c, radius);
}

// The knob's centre stops half a knob short of each end, the same travel that Slider::drag_to
// uses, so the knob stays under the pointer. The two must change together.
void draw_slider(const Slider& s, const Rect& r) {
    float t = std::clamp(s.normalized(), 0.0f, 1.0f);
    float knob = s.vertical ? r.w : r.h;
    float thick = knob * 0.36f;
    Color fade = s.reacts() ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.5f};
    auto tint = [&](Color c) { return Color{c.r, c.g, c.b, c.a * fade.a}; };
    if (!s.vertical) {
        // In a rectangle 200 x 40 at x 0, x0 is 20 and x1 is 180, so a t of 0.25 puts the knob at
        // 60.
        float x0 = r.x + knob * 0.5f, x1 = r.x + r.w - knob * 0.5f;
        float cy = r.y + r.h * 0.5f, hx = x0 + (x1 - x0) * t;
        draw2d::fill_rect(r.x, cy - thick * 0.5f, r.w, thick, tint(s.track_color), thick * 0.5f);
        draw2d::fill_rect(r.x, cy - thick * 0.5f, hx - r.x, thick, tint(s.fill_color), thick * 0.5f);
        circle({hx, cy + knob * 0.06f}, knob * 0.46f, tint(kShadow));
        circle({hx, cy}, knob * 0.44f, tint(s.pressed() ? darker(s.handle_color, 0.85f) : s.handle_color));
        circle({hx, cy}, knob * 0.16f, tint(s.fill_color));
    } else {
        // y points down, so the range runs from y0 at the bottom to y1 at the top. In a rectangle
        // 40 x 200 at y 0, a t of 0.25 puts the knob at 180 - 160 * 0.25 = 140, and the fill
        // covers the 60 px below it.
        float y0 = r.y + r.h - knob * 0.5f, y1 = r.y + knob * 0.5f;
        float cx = r.x + r.w * 0.5f, hy = y0 + (y1 - y0) * t;
        draw2d::fill_rect(cx - thick * 0.5f, r.y, thick, r.h, tint(s.track_color), thick * 0.5f);
        draw2d::fill_rect(cx - thick * 0.5f, hy, thick, r.y + r.h - hy, tint(s.fill_color), thick * 0.5f);
        circle({cx, hy + knob * 0.06f}, knob * 0.46f, tint(kShadow));
        circle({cx, hy}, knob * 0.44f, tint(s.pressed() ? darker(s.handle_color, 0.85f) : s.handle_color));
        circle({cx, hy}, knob * 0.16f, tint(s.fill_color));
    }
}

void draw_touch_button(const TouchButton& b, const Rect& r, float scale) {
    float radius = std::min(r.w, r.h) * 0.3f;
    Color c = b.lit() ? b.pressed_color : b.color;
    draw2d::fill_rect(r.x, r.y + 4 * scale, r.w, r.h, kShadow, radius);
    draw2d::fill_rect(r.x, r.y, r.w, r.h, c, radius);
    // A lighter rim makes the button read as a raised key.
    float rim = std::max(1.0f, 3 * scale);
    draw2d::fill_rect(r.x + rim, r.y + rim, r.w - 2 * rim, (r.h - 2 * rim) * 0.5f, {1, 1, 1, 0.08f},
                      std::max(0.0f, radius - rim));
    std::string label = b.shown_label();
    // A label of up to three bytes whose first byte has the high bit set is treated as one symbol,
    // as an arrow is in UTF-8, and drawn larger than a word.
    bool sign = !label.empty() && label.size() <= 3 && (label[0] & 0x80);
    float px = std::min(r.w, r.h) * (sign ? 0.45f : 0.26f);
    // Long words shrink to keep a margin inside the key.
    if (FontAtlas* atlas = FontAtlas::get(font_path(nullptr), px)) {
        float w = atlas->measure(label);
        // In a key 100 px square a word starts at 26 px; if it measures 120 wide, it shrinks to 26
        // * 80 / 120, about 17 px.
        if (w > r.w * 0.8f) px *= r.w * 0.8f / w;
    }
    draw_text_block(label, font_path(nullptr), px, {1, 1, 1, 1}, 4, r, true, scale);
}

// Built from discs laid over each other: the dark one at 0.8 R leaves a rim 0.2 R wide, and the
// hub goes on after the spokes to hide their inner ends.
void draw_wheel(const SteeringWheel& w, const Rect& r) {
    Vec2 c = r.center();
    float R = std::min(r.w, r.h) * 0.5f;
    circle(c + Vec2(0, R * 0.04f), R, kShadow);
    circle(c, R, w.color);
    circle(c, R * 0.8f, kDark);
    // A positive angle turns the spokes and the rim mark clockwise, because y points down.
    float a = w.angle();
    // Spokes as rows of overlapping dots: they turn with the wheel.
    for (float spoke : {0.0f, 90.0f, 180.0f})
        for (float k = 0.3f; k < 0.82f; k += 0.035f) circle(polar(c, R * k, spoke + a), R * 0.07f, w.color);
    circle(c, R * 0.3f, w.color);
    circle(c, R * 0.2f, kDark);
    // At angle 0 the spokes point right, down and left, and this mark sits at the top of the rim
    // to show how far the wheel is turned.
    circle(polar(c, R * 0.9f, -90 + a), R * 0.085f, kAccent);
}

void draw_joystick(const Joystick& j, const Rect& r) {
    Vec2 c = r.center();
    float R = std::min(r.w, r.h) * 0.5f;
    circle(c, R, with_alpha(j.color, 0.45f));
    circle(c, R * 0.92f, kDark);
    // walk's y is positive up the screen, hence the minus. At full deflection along one axis the
    // knob reaches 0.55 R + 0.4 R = 0.95 R, still inside the base.
    Vec2 knob = c + Vec2(j.walk().x, -j.walk().y) * (R * 0.55f);
    circle(knob + Vec2(0, R * 0.04f), R * 0.42f, kShadow);
    circle(knob, R * 0.4f, j.held() ? kAccent : j.color);
}

void draw_node(const UiNode& n, float scale) {
    const GameObject& obj = *n.object;
    for (auto& comp : obj.components()) {
        // Each matching component is drawn, so an Image and a Slider on one object both appear, in
        // component order.
        if (!comp->enabled()) continue;
        Component* c = comp.get();
        if (auto* img = dynamic_cast<Image*>(c))
            draw_image(*img, obj, n.rect, scale);
        else if (auto* s = dynamic_cast<Slider*>(c))
            draw_slider(*s, n.rect);
        else if (auto* tb = dynamic_cast<TouchButton*>(c))
            draw_touch_button(*tb, n.rect, scale);
        else if (auto* w = dynamic_cast<SteeringWheel*>(c))
            draw_wheel(*w, n.rect);
        else if (auto* j = dynamic_cast<Joystick*>(c))
            draw_joystick(*j, n.rect);
    }
    // Labels go over everything else of their object.
    for (auto* t : obj.get_components<Text>())
        if (t->enabled())
            draw_text_block(t->text, font_path(t->font), t->size * scale, t->color, t->align, n.rect,
                            t->shadow, scale);
}

}  // namespace

void draw_canvases(int width, int height) {
    Vec2 window{float(width), float(height)};
    // Stored before layout so that pointer events are tested against the size last drawn.
    set_screen_size(window);
    for (Canvas* c : canvases()) {
        float scale = canvas_scale(*c, window);
        for (const UiNode& n : draw_order(*c, window)) draw_node(n, scale);
    }
}

}  // namespace engine::ui
