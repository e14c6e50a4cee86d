#pragma once
// Screenshots of rendered frames (the --screenshot FILE --frames N option and
// the window tests).
#include <string>
#include <vector>

namespace engine::render {

// Writes the Nth rendered frame (1 = the first) as a PNG. When quit_after is
// set, app::quit() is asked once it is written, so the run ends there.
// A frame already drawn is never taken: an error line is logged instead.
void request_screenshot(const std::string& path, long frame, bool quit_after = true);
// Whether the requested screenshot has been written (false while pending or failed).
bool screenshot_written();

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows top to bottom
    // {r, g, b, a} at (x, y); all zero outside the image.
    const unsigned char* at(int x, int y) const;
};
// Draws the current scene and overlays now, without showing it, and returns
// the pixels (empty headless or before the window opens).
Image render_and_capture();

}  // namespace engine::render
