/*
 * Collects tinted, textured rectangles in one vertex list and draws them with a single shader
 * program. run_overlays opens each pass, the draw2d calls append through push_rect, and flush
 * sends the list when the texture or clip changes or the pass ends. All of this shares one static
 * Batch, which init must fill, with a current GL context, before overlays run.
 */
#include "platform/render/Draw2D.h"

#include <vector>

#include "platform/render/Draw2DBackend.h"
#include "platform/render/GlUtil.h"
#include "platform/render/OverlayList.h"
#include "platform/render/Shaders.h"

namespace engine {

namespace {

// Has to equal the sum of the attribute sizes in init, and push_rect must write the values in that
// same order.
constexpr int kFloatsPerVertex = 13;  // position 2, uv 2, colour 4, local 2, shape 3

struct Batch {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint u_screen = -1, u_texture = -1;
    std::vector<float> vertices;
    GLuint texture = 0;
    bool in_pass = false;
    int width = 0, height = 0;
};

Batch& batch() {
    static Batch b;
    return b;
}

void flush() {
    Batch& b = batch();
    if (b.vertices.empty()) return;
    glUseProgram(b.program);
    glUniform2f(b.u_screen, float(b.width), float(b.height));
    glUniform1i(b.u_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(float)), b.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices.size() / kFloatsPerVertex));
    b.vertices.clear();
}

void push_rect(float x, float y, float w, float h, GLuint tex, Color c, Vec4 uv, float radius) {
    Batch& b = batch();
    if (!b.in_pass || w <= 0 || h <= 0) return;
    // A draw call binds one texture, so rectangles queued with the old one go out first. Grouping
    // calls by texture saves draw calls.
    if (tex != b.texture) {
        flush();
        b.texture = tex;
    }
    float hw = w * 0.5f, hh = h * 0.5f;
    // Limits the radius to half the shorter side: a 100 x 20 rectangle asked for 30 gets 10.
    radius = std::min(radius, std::min(hw, hh));
    const float corners[4][4] = {
        {x, y, uv.x, uv.y}, {x + w, y, uv.z, uv.y}, {x + w, y + h, uv.z, uv.w}, {x, y + h, uv.x, uv.w}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        const float* p = corners[k];
        // The last five values are the corner's offset from the centre, the half size and the
        // radius. The top-left corner of a 100 x 20 rectangle gets (-50, -10, 50, 10, radius).
        b.vertices.insert(b.vertices.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a, p[0] - (x + hw),
                                             p[1] - (y + hh), hw, hh, radius});
    }
}

}  // namespace

namespace draw2d {

void fill_rect(float x, float y, float w, float h, Color color, float radius) {
    if (!batch().in_pass) return;
    // The white texture lets plain rectangles use the same shader and vertex layout as textured
    // ones.
    push_rect(x, y, w, h, render::gl::white_texture(), color, {0, 0, 1, 1}, radius);
}

void draw_texture(float x, float y, float w, float h, const std::string& texture, Color tint, Vec4 uv,
                  float radius) {
    draw_texture(x, y, w, h, AssetTraits<Texture>::load(texture), tint, uv, radius);
}

void draw_texture(float x, float y, float w, float h, const std::shared_ptr<Texture>& texture, Color tint,
                  Vec4 uv, float radius) {
    // Tested before the lookup, so a call outside a pass doesn't request a GL texture.
    if (!batch().in_pass) return;
    GLuint id = render::gl::texture(texture);
    push_rect(x, y, w, h, id ? id : render::gl::white_texture(), tint, uv, radius);
}

void set_clip(float x, float y, float w, float h) {
    Batch& b = batch();
    if (!b.in_pass) return;
    // Rectangles already queued must be drawn under the clip that was set when they were added.
    flush();
    if (w <= 0 || h <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL measures the scissor box from the bottom edge: with height 600, y = 50 and h = 100 the
    // box starts at 450.
    glScissor(GLint(x), GLint(float(b.height) - (y + h)), GLsizei(w), GLsizei(h));
}

}  // namespace draw2d

namespace render::draw2d_backend {

bool init() {
    Batch& b = batch();
    b.program = gl::build_program(shaders::ui_vs, shaders::ui_fs, "ui");
    if (!b.program) return false;
    b.u_screen = gl::uniform(b.program, "u_screen");
    b.u_texture = gl::uniform(b.program, "u_texture");
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    const int sizes[5] = {2, 2, 4, 2, 3};
    size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                              reinterpret_cast<void*>(offset * sizeof(float)));
        // The running offsets are 0, 2, 4, 8 and 10 floats.
        offset += size_t(sizes[i]);
    }
    glBindVertexArray(0);
    return true;
}

void shutdown() {
    Batch& b = batch();
    glDeleteBuffers(1, &b.vbo);
    glDeleteVertexArrays(1, &b.vao);
    glDeleteProgram(b.program);
    // Clears the deleted GL names along with the queued vertices, so init can start afresh.
    b = Batch{};
}

void run_overlays(int width, int height) {
    Batch& b = batch();
    b.width = width;
    b.height = height;
    // Copy: a pass may add or remove passes while it draws.
    auto passes = overlay_passes();
    for (auto& p : passes) {
        b.in_pass = true;
        p.draw(width, height);
        // Flushes while the pass's own clip is still set; the scissor test is turned off
        // afterwards so the next pass starts unclipped.
        flush();
        b.in_pass = false;
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace render::draw2d_backend

}  // namespace engine
