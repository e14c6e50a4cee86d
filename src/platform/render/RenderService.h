#pragma once
// The renderer as an engine service. A backend (backends/sdl_gl) opens the
// window and its GL context and pumps its events in begin_frame; the GL half
// draws the active cameras, overlays and screenshots in end_frame.
// The headless run and tests select NullRender (render/NullRender.h); the
// GL half is render/GlRenderService.h.
#include <memory>
#include <string>

#include "platform/core/Service.h"

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Tractor";
    // Ask for OpenGL ES 3.0 (the phone path) instead of desktop GL 3.3 core.
    // Desktop GL falls back to it by itself when 3.3 core is not offered.
    bool gles = false;
    // Wait until each frame is fully drawn before end_frame returns, so a
    // benchmark times the drawing and not just the queueing of it.
    bool finish_frames = false;
};

// What the last frame drew (benchmarks print it).
struct RenderStats {
    long triangles = 0;
    int draw_calls = 0;
    int culled = 0;  // objects and terrain chunks skipped outside the view
    // What a bare program needs to draw the same frame: the share of the
    // triangles drawn into the sun's depth, its side (0: no shadows), and
    // the size the 3D view was drawn at before it was stretched over the window.
    long shadow_triangles = 0;
    int shadow_map = 0;
    int view_width = 0, view_height = 0;
};

class RenderService : public Service {
public:
    // Rendered frames since the window opened (the first frame is 1).
    virtual long frames_drawn() const = 0;
    virtual RenderStats last_stats() const = 0;
};

}  // namespace engine
