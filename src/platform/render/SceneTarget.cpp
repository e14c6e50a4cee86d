/*
 * Gives the 3D passes of a frame a framebuffer of their own and then carries the picture to
 * framebuffer 0. begin picks the size, has resize rebuild the buffers when the size or the look
 * differs, and leaves the target bound; end blits it across, by way of a single-sample copy if it
 * was multisampled, or hands it to filter_edges. end acts only after a begin that returned true,
 * and setting the viewport to the scaled size is left to the caller.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/Shaders.h"

namespace engine::render {

namespace {

bool same(const SceneLook& a, const SceneLook& b) {
    return a.scale == b.scale && a.samples == b.samples && a.edge_filter == b.edge_filter;
}

}  // namespace

// On failure the names already made stay in b for the caller to free; resize does that through
// release. Either way framebuffer 0 is bound on return.
bool SceneTarget::make(Buffer& b, int w, int h, int samples, bool texture, bool depth) {
    glGenFramebuffers(1, &b.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    b.texture = texture;
    if (texture) {
        glGenTextures(1, &b.colour);
        glBindTexture(GL_TEXTURE_2D, b.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.colour, 0);
    } else {
        glGenRenderbuffers(1, &b.colour);
        glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
        // A count of 0 asks for plain single-sample storage; with 1 the driver may give a
        // multisampled buffer, which a blit cannot stretch.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
    }
    if (depth) {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w,
                                         h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void SceneTarget::free(Buffer& b) {
    if (b.fbo) glDeleteFramebuffers(1, &b.fbo);
    if (b.colour && b.texture) glDeleteTextures(1, &b.colour);
    if (b.colour && !b.texture) glDeleteRenderbuffers(1, &b.colour);
    if (b.depth) glDeleteRenderbuffers(1, &b.depth);
    // Zeroed names make a second free do nothing.
    b = {};
}

bool SceneTarget::resize(int w, int h, const SceneLook& look) {
    if (draw_.fbo && w == w_ && h == h_ && same(look, look_)) return true;
    free(draw_);
    free(resolve_);
    const bool multisampled = look.samples > 1;
    // Multisampling wins when both are asked for: the colour is then a renderbuffer, and end
    // resolves it instead of running the edge pass.
    bool ok = make(draw_, w, h, look.samples, look.edge_filter && !multisampled, true);
    if (ok && multisampled) ok = make(resolve_, w, h, 1, false, false);
    if (ok && look.edge_filter && !edge_prog_) {
        edge_prog_ = gl::build_program(shaders::edge_vs, shaders::edge_fs, "edge filter");
        glGenVertexArrays(1, &vao_);
        ok = edge_prog_ != 0;
    }
    if (!ok) {
        // Drawn straight to the window from then on.
        log::error("render: no offscreen target for the 3D view; drawing it on the window as it is");
        release();
        // release does not clear this, so begin keeps returning false for the rest of the object's
        // life.
        failed_ = true;
        return false;
    }
    w_ = w;
    h_ = h;
    look_ = look;
    return true;
}

bool SceneTarget::begin(int width, int height, const SceneLook& look, int& scaled_w, int& scaled_h) {
    active_ = false;
    scaled_w = width;
    scaled_h = height;
    const bool needed = look.scale < 0.999f || look.samples > 1 || look.edge_filter;
    if (!needed || failed_) return false;
    const float scale = std::min(look.scale, 1.0f);
    // At 0.5 a 1280x720 window gives 640x360. The floor of 1 keeps a tiny or zero-sized window
    // from asking for an empty attachment, which would be incomplete.
    int w = std::max(1, int(float(width) * scale)), h = std::max(1, int(float(height) * scale));
    if (!resize(w, h, look)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, draw_.fbo);
    scaled_w = w;
    scaled_h = h;
    active_ = true;
    return true;
}

void SceneTarget::end(int width, int height) {
    if (!active_) return;
    active_ = false;
    if (draw_.texture) {
        filter_edges(width, height);
        return;
    }
    GLuint source = draw_.fbo;
    if (resolve_.fbo) {
        // A multisampled buffer resolves only into one of its own size and
        // format; the copy then goes to the window like any other.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size the pixels are copied exactly; otherwise the stretch blends neighbours.
    const GLenum filter = w_ == width && h_ == height ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Depth test, culling and blending stay off afterwards, so later drawing has to set what it needs.
void SceneTarget::filter_edges(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(edge_prog_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draw_.colour);
    // A sampler object left on the unit would override the texture's own linear, clamped reads.
    glBindSampler(0, 0);
    glUniform1i(gl::uniform(edge_prog_, "u_scene"), 0);
    glUniform2f(gl::uniform(edge_prog_, "u_texel"), 1.0f / float(w_), 1.0f / float(h_));
    // The array holds no attributes, since edge_vs makes its corners from gl_VertexID, but a core
    // context draws nothing without one bound.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void SceneTarget::release() {
    free(draw_);
    free(resolve_);
    if (edge_prog_) glDeleteProgram(edge_prog_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    edge_prog_ = vao_ = 0;
    w_ = h_ = 0;
}

}  // namespace engine::render
