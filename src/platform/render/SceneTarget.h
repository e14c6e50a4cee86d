#pragma once
// An offscreen colour and depth target for the 3D view: drawn smaller than
// the window and stretched over it (the low level), multisampled and resolved
// (the high level), or drawn at full size and put on the window through a
// pass that softens its edges (the medium level). The UI is then drawn on the
// window at full size. Needs a current GL context.
#include "platform/render/GlUtil.h"

namespace engine::render {

struct SceneLook {
    float scale = 1;           // 3D view size against the window
    int samples = 1;           // multisampling (1: none)
    bool edge_filter = false;  // the screen pass over edges
};

class SceneTarget {
public:
    // Binds a target for the look and gives the size to draw at; false (the
    // window's own buffer stays bound) when the look needs none or no target
    // can be made.
    bool begin(int width, int height, const SceneLook& look, int& scaled_w, int& scaled_h);
    // Puts the target on the window's buffer and binds that buffer.
    void end(int width, int height);
    // The framebuffer the 3D passes draw into (0: the window's).
    GLuint bound() const { return active_ ? draw_.fbo : 0; }
    void release();

private:
    struct Buffer {
        GLuint fbo = 0, colour = 0, depth = 0;
        bool texture = false;  // colour is a texture (else a renderbuffer)
    };
    bool resize(int w, int h, const SceneLook& look);
    static bool make(Buffer& b, int w, int h, int samples, bool texture, bool depth);
    static void free(Buffer& b);
    void filter_edges(int width, int height);
    Buffer draw_, resolve_;  // resolve_: the multisampled view's single-sample copy
    GLuint edge_prog_ = 0;
    GLuint vao_ = 0;
    int w_ = 0, h_ = 0;
    SceneLook look_;
    bool active_ = false, failed_ = false;
};

}  // namespace engine::render
