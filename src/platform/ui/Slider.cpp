#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Slider) {
    t.field("min_value", &Slider::min_value);
    t.field("max_value", &Slider::max_value);
    t.field("on_press", &Slider::on_press);
    t.field("on_release", &Slider::on_release);
    t.field("interactable", &Slider::interactable);
    t.field("vertical", &Slider::vertical);
    t.field("on_value_changed", &Slider::on_value_changed);
    t.field("track_color", &Slider::track_color);
    t.field("fill_color", &Slider::fill_color);
    t.field("handle_color", &Slider::handle_color);
    t.field("value", Slider::value_field());
}

namespace {

// The range as given, or turned round when a scene gives min above max.
void range(const Slider& s, float& lo, float& hi) {
    lo = std::min(s.min_value, s.max_value);
    hi = std::max(s.min_value, s.max_value);
}

void run(const std::vector<Binding>& bindings) {
    const std::vector<Binding> copy = bindings;
    for (const Binding& b : copy) b.invoke();
}

}  // namespace

void Slider::wake() {
    // A scene file may set the value before the range.
    float lo, hi;
    range(*this, lo, hi);
    value_ = std::isfinite(value_) ? std::clamp(value_, lo, hi) : lo;
}

void Slider::set_value(float v) {
    float lo, hi;
    range(*this, lo, hi);
    float clamped = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    if (clamped == value_) return;
    value_ = clamped;
    // A value-changed operation that sets the value again does not recurse.
    if (notifying_) return;
    notifying_ = true;
    const std::vector<Binding> copy = on_value_changed;
    for (const Binding& b : copy) {
        Binding with_value = b;
        with_value.arg = Value(value_);
        with_value.invoke();
    }
    notifying_ = false;
}

void Slider::press() {
    pressed_ = true;
    run(on_press);
}

void Slider::release() {
    pressed_ = false;
    run(on_release);
}

float Slider::normalized() const {
    float lo, hi;
    range(*this, lo, hi);
    return hi > lo ? (value_ - lo) / (hi - lo) : 0.0f;
}

void Slider::drag_to(Vec2 pos, const ui::Rect& rect) {
    // The handle is as thick as the track is tall, and its centre travels
    // between the two ends.
    float handle = vertical ? rect.w : rect.h;
    float travel = (vertical ? rect.h : rect.w) - handle;
    float t = 0.5f;
    if (travel > 0)
        t = vertical ? (rect.y + rect.h - handle * 0.5f - pos.y) / travel
                     : (pos.x - rect.x - handle * 0.5f) / travel;
    t = std::clamp(t, 0.0f, 1.0f);
    float lo, hi;
    range(*this, lo, hi);
    set_value(lo + t * (hi - lo));
}

void Slider::pointer_down(Vec2 pos, const ui::Rect& rect) {
    press();
    drag_to(pos, rect);
}

void Slider::pointer_move(Vec2 pos, const ui::Rect& rect) { drag_to(pos, rect); }

void Slider::pointer_up(Vec2, const ui::Rect&, bool) { release(); }

void Slider::pointer_cancel() {
    if (pressed_) release();
}

}  // namespace engine
