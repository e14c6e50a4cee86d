#pragma once
// UI layout as pure code: rectangles in window pixels for any window size,
// and the drawing order of every active canvas. No window or GL needed.
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Canvas;
}  // namespace engine

namespace engine::ui {

// The window size the pointer router and the drawing use; 1280 x 720 until
// the window (or a test) says otherwise.
Vec2 screen_size();
void set_screen_size(Vec2 px);

// Reference units to pixels for a canvas in a window.
float canvas_scale(const Canvas& canvas, Vec2 window_px);
// The canvas an object belongs to (nearest ancestor, itself included).
Canvas* canvas_of(const GameObject& obj);
// An object's rectangle in window pixels; the whole window for an object
// outside any canvas.
Rect rect_of(const GameObject& obj, Vec2 window_px);

// Active root canvases (not inside another canvas), lowest sort_order first,
// in scene order within a sort order (persistent objects last).
std::vector<Canvas*> canvases();

struct UiNode {
    GameObject* object;
    Rect rect;
};
// One canvas's active objects in drawing order (parents before children,
// children in order), the canvas object first, with their rectangles.
std::vector<UiNode> draw_order(const Canvas& canvas, Vec2 window_px);

}  // namespace engine::ui
