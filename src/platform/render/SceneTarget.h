#pragma once
// An offscreen colour and depth target for drawing the 3D view smaller than
// the window; end() stretches it over the window, where the UI is then drawn
// at full size. Needs a current GL context.
#include "platform/render/GlUtil.h"

namespace engine::render {

class SceneTarget {
public:
    // Binds a target of the scaled size and gives that size; false (the
    // window's own buffer stays bound) when scale is 1 or no target can be made.
    bool begin(int width, int height, float scale, int& scaled_w, int& scaled_h);
    // Stretches the target over the window's buffer and binds that buffer.
    void end(int width, int height);
    // The framebuffer the 3D passes draw into (0: the window's).
    GLuint bound() const { return active_ ? fbo_ : 0; }
    void release();

private:
    bool resize(int w, int h);
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
    bool active_ = false, failed_ = false;
};

}  // namespace engine::render
