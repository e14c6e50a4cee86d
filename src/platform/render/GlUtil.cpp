/*
 * Compiles shader programs and keeps GPU copies of CPU textures. A draw asks texture() for a GL
 * id; that looks the Texture up in one process-wide map and uploads it only when the copy is
 * absent, outdated or belongs to an earlier object at the same address. The map holds weak
 * references, so it never keeps a Texture alive, and collect_textures() later deletes the ids
 * whose owners are gone. Everything here that touches GL needs the context current,
 * release_textures() included.
 */
#include "platform/render/GlUtil.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/log/Log.h"

namespace engine::render::gl {

namespace {

struct GpuTexture {
    // The map key is a bare address, which a new Texture may reuse after the old one is freed;
    // this weak reference tells the two apart.
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    unsigned version = 0;
};

std::map<const Texture*, GpuTexture>& gpu_textures() {
    static std::map<const Texture*, GpuTexture> t;
    return t;
}

GLuint compile(GLenum kind, const char* prefix, const char* src, const char* label) {
    // The header goes first because GLSL wants #version before any other code; the prefix follows,
    // so its functions are declared before src uses them.
    std::string full = shader_header() + prefix + src;
    const char* text = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log::error(std::string("shader ") + label + " does not compile: " + msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Mipmap levels made on the CPU: a 2x2 box filter is far quicker than the
// software driver's glGenerateMipmap, which costs whole frames at start.
void upload_mipmaps(const Texture& t) {
    std::vector<unsigned char> src = t.pixels, dst;
    int w = t.width, h = t.height;
    for (int level = 1; w > 1 || h > 1; ++level) {
        // Sizes halve rounding down but never below 1, so a 5x2 image gives 2x1 and then 1x1,
        // where the loop ends.
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        dst.assign(size_t(nw) * size_t(nh) * 4, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // The clamp matters once a side is down to 1: with h = 1 both dy steps
                            // read row 0, so that row counts twice and the divisor stays 4.
                            int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
                            sum += src[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(c)];
                        }
                    // Adding 2 rounds to nearest instead of down: samples 0, 0, 1 and 1 sum to 2
                    // and give 1, not 0.
                    dst[(size_t(y) * size_t(nw) + size_t(x)) * 4 + size_t(c)] =
                        static_cast<unsigned char>((sum + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data());
        src.swap(dst);
        w = nw;
        h = nh;
    }
}

// Uploads go through a unit of their own, so a texture first drawn mid-pass
// never replaces what another unit has bound for the pass.
constexpr GLenum kUploadUnit = 7;

void upload(GpuTexture& g, const Texture& t) {
    // An existing id is kept on a new version, so the new pixels replace the old storage under the
    // same name.
    if (!g.id) glGenTextures(1, &g.id);
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.smooth) {
        upload_mipmaps(t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Only level 0 exists here, and GL's default minifying filter expects mipmaps, so without
        // this line the texture would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    g.version = t.version;
    // Unit 0 is left active whatever was active before, so a caller working on another unit must
    // select it again after asking for a texture.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

const std::string& shader_header() {
    static const std::string desktop = "#version 330 core\nprecision highp float;\n";
    static const std::string es = "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return epoxy_is_desktop_gl() ? desktop : es;
}

GLuint build_program(const char* vertex_src, const char* fragment_src, const char* label,
                     const char* fragment_prefix) {
    GLuint vs = compile(GL_VERTEX_SHADER, "", vertex_src, label);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_prefix, fragment_src, label);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Once attached, a shader is only marked for deletion and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::error(std::string("shader ") + label + " does not link: " + msg);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

GLuint texture(const std::shared_ptr<Texture>& t) {
    // The size test keeps glTexImage2D from reading past the pixels: a 2x2 texture needs at least
    // 16 bytes.
    if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < size_t(t->width) * size_t(t->height) * 4)
        return 0;
    auto& all = gpu_textures();
    GpuTexture& g = all[t.get()];
    bool same = !g.source.expired() && g.source.lock() == t;
    // The entry's old id stays and is filled again by the upload below, so a reused address leaks
    // no GL texture.
    if (!same) g.source = t;
    if (!same || !g.id || g.version != t->version) upload(g, *t);
    return g.id;
}

GLuint white_texture() {
    // The static pointer keeps this texture alive, so collect_textures() never drops its copy;
    // after release_textures() the next call uploads it afresh.
    static auto white = [] {
        auto t = std::make_shared<Texture>();
        t->name = "white";
        t->width = t->height = 1;
        t->pixels = {255, 255, 255, 255};
        t->smooth = false;
        return t;
    }();
    return texture(white);
}

void collect_textures() {
    auto& all = gpu_textures();
    for (auto it = all.begin(); it != all.end();) {
        if (it->second.source.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}

void release_textures() {
    for (auto& [key, g] : gpu_textures())
        if (g.id) glDeleteTextures(1, &g.id);
    // With the entries gone, a later texture() call starts from id 0 and uploads again instead of
    // returning a deleted id.
    gpu_textures().clear();
}

}  // namespace engine::render::gl
