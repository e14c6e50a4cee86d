#pragma once
// 2D passes drawn after the 3D scene every frame: the UI canvas, ad overlays.
// Lower order draws first (underneath). Each pass is called with the window's
// drawable size in pixels and the GL state set for 2D drawing (no depth test,
// alpha blending, full-window viewport); draw with render/Draw2D.h.
#include <functional>

namespace engine::render {

// Returns an id for remove_overlay.
int add_overlay(int order, std::function<void(int width, int height)> draw);
void remove_overlay(int id);

}  // namespace engine::render
