#pragma once
// Where a UI object sits inside its parent's rectangle, in the canvas's
// reference units (1280 x 720 unless the canvas says otherwise), y down.
//
// `anchor` picks a point (or a stretched span) of the parent: "top-left",
// "top", "top-right", "left", "center", "right", "bottom-left", "bottom",
// "bottom-right", or "stretch" (both axes), "stretch-top", "stretch-middle",
// "stretch-bottom" (across), "stretch-left", "stretch-center", "stretch-right"
// (down). `pivot` is the point of the object itself that is placed at the
// anchor plus (x, y); empty means the same name as the anchor. On a stretched
// axis `width`/`height` are added to the parent's extent (0: as wide as the
// parent, -40: 20 narrower on each side with a centred pivot).
// An object without a UiRect fills its parent.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class UiRect : public Component {
public:
    std::string anchor = "center";
    float x = 0;
    float y = 0;
    float width = 100;
    float height = 100;
    std::string pivot;
};

namespace ui {
// Anchor span (min, max) as fractions of the parent, from an anchor name;
// false for an unknown name.
bool anchor_span(const std::string& name, Vec2& min, Vec2& max);
// Pivot fractions for a pivot name (stretch names give their span's centre).
bool pivot_point(const std::string& name, Vec2& pivot);
}  // namespace ui

}  // namespace engine
