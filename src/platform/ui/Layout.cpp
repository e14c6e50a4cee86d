/*
 * Turns anchors, pivots and sizes into pixel rectangles and gathers the objects to draw. A
 * rectangle is found either by walking down a whole canvas (collect) or along one object's
 * ancestors (rect_of); both start from the full window at the canvas and go through child_rect, so
 * drawing and pointer tests agree. The stored window size belongs to the current engine context,
 * and the rectangle functions take their size as an argument instead of reading it.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace engine::ui {

namespace {

struct Screen {
    Vec2 size{1280, 720};
};
Vec2& screen() { return EngineContext::current().state<Screen>().size; }

// Each bad anchor or pivot name is reported once, not every frame.
void report_bad_name(const GameObject& obj, const std::string& what, const std::string& name) {
    static std::set<std::string> reported;
    std::string line = obj.path() + ": unknown UI " + what + " \"" + name + "\"; centre used";
    if (reported.insert(line).second) log::error(line);
}

// lo and hi are fractions of the parent, and width and height add to the span between them. With
// lo.x 0, hi.x 1, a parent 1280 wide at 0, width -40, x 0, a centre pivot and scale 1, the result
// is 1240 wide and starts at 20.
Rect place(const Rect& parent, const GameObject& obj, const UiRect& r, float scale) {
    Vec2 lo{0.5f, 0.5f}, hi{0.5f, 0.5f};
    if (!anchor_span(r.anchor, lo, hi)) report_bad_name(obj, "anchor", r.anchor);
    Vec2 pivot = (lo + hi) * 0.5f;
    if (!r.pivot.empty() && !pivot_point(r.pivot, pivot)) report_bad_name(obj, "pivot", r.pivot);
    Vec2 origin{parent.x, parent.y}, extent{parent.w, parent.h};
    Vec2 a = origin + extent * lo, b = origin + extent * hi;
    Vec2 size = (b - a) + Vec2(r.width, r.height) * scale;
    size = glm::max(size, Vec2(0));
    Vec2 at = a + (b - a) * pivot + Vec2(r.x, r.y) * scale;
    Vec2 top_left = at - size * pivot;
    return {top_left.x, top_left.y, size.x, size.y};
}

Rect child_rect(const Rect& parent, const GameObject& obj, float scale) {
    const UiRect* r = obj.get_component<UiRect>();
    // Without an enabled UiRect an object takes its parent's rectangle, so a plain grouping object
    // leaves its children's layout unchanged.
    if (!r || !r->enabled()) return parent;
    return place(parent, obj, *r, scale);
}

void collect(GameObject& obj, const Rect& rect, float scale, std::vector<UiNode>& out) {
    out.push_back({&obj, rect});
    for (auto& c : obj.children())
        if (c->active_self() && !c->is_destroyed()) collect(*c, child_rect(rect, *c, scale), scale, out);
}

// Root canvases of a subtree in scene order; inactive branches are skipped.
void find_canvases(GameObject& obj, std::vector<Canvas*>& out) {
    if (!obj.active_self() || obj.is_destroyed()) return;
    if (auto* c = obj.get_component<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        // The search stops here: a canvas nested below is not listed, and its objects are drawn as
        // part of this one.
        return;
    }
    for (auto& ch : obj.children()) find_canvases(*ch, out);
}

}  // namespace

Vec2 screen_size() { return screen(); }

void set_screen_size(Vec2 px) {
    // A zero, negative or non-finite size is ignored and the last good one stays.
    if (px.x > 0 && px.y > 0 && std::isfinite(px.x) && std::isfinite(px.y)) screen() = px;
}

float canvas_scale(const Canvas& canvas, Vec2 window_px) {
    if (canvas.reference_width <= 0 || canvas.reference_height <= 0) return 1;
    // The smaller ratio lets the whole reference area fit: 1920 x 1080 in a 1280 x 800 window
    // gives min(0.667, 0.741) = 0.667.
    float s = std::min(window_px.x / canvas.reference_width, window_px.y / canvas.reference_height);
    return std::isfinite(s) && s > 0 ? s : 1;
}

// Climbs to the root and keeps overwriting found, so the outermost enabled canvas wins, as in
// find_canvases.
Canvas* canvas_of(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->get_component<Canvas>(); c && c->enabled()) found = c;
    return found;
}

Rect rect_of(const GameObject& obj, Vec2 window_px) {
    Rect whole{0, 0, window_px.x, window_px.y};
    Canvas* canvas = canvas_of(obj);
    if (!canvas) return whole;
    float scale = canvas_scale(*canvas, window_px);
    std::vector<const GameObject*> chain;
    // Gathered from the object upwards and applied in reverse, since each rectangle needs its
    // parent's first. The canvas object is left out because it fills the window.
    for (const GameObject* o = &obj; o && o != &canvas->object(); o = o->parent()) chain.push_back(o);
    Rect r = whole;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = child_rect(r, **it, scale);
    return r;
}

std::vector<Canvas*> canvases() {
    std::vector<Canvas*> out;
    if (!World::has_current()) return out;
    World& w = World::current();
    for (Scene* sc : {&w.scene(), &w.persistent()})
        for (auto& r : sc->roots()) find_canvases(*r, out);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

std::vector<UiNode> draw_order(const Canvas& canvas, Vec2 window_px) {
    std::vector<UiNode> out;
    collect(canvas.object(), {0, 0, window_px.x, window_px.y}, canvas_scale(canvas, window_px), out);
    return out;
}

}  // namespace engine::ui
