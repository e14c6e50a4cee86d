// A bare SDL2 / OpenGL program drawing a scene of the game's size: a textured
// ground grid over the lower half of the view, boxes standing on it up to the
// asked triangle count, a sky gradient and a sun shadow pass of the asked
// size and triangles, the 3D view at the asked size stretched over the window
// (as the game's lower graphics levels draw it), with no engine around it.
// The game's window figures are measured against it (same machine, same
// environment, same run).
//
//   bare_gl [--triangles N] [--shadow-triangles N] [--shadow-size N (0: none)]
//           [--view W H] [--frames N] [--figures FILE]
//   prints median and p95 frame ms (and appends them to FILE)
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace {

// Serves both passes: the view pass puts the camera matrix in u_vp, the shadow pass puts the
// light's there. Positions are already in world space, so there is no model matrix. The ground
// texture repeats every 5 units (1 / 0.2).
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_vp;
uniform mat4 u_light_vp;
out vec3 v_normal;
out vec4 v_light;
out vec2 v_uv;
void main() {
    v_normal = a_normal;
    v_light = u_light_vp * vec4(a_pos, 1.0);
    v_uv = a_pos.xz * 0.2;
    gl_Position = u_vp * vec4(a_pos, 1.0);
})";

// The light-space position goes from -1..1 to 0..1 to look up the shadow map. The 0.002 taken off
// its depth keeps surfaces from shadowing themselves; over the light's 399 unit depth range that
// is about 0.8 units. u_sun is the way the light travels, hence the minus sign.
const char* kFs = R"(#version 330 core
in vec3 v_normal;
in vec4 v_light;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform sampler2DShadow u_shadow;
uniform vec3 u_sun;
uniform int u_shadows;
out vec4 o_color;
void main() {
    vec3 q = v_light.xyz / v_light.w * 0.5 + 0.5;
    float lit = u_shadows != 0 ? texture(u_shadow, vec3(q.xy, q.z - 0.002)) : 1.0;
    float d = max(dot(normalize(v_normal), -u_sun), 0.0);
    vec3 albedo = texture(u_tex, v_uv).rgb;
    o_color = vec4(albedo * (0.35 + 0.65 * d * lit), 1.0);
})";

// The shadow framebuffer has no colour buffer, so this output goes nowhere; the pass is run for
// the depth the rasterizer writes.
const char* kDepthFs = R"(#version 330 core
out vec4 o_color;
void main() { o_color = vec4(1.0); })";

// One triangle, (-1,-1), (3,-1), (-1,3), covers the whole viewport without any vertex data. Its
// depth is 1.0, the far plane, so it can only show where no geometry was drawn.
const char* kSkyVs = R"(#version 330 core
out float v_y;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_y = p.y;
    gl_Position = vec4(p, 1.0, 1.0);
})";

// v_y is 0 at mid-height, so the clamp leaves the lower half one pale colour and the gradient runs
// over the upper half.
const char* kSkyFs = R"(#version 330 core
in float v_y;
out vec4 o_color;
void main() { o_color = vec4(mix(vec3(0.8, 0.88, 0.95), vec3(0.35, 0.55, 0.9), clamp(v_y, 0.0, 1.0)), 1.0); })";

GLuint shader(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// Compile status is not read in shader(); a shader that failed to compile shows up here as a
// failed link. The program is returned either way.
GLuint program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, vs));
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "bench_bare_gl: a shader did not link\n");
    return p;
}

// Appends triangles a-b-c and a-c-d, so the corners must be given in order round the edge. Each
// vertex is position then normal, 6 floats, the layout main() describes to GL.
void quad(std::vector<float>& v, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    for (glm::vec3 p : {a, b, c, a, c, d}) v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// A ground grid of cells x cells quads, then boxes (12 triangles each) until
// the triangle count is reached.
std::vector<float> scene(long triangles) {
    std::vector<float> v;
    const int cells = 48;
    const float size = 400, step = size / cells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            float x = -size / 2 + float(i) * step, z = -size / 2 + float(j) * step;
            quad(v, {x, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}, {x + step, 0, z}, {0, 1, 0});
        }
    // The grid takes 48 * 48 * 2 = 4608 triangles and the boxes are rounded up: 25000 leaves
    // 20392, which gives 1700 boxes and 25008 triangles in all. A request below 4608 still builds
    // the full grid; main() cuts the draw count instead.
    long left = std::max(0L, triangles - long(cells) * cells * 2);
    for (long k = 0; k < (left + 11) / 12; ++k) {
        // Rows of 40 boxes, 4 units apart, 40 rows deep. Box 1600 lands on box 0 again with the
        // same height, so larger counts add triangles but no new ground.
        float x = float(int(k % 40) - 20) * 4.0f, z = 6.0f + float(k / 40 % 40) * 4.0f;
        float h = 0.6f + float(k % 5) * 0.5f, r = 0.7f;
        // Corners 0-3 are the base and 4-7 the top, corner i + 4 standing above corner i.
        glm::vec3 p[8] = {{x - r, 0, z - r}, {x + r, 0, z - r}, {x + r, 0, z + r}, {x - r, 0, z + r},
                          {x - r, h, z - r}, {x + r, h, z - r}, {x + r, h, z + r}, {x - r, h, z + r}};
        quad(v, p[4], p[7], p[6], p[5], {0, 1, 0});
        quad(v, p[0], p[4], p[5], p[1], {0, 0, -1});
        quad(v, p[1], p[5], p[6], p[2], {1, 0, 0});
        quad(v, p[2], p[6], p[7], p[3], {0, 0, 1});
        quad(v, p[3], p[7], p[4], p[0], {-1, 0, 0});
        quad(v, p[0], p[1], p[2], p[3], {0, -1, 0});
    }
    return v;
}

// Nearest rank on a sorted copy, so the caller's order is kept: for 290 values the median is index
// 145 and the p95 index 275. v must not be empty, or size() - 1 wraps round.
double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// A shadow_triangles of -1 means the same as triangles, a shadow of 0 means no shadow pass, and a
// view size of 0 means the window's.
struct Options {
    long triangles = 25000, shadow_triangles = -1, frames = 300;
    int shadow = 1024, view_w = 0, view_h = 0;
    const char* figures = nullptr;
};

Options parse(int argc, char** argv) {
    Options o;
    // Stopping one short of argc guarantees every option a value; unknown words are passed over.
    // Text that is not a number reads as 0 and is then raised to the option's minimum.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--triangles"))
            o.triangles = std::max(100L, std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--shadow-triangles"))
            o.shadow_triangles = std::max(0L, std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--shadow-size"))
            o.shadow = std::clamp(std::atoi(argv[++i]), 0, 8192);
        else if (!std::strcmp(argv[i], "--view") && i + 2 < argc) {
            o.view_w = std::max(1, std::atoi(argv[++i]));
            o.view_h = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--frames"))
            o.frames = std::max(10L, std::atol(argv[++i]));
        else if (!std::strcmp(argv[i], "--figures"))
            o.figures = argv[++i];
    }
    // Resolved after the loop, so the order of the options does not matter.
    if (o.shadow_triangles < 0) o.shadow_triangles = o.triangles;
    return o;
}

// A colour and depth target of the 3D view's size (0 when it is the window's).
GLuint view_target(int w, int h) {
    // Renderbuffers suffice because the result is only blitted to the window, not sampled as a
    // texture.
    GLuint fbo, rb[2];
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return fbo;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    const long frames = opt.frames;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_gl: no display: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes only affect windows and contexts created after they are set.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int w = 1280, h = 720;
    SDL_Window* win =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    // A failed window also ends up here, since ctx is then null.
    if (!ctx) {
        std::fprintf(stderr, "bench_bare_gl: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    // Without vsync a swap does not wait for the display, so frame times show the work and not the
    // refresh rate.
    SDL_GL_SetSwapInterval(0);

    // Each axis is taken on its own and only when smaller than the window: --view 640 900 gives
    // 640x720. If neither is smaller, view_fbo is 0 and the scene is drawn straight to the window.
    const int vw = opt.view_w && opt.view_w < w ? opt.view_w : w,
              vh = opt.view_h && opt.view_h < h ? opt.view_h : h;
    const GLuint view_fbo = vw < w || vh < h ? view_target(vw, vh) : 0;
    // Both passes share one buffer, built for whichever asks for more triangles.
    std::vector<float> verts = scene(std::max(opt.triangles, opt.shadow_triangles));
    GLuint vao, vbo;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    const GLsizei all = GLsizei(verts.size() / 6);
    const GLsizei count = std::min(all, GLsizei(opt.triangles * 3));
    const GLsizei shadow_count = std::min(all, GLsizei(opt.shadow_triangles * 3));
    // The core profile needs a vertex array bound even for the sky, which reads no attributes.
    GLuint empty_vao;
    glGenVertexArrays(1, &empty_vao);

    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (int i = 0; i < 256 * 256; ++i) {
        // Squares of 32 texels, dark where column plus row is odd.
        bool dark = ((i % 256) / 32 + (i / 256) / 32) % 2;
        unsigned char c = dark ? 90 : 160;
        pixels[size_t(i) * 4] = c / 2, pixels[size_t(i) * 4 + 1] = c, pixels[size_t(i) * 4 + 2] = c / 3,
                           pixels[size_t(i) * 4 + 3] = 255;
    }
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);

    // With shadows off a 1x1 map is still made, so the binding code in the loop needs no special
    // case.
    const int kShadow = std::max(1, opt.shadow);
    GLuint shadow_tex, fbo;
    glGenTextures(1, &shadow_tex);
    glBindTexture(GL_TEXTURE_2D, shadow_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadow, kShadow, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks; it would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // sampler2DShadow in kFs needs compare mode: a lookup returns the result of the depth test,
    // not the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
    // Part of the bound framebuffer's state, so it must be set before the unbind below.
    glDrawBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    GLuint lit = program(kVs, kFs), depth = program(kVs, kDepthFs), sky = program(kSkyVs, kSkyFs);
    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    std::vector<double> ms;
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        // Events are drained before the clock starts, so handling them is not in the frame time.
        while (SDL_PollEvent(&e)) {
        }
        auto t0 = std::chrono::steady_clock::now();
        // The camera moves 0.3 units a frame and jumps back to the start after 400 frames.
        // Movement goes by frame number, so every run draws the same views whatever its speed.
        float z = float(f % 400) * 0.3f;
        glm::vec3 eye(3.5f, 5.5f, z - 12), focus(0, 1.5f, z + 8);
        // The aspect is the window's, not the view target's, because the blit stretches the image
        // to the window's shape.
        glm::mat4 vp = glm::perspective(glm::radians(60.0f), float(w) / h, 0.3f, 600.0f) *
                       glm::lookAt(eye, focus, {0, 1, 0});
        glm::mat4 light_vp = glm::ortho(-27.0f, 27.0f, -27.0f, 27.0f, 1.0f, 400.0f) *
                             glm::lookAt(focus - sun * 200.0f, focus, glm::vec3(0, 1, 0));
        glEnable(GL_DEPTH_TEST);
        glBindVertexArray(vao);
        if (opt.shadow > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glViewport(0, 0, kShadow, kShadow);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(depth);
            glUniformMatrix4fv(glGetUniformLocation(depth, "u_vp"), 1, GL_FALSE, &light_vp[0][0]);
            // Taken from the end of the buffer, so boxes cast shadows before any ground is
            // included. With 20000 view and 5000 shadow triangles the buffer holds 60012 vertices
            // and this starts at 45012, well past the grid's 13824.
            glDrawArrays(GL_TRIANGLES, all - shadow_count, shadow_count);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, view_fbo);
        glViewport(0, 0, vw, vh);
        // Colour needs no clear: the sky fills every pixel the geometry leaves.
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(lit);
        glUniformMatrix4fv(glGetUniformLocation(lit, "u_vp"), 1, GL_FALSE, &vp[0][0]);
        glUniformMatrix4fv(glGetUniformLocation(lit, "u_light_vp"), 1, GL_FALSE, &light_vp[0][0]);
        glUniform3fv(glGetUniformLocation(lit, "u_sun"), 1, &sun.x);
        glUniform1i(glGetUniformLocation(lit, "u_tex"), 0);
        glUniform1i(glGetUniformLocation(lit, "u_shadow"), 1);
        glUniform1i(glGetUniformLocation(lit, "u_shadows"), opt.shadow > 0 ? 1 : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_tex);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glUseProgram(sky);
        // The sky's depth equals the cleared 1.0, which GL_LESS would reject. Drawn last, it is
        // not shaded behind geometry; GL_LESS is restored for the next frame.
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(empty_vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthFunc(GL_LESS);
        if (view_fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, view_fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, vw, vh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        SDL_GL_SwapWindow(win);
        // Waits until the GPU is done, so the time covers the rendering and not just the issuing
        // of commands.
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Drops at most half: 300 frames keep 290, and the minimum of 10 keeps 5, so percentile() has
    // values to work on.
    ms.erase(ms.begin(), ms.begin() + std::min<size_t>(10, ms.size() / 2));  // first uploads
    std::printf(
        "bare GL: %ld triangles in the view, %ld more in a %d px shadow pass, 3D view %dx%d in %dx%d: median "
        "%.2f ms, "
        "p95 %.2f ms\n",
        long(count / 3), opt.shadow > 0 ? long(shadow_count / 3) : 0L, opt.shadow, vw, vh, w, h,
        percentile(ms, 0.5), percentile(ms, 0.95));
    // Appends one line, median then p95; bench_game reads the file in that order and keeps the
    // last line.
    if (std::FILE* f = opt.figures ? std::fopen(opt.figures, "a") : nullptr) {
        std::fprintf(f, "%.4f %.4f\n", percentile(ms, 0.5), percentile(ms, 0.95));
        std::fclose(f);
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
