#pragma once
// A frame-rate readout in the window's top-left corner (F3 shows and hides
// it): frames a second and the mean frame time over the last half second,
// and the graphics level.
namespace engine::ui {

void toggle_frame_rate();
bool frame_rate_shown();
// The overlay pass that draws it (the UI service adds it over everything).
void draw_frame_rate(int width, int height);

}  // namespace engine::ui
