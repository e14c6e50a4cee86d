#pragma once
// The GL half of a window, shared by every windowed backend.
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace engine {

// What every GL window does, whichever library made it: draw, count frames,
// take the screenshots asked for, show the frame. It is the context's
// render service (render/Window.h and render/Screenshot.h reach it) while
// it lives.
class GlRenderService : public RenderService {
public:
    explicit GlRenderService(bool finish_frames);
    ~GlRenderService() override;

    // False, with one log line, when the renderer's shaders fail on this driver.
    bool init();
    long frames_drawn() const override { return frames_; }
    RenderStats last_stats() const override { return renderer_.stats(); }
    void end_frame() override;

    // Draws the frame now and reads it back, without showing it.
    render::Image capture();
    virtual void set_fullscreen(bool on) = 0;

protected:
    // The window's drawable size in pixels, its buffer swap and its
    // fullscreen flag, from the backend.
    virtual void drawable_size(int& w, int& h) const = 0;
    virtual void swap() = 0;
    void update_size();
    void note_fullscreen(bool on);
    // Backends free their GL context only after this.
    void shutdown();

private:
    void draw();
    void take_screenshot();

    render::Renderer renderer_;
    long frames_ = 0;
    bool finish_ = false;
    bool shut_down_ = false;
};

}  // namespace engine
