#pragma once
// Draws every active canvas in the game window: an overlay pass of the
// renderer (render/Overlay.h) above the 3D view and below the ad overlays.
// Window runs only; the headless run has no UI drawing, while layout,
// hit-testing and the pointer path work the same.
#include <memory>

#include "platform/core/Service.h"

namespace engine {

// The overlay order of the UI pass; ad overlays use a higher one.
inline constexpr int kUiOverlayOrder = 100;

std::unique_ptr<Service> make_ui_service();

namespace ui {
// Draws the active canvases into a window of that size (inside an overlay pass).
void draw_canvases(int width, int height);
}  // namespace ui

}  // namespace engine
