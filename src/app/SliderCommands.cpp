// `slide REF VALUE`: a finger puts itself on a slider's handle, drags it to
// VALUE and lifts, through the pointer path a player's finger takes. A
// hidden, covered or non-reacting slider is left as it is, with a note.
#include <algorithm>

#include "app/ScriptCommands.h"
#include "platform/input/InputPath.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Slider.h"

namespace tractor {

namespace {

constexpr int kFinger = 90;

// Where the handle's centre sits for a value, as the slider maps a drag back.
engine::Vec2 handle_at(const engine::Slider& s, const engine::ui::Rect& r, float value) {
    const float lo = std::min(s.min_value, s.max_value), hi = std::max(s.min_value, s.max_value);
    const float t = hi > lo ? std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f) : 0.5f;
    if (s.vertical) return {r.x + r.w * 0.5f, r.y + r.h - r.w * 0.5f - t * (r.h - r.w)};
    return {r.x + r.h * 0.5f + t * (r.w - r.h), r.y + r.h * 0.5f};
}

void slide(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 2, 2, "slide REF VALUE")) return;
    double value = 0;
    if (!parse_double(a[1], value)) return ctx.fail("slide: \"" + a[1] + "\" is not a number");
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return ctx.fail("slide: " + err);
    auto* s = o->get_component<engine::Slider>();
    if (!s) return ctx.fail("slide: no Slider on " + o->path());
    const engine::Vec2 window = engine::ui::screen_size();
    const engine::ui::Rect r = engine::ui::rect_of(*o, window);
    const engine::Vec2 from = handle_at(*s, r, s->value());
    if (engine::input::ad_takes_input() || engine::ui::hit_control(from, window) != s)
        return ctx.note(
            "slide: " + o->path() +
            " does not take the finger (hidden, covered, under a full-screen ad or not reacting)");
    const engine::Vec2 to = handle_at(*s, r, float(value));
    engine::input::pointer_down(kFinger, from);
    engine::input::pointer_move(kFinger, to);
    ctx.run_frames(1);
    engine::input::pointer_up(kFinger, to);
}

[[maybe_unused]] const bool registered = (register_script_command("slide", slide), true);

}  // namespace

}  // namespace tractor
