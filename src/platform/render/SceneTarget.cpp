/*
 * Draws the 3D view into a smaller framebuffer, then stretches its colour over the window. begin()
 * picks the size and has resize() keep or rebuild the buffers; end() blits and rebinds the
 * window's buffer, doing nothing unless begin() returned true. One failed build sets failed_,
 * which even release() leaves set, so later frames draw straight to the window.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace engine::render {

bool SceneTarget::resize(int w, int h) {
    if (fbo_ && w == w_ && h == h_) return true;
    release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Both outcomes leave the window's buffer bound, so begin() binds fbo_ itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Drawn at full size from then on.
        log::error("render: no offscreen target for the scaled 3D view; drawing it at full size");
        release();
        failed_ = true;
        return false;
    }
    w_ = w;
    h_ = h;
    return true;
}

bool SceneTarget::begin(int width, int height, float scale, int& scaled_w, int& scaled_h) {
    active_ = false;
    scaled_w = width;
    scaled_h = height;
    if (scale >= 0.999f || failed_) return false;
    // Sizes truncate: 1281 at 0.5 gives 640. The floor of 1 avoids a zero-sized attachment, which
    // would be incomplete and set failed_.
    int w = std::max(1, int(float(width) * scale)), h = std::max(1, int(float(height) * scale));
    if (!resize(w, h)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    scaled_w = w;
    scaled_h = h;
    active_ = true;
    return true;
}

void SceneTarget::end(int width, int height) {
    if (!active_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL_LINEAR is allowed because only colour is copied; a depth blit requires GL_NEAREST.
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    active_ = false;
}

void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make the next resize() rebuild.
    fbo_ = colour_ = depth_ = 0;
    w_ = h_ = 0;
}

}  // namespace engine::render
