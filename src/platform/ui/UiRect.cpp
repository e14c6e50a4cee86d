/*
 * Turns anchor and pivot names into fractions of a rectangle by way of one table, and registers
 * the UiRect fields by name. Pivot lookup goes through the anchor lookup, so both accept the same
 * names.
 */
#include "platform/ui/UiRect.h"

#include <array>
#include <utility>

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(UiRect) {
    t.field("anchor", &UiRect::anchor);
    t.field("x", &UiRect::x);
    t.field("y", &UiRect::y);
    t.field("width", &UiRect::width);
    t.field("height", &UiRect::height);
    t.field("pivot", &UiRect::pivot);
}

namespace ui {

namespace {

// Equal min and max give a point; where they differ on an axis, the rect stretches along it. Y
// runs down, so 0 is the top.
struct Span {
    const char* name;
    Vec2 min, max;
};

constexpr std::array<Span, 16> kSpans{{
    {"top-left", {0, 0}, {0, 0}},
    {"top", {0.5f, 0}, {0.5f, 0}},
    {"top-right", {1, 0}, {1, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 1}, {0, 1}},
    {"bottom", {0.5f, 1}, {0.5f, 1}},
    {"bottom-right", {1, 1}, {1, 1}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretch-top", {0, 0}, {1, 0}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}},
    {"stretch-bottom", {0, 1}, {1, 1}},
    {"stretch-left", {0, 0}, {0, 1}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}},
    {"stretch-right", {1, 0}, {1, 1}},
}};

}  // namespace

bool anchor_span(const std::string& name, Vec2& min, Vec2& max) {
    for (const Span& s : kSpans)
        if (name == s.name) {
            min = s.min;
            max = s.max;
            return true;
        }
    // min and max keep their old values here, so callers must check the result.
    return false;
}

bool pivot_point(const std::string& name, Vec2& pivot) {
    Vec2 lo, hi;
    if (!anchor_span(name, lo, hi)) return false;
    // For "stretch-top", (0, 0) and (1, 0) give (0.5, 0).
    pivot = (lo + hi) * 0.5f;
    return true;
}

}  // namespace ui

}  // namespace engine
