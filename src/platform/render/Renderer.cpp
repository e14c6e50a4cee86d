/*
 * Draws the current World with OpenGL, one camera after another, into a scene target that is then
 * stretched over the window, with the overlays on top. For each camera the lighting is worked out
 * first, then the draw list, then the sun's shadow map, and last the passes, because the later
 * steps read what the earlier ones left in lighting_. Meshes are drawn as instanced runs, and a
 * run that stays the same from one draw to the next is merged into a single world-space buffer.
 * GPU copies of meshes and terrains are cached by address. Everything here needs the GL context to
 * be current.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2DBackend.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace engine::render {

namespace {

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Brightness with green weighted most; the weights add up to 1, so white gives 1.
float luma(Vec3 c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f; }

// Plain terrain (no layers): a soft meadow green.
constexpr Vec3 kPlainTerrain{0.47f, 0.66f, 0.31f};
// Terrain layers use units 0..3; the shadow map sits above them.
constexpr GLenum kShadowUnit = 5;

// Describes one float attribute of T, with offset in bytes from the start of T. GL stores it in
// the bound vertex array together with the bound array buffer, so both must be bound before the
// call.
template <class T>
void attrib(GLuint index, int size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(T), reinterpret_cast<void*>(offset));
}

// A mesh's own vertex attributes, from the bound array buffer.
void mesh_attribs() {
    // Locations 0 to 3 are the mesh's own; 4 to 10 carry the per-instance matrices that
    // draw_instances points at.
    attrib<Vertex>(0, 3, offsetof(Vertex, position));
    attrib<Vertex>(1, 3, offsetof(Vertex, normal));
    attrib<Vertex>(2, 2, offsetof(Vertex, uv));
    attrib<Vertex>(3, 3, offsetof(Vertex, color));
}

// Average colour of the texture's middle row: the horizon of a wrapped sky.
Vec3 horizon_of(const Texture& t) {
    // A texture without its full set of RGBA pixels gives a light grey instead of a read past the
    // end.
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.width) * size_t(t.height) * 4)
        return Vec3(0.7f);
    Vec3 sum(0);
    // Integer halving keeps the row in range: height 1 gives row 0, height 2 gives row 1.
    const unsigned char* row = &t.pixels[size_t(t.height / 2) * size_t(t.width) * 4];
    for (int x = 0; x < t.width; ++x) sum += Vec3(row[x * 4], row[x * 4 + 1], row[x * 4 + 2]) / 255.0f;
    return sum / float(t.width);
}

// A terrain layer's mean colour, for the single-sample terrain; kept until
// the texture changes.
Vec3 mean_colour(const Texture& t) {
    struct Seen {
        std::string name;  // a freed texture's address may come back as another
        unsigned version;
        Vec3 mean;
    };
    static std::map<const Texture*, Seen> seen;
    auto it = seen.find(&t);
    // A hit needs the address, version and name to agree; otherwise the mean is computed again and
    // replaces the entry.
    if (it != seen.end() && it->second.version == t.version && it->second.name == t.name)
        return it->second.mean;
    Vec3 sum(0);
    size_t n = t.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i) sum += Vec3(t.pixels[i * 4], t.pixels[i * 4 + 1], t.pixels[i * 4 + 2]);
    // Dividing by 255 as well brings the mean into 0..1: red values 255 and 0 over two texels give
    // 255 / 510 = 0.5. Without pixels the mean is white.
    Vec3 mean = n ? sum / (255.0f * float(n)) : Vec3(1);
    seen[&t] = {t.name, t.version, mean};
    return mean;
}

}  // namespace

// Used for both the sky and the fog colour, so distant ground fades into the same horizon that the
// sky shows. A null skybox gives a default blue.
SkyColors sky_colors(const Material* skybox) {
    Vec3 zenith = skybox ? rgb(skybox->color) : Vec3(0.3f, 0.55f, 0.9f);
    SkyColors s;
    s.zenith = zenith;
    // A textured sky takes its horizon from the picture, tinted by the material. Otherwise the
    // zenith is mixed towards white, more so the brighter it is: the default blue has luma 0.51,
    // so the mix is 0.05 + 0.55 * 0.51 = 0.33 and red rises from 0.3 to 0.53.
    if (skybox && skybox->main_texture)
        s.horizon = horizon_of(*skybox->main_texture) * zenith;
    else
        s.horizon = glm::mix(zenith, Vec3(1), 0.05f + 0.55f * luma(zenith));
    s.ground = s.horizon * 0.75f;
    return s;
}

// The lit programs, for the renderer the window reported: a browser tells
// its real one only after the first build, so they are made again when it
// differs.
bool Renderer::build_lit_programs() {
    // glDeleteProgram ignores 0, so the first build and a rebuild take the same path.
    for (GLuint* p : lit_programs()) glDeleteProgram(*p);
    // Kept so that draw_frame can tell when the reported renderer has changed and build again.
    lit_for_software_ = software_renderer();
    // A software rasteriser pays for every shadow tap on every pixel: it
    // reads the map once (the hardware's bilinear compare), a GPU four times.
    const std::string lit =
        std::string(lit_for_software_ ? "" : "#define FOUR_TAP_SHADOWS\n") + shaders::lighting;
    // Each per-pixel lit program comes with and without the lamps.
    const std::string lamps = "#define LAMPS\n" + lit;
    // The pieces are joined in this order because GLSL needs a declaration ahead of its use.
    const std::string mesh_vs = std::string(shaders::mesh_inputs) + shaders::shadow_space + shaders::mesh_vs;
    const std::string terrain_vs =
        std::string(shaders::terrain_inputs) + shaders::shadow_space + shaders::terrain_vs;
    mesh_prog_ = gl::build_program(mesh_vs.c_str(), shaders::mesh_fs, "mesh", lit.c_str());
    mesh_lamp_prog_ = gl::build_program(mesh_vs.c_str(), shaders::mesh_fs, "mesh (lamps)", lamps.c_str());
    terrain_prog_ = gl::build_program(terrain_vs.c_str(), shaders::terrain_fs, "terrain", lit.c_str());
    terrain_lamp_prog_ =
        gl::build_program(terrain_vs.c_str(), shaders::terrain_fs, "terrain (lamps)", lamps.c_str());
    const std::string lit_blend = lit + shaders::layer_blend;
    const std::string lamp_blend = lamps + shaders::layer_blend;
    terrain_medium_prog_ = gl::build_program(terrain_vs.c_str(), shaders::terrain_medium_fs,
                                             "terrain (medium)", lit_blend.c_str());
    terrain_medium_lamp_prog_ = gl::build_program(terrain_vs.c_str(), shaders::terrain_medium_fs,
                                                  "terrain (medium, lamps)", lamp_blend.c_str());
    // Lit per vertex, the lamps cost little.
    const std::string low_vs =
        shaders::shadow_space + lamp_blend + shaders::terrain_inputs + shaders::terrain_low_vs;
    // The low programs do their lighting in the vertex shader, so the lighting source is joined
    // into that text here and no shared header is passed.
    terrain_low_prog_ = gl::build_program(low_vs.c_str(), shaders::terrain_low_fs, "terrain (low)");
    const std::string mesh_low_vs =
        shaders::shadow_space + lamps + shaders::mesh_inputs + shaders::mesh_low_vs;
    mesh_low_prog_ = gl::build_program(mesh_low_vs.c_str(), shaders::mesh_low_fs, "mesh (low)");
    const auto lit_progs = lit_programs();
    // A program handle of 0 counts as a failed build, and one failure fails the whole set.
    return std::all_of(lit_progs.begin(), lit_progs.end(), [](const GLuint* p) { return *p != 0; });
}

// Gives pointers to the members, so build_lit_programs can delete and check the programs in one
// loop. shutdown names its programs in a list of its own, so a new program has to be entered in
// both.
std::array<GLuint*, 8> Renderer::lit_programs() {
    return {&mesh_prog_,
            &mesh_lamp_prog_,
            &mesh_low_prog_,
            &terrain_prog_,
            &terrain_lamp_prog_,
            &terrain_medium_prog_,
            &terrain_medium_lamp_prog_,
            &terrain_low_prog_};
}

// Returns false when a program or the 2D backend fails. A missing shadow framebuffer is not a
// failure.
bool Renderer::init() {
    if (!build_lit_programs()) return false;
    sky_prog_ = gl::build_program(shaders::sky_vs, shaders::sky_fs, "sky");
    particle_prog_ = gl::build_program(shaders::particle_vs, shaders::particle_fs, "particles");
    depth_prog_ = gl::build_program(shaders::depth_vs, shaders::depth_fs, "shadow depth");
    for (GLuint p : {sky_prog_, particle_prog_, depth_prog_})
        if (!p) return false;
    glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    // Only storage is reserved here; draw_shadow_map fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a lookup returns the result of the depth test instead of the depth,
    // and linear filtering blends the results of neighbouring texels into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth and no colour, so drawing and reading colour are both switched
    // off; desktop GL 3.3 may otherwise call it incomplete. The array form is used because OpenGL
    // ES 3.0 has no glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Still a working renderer, only without sun shadows.
        glDeleteFramebuffers(1, &shadow_fbo_);
        // draw_shadow_map takes 0 to mean that there are no shadows.
        shadow_fbo_ = 0;
    }
    // Sampler 0 repeats and sampler 1 clamps, the order bind_sampler relies on. Both read a single
    // mip level instead of blending two.
    glGenSamplers(2, one_level_samplers_);
    for (int i = 0; i < 2; ++i) {
        const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(one_level_samplers_[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(one_level_samplers_[i], GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(one_level_samplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(one_level_samplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // A core profile draws nothing without a bound vertex array, so the sky, which has no
    // attributes, binds this empty one.
    glGenVertexArrays(1, &empty_vao_);
    glGenBuffers(1, &instance_vbo_);
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    // The vertex array remembers particle_vbo_ for its attributes, so draw_particles only has to
    // refill that buffer.
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    // The layout is position (3 floats), alpha (1) and uv (2), the order in which add_corners
    // writes them.
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return draw2d_backend::init();
}

// Must run while the GL context is still current. The caches are emptied along with their GL
// objects, so no entry keeps a deleted name.
void Renderer::shutdown() {
    scene_target_.release();
    draw2d_backend::shutdown();
    for (auto& [m, g] : meshes_) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteVertexArrays(1, &g.vao);
    }
    meshes_.clear();
    for (auto& [t, g] : terrains_)
        for (auto& c : g.chunks) {
            glDeleteBuffers(1, &c.vbo);
            glDeleteVertexArrays(1, &c.vao);
        }
    terrains_.clear();
    glDeleteBuffers(1, &particle_vbo_);
    glDeleteBuffers(1, &instance_vbo_);
    // Each set is reset to its empty state after its buffers are gone, which also sets next back
    // to 0.
    for (MergedRuns* m : {&merged_shadow_, &merged_opaque_, &merged_transparent_}) {
        for (MergedRun& r : m->runs) {
            glDeleteBuffers(1, &r.vbo);
            glDeleteVertexArrays(1, &r.vao);
        }
        *m = {};
    }
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteVertexArrays(1, &empty_vao_);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_tex_);
    glDeleteSamplers(2, one_level_samplers_);
    for (GLuint p : {mesh_prog_, mesh_lamp_prog_, mesh_low_prog_, terrain_prog_, terrain_lamp_prog_,
                     terrain_medium_prog_, terrain_medium_lamp_prog_, terrain_low_prog_, sky_prog_,
                     particle_prog_, depth_prog_})
        glDeleteProgram(p);
    gl::release_textures();
}

// Uploads a mesh on its first use and finds it by address afterwards, so the vertices of a
// MeshData count as fixed from its first draw on.
const Renderer::GpuMesh& Renderer::gpu_mesh(const MeshData& m) {
    auto it = meshes_.find(&m);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    mesh_attribs();
    // Four columns of the model matrix and three of the normal matrix make seven attributes.
    // Divisor 1 moves them on once per instance, not per vertex; draw_instances sets their
    // pointers, as these depend on the run.
    for (GLuint i = 4; i < 11; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    g.count = GLsizei(m.vertices.size());
    return meshes_[&m] = g;
}

// Returns the terrain's chunks and rebuilds them when the signature differs from the one they were
// built with. A terrain seen for the first time starts with an empty entry and takes the rebuild
// path.
Renderer::GpuTerrain& Renderer::gpu_terrain(Terrain& t) {
    GpuTerrain& g = terrains_[&t];
    auto owner = t.ref<Component>().lock();
    uint64_t sig = terrain_signature(t);
    // A new Terrain may get the address of a freed one. The weak owner has then expired, so the
    // old chunks are not taken for its own.
    bool same_owner = !g.owner.expired() && g.owner.lock() == owner;
    if (same_owner && g.signature == sig) return g;
    // The old buffers go before the list is cleared, since the list holds their only names.
    for (auto& c : g.chunks) {
        glDeleteBuffers(1, &c.vbo);
        glDeleteVertexArrays(1, &c.vao);
    }
    g.chunks.clear();
    g.spheres.clear();
    g.owner = owner;
    g.signature = sig;
    for (const TerrainChunk& chunk : build_terrain_chunks(t)) {
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(chunk.vertices.size() * sizeof(TerrainVertex)),
                     chunk.vertices.data(), GL_STATIC_DRAW);
        attrib<TerrainVertex>(0, 3, offsetof(TerrainVertex, position));
        attrib<TerrainVertex>(1, 3, offsetof(TerrainVertex, normal));
        attrib<TerrainVertex>(2, 4, offsetof(TerrainVertex, weights));
        attrib<TerrainVertex>(3, 3, offsetof(TerrainVertex, color));
        glBindVertexArray(0);
        m.count = GLsizei(chunk.vertices.size());
        g.chunks.push_back(m);
        // Kept at the same index as the chunk, with the radius in w, for the view test in
        // draw_terrains.
        g.spheres.push_back(Vec4(chunk.center, chunk.radius));
    }
    return g;
}

// A bound sampler overrides the texture's own filter and wrap settings, and 0 gives them back. The
// binding belongs to the unit and outlives a change of texture, so whoever sets one has to reset
// it when done.
void Renderer::bind_sampler(GLuint unit, const Texture* t) {
    const bool one_level = t && t->smooth && !costs_of(graphics()).blended_mips;
    glBindSampler(unit, one_level ? one_level_samplers_[t->repeat ? 0 : 1] : 0);
}

// Fills lighting_ for one camera; draw_shadow_map and set_lighting read it afterwards.
void Renderer::compute_lighting(Vec3 eye) {
    const RenderSettings& rs = settings();
    lighting_.ambient = rgb(rs.ambient);
    lighting_.color = Vec3(0);
    // Without a sun the colour stays black, but the direction is still a unit vector that the
    // shaders and the shadow code can use.
    lighting_.dir = glm::normalize(Vec3(0.3f, -0.8f, 0.5f));
    for (Light* l : World::current().active_components<Light>()) {
        // The first active light that is not a spot is the sun; further ones are ignored.
        if (l->spot) continue;
        lighting_.dir = glm::normalize(l->object().forward());
        lighting_.color = rgb(l->color) * l->intensity;
        break;
    }
    // A dark ambient is night: the sun turns to a dimmer moon and the lamps
    // show (by day they add nothing).
    float ambient = glm::dot(lighting_.ambient, Vec3(0.3f, 0.55f, 0.15f));
    // Ambient brightness of 0.45 or more gives 0 and 0.2 or less gives 1. In between, 0.325 gives
    // 0.125 / 0.25 = 0.5. The default grey of 0.5 is full day.
    float darkness = std::clamp((0.45f - ambient) / 0.25f, 0.0f, 1.0f);
    // In full darkness 40 percent of the sun's colour is left.
    lighting_.color *= 1.0f - 0.6f * darkness;
    lighting_.darkness = darkness;
    // Has to be set before collect_lamps, which sorts by distance from the eye.
    lighting_.eye = eye;
    collect_lamps(darkness);
    lighting_.fog_color = rs.skybox ? sky_colors(rs.skybox.get()).horizon : rgb(rs.fog_color);
    // Packed for one uniform: start, end, and 1 or 0 for fog on or off.
    lighting_.fog = Vec3(rs.fog_start, rs.fog_end, rs.fog ? 1.0f : 0.0f);
}

// Keeps at most four spot lights, those whose reach comes closest to the eye. By day the count
// stays 0, which also selects the programs without lamps.
void Renderer::collect_lamps(float darkness) {
    lighting_.lamp_count = 0;
    if (darkness <= 0) return;
    std::vector<Light*> spots;
    for (Light* l : World::current().active_components<Light>())
        if (l->spot && l->intensity > 0 && l->range > 0) spots.push_back(l);
    // Measures to the edge of the lamp's range, not to the lamp: one 30 away with range 25 scores
    // 5 and comes before one 20 away with range 10, which scores 10.
    auto far = [&](Light* l) { return glm::distance(l->object().position(), lighting_.eye) - l->range; };
    std::sort(spots.begin(), spots.end(), [&](Light* a, Light* b) { return far(a) < far(b); });
    for (Light* l : spots) {
        if (lighting_.lamp_count == 4) break;
        int i = lighting_.lamp_count++;
        // The cone is stored as the cosine of its half angle, so a spot_angle of 60 becomes cos 30
        // degrees = 0.87. The clamp keeps the half angle between 0.5 and 85 degrees.
        float half = glm::radians(std::clamp(l->spot_angle, 1.0f, 170.0f) * 0.5f);
        lighting_.lamp_pos[i] = Vec4(l->object().position(), l->range);
        lighting_.lamp_dir[i] = Vec4(glm::normalize(l->object().forward()), std::cos(half));
        // Scaling by darkness makes the lamps come up gradually at dusk.
        lighting_.lamp_color[i] = rgb(l->color) * l->intensity * darkness;
    }
}

// The program p must already be in use, as glUniform writes to the current one. It runs after
// draw_shadow_map, so the shadow switch and matrix belong to this camera.
void Renderer::set_lighting(GLuint p) {
    glUniform3fv(gl::uniform(p, "u_light_dir"), 1, &lighting_.dir.x);
    glUniform3fv(gl::uniform(p, "u_light_color"), 1, &lighting_.color.x);
    glUniform3fv(gl::uniform(p, "u_ambient"), 1, &lighting_.ambient.x);
    glUniform3fv(gl::uniform(p, "u_fog_color"), 1, &lighting_.fog_color.x);
    glUniform3fv(gl::uniform(p, "u_fog"), 1, &lighting_.fog.x);
    glUniform3fv(gl::uniform(p, "u_camera_pos"), 1, &lighting_.eye.x);
    glUniform1i(gl::uniform(p, "u_shadows"), lighting_.shadows ? 1 : 0);
    glUniformMatrix4fv(gl::uniform(p, "u_shadow_matrix"), 1, GL_FALSE, &lighting_.shadow_matrix[0][0]);
    glUniform1i(gl::uniform(p, "u_shadow"), kShadowUnit);
    glUniform1f(gl::uniform(p, "u_shadow_texel"), 1.0f / float(kShadowSize));
    glUniform1i(gl::uniform(p, "u_lamp_count"), lighting_.lamp_count);
    if (lighting_.lamp_count > 0) {
        glUniform4fv(gl::uniform(p, "u_lamp_pos"), lighting_.lamp_count, &lighting_.lamp_pos[0].x);
        glUniform4fv(gl::uniform(p, "u_lamp_dir"), lighting_.lamp_count, &lighting_.lamp_dir[0].x);
        glUniform3fv(gl::uniform(p, "u_lamp_color"), lighting_.lamp_count, &lighting_.lamp_color[0].x);
    }
    // The shadow map has a unit beyond those given to bind_sampler, so no sampler replaces its
    // compare mode. Unit 0 is made active again for the texture binds that follow.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::draw_frame(int width, int height) {
    // The first build may have used a renderer name that was corrected later.
    if (lit_for_software_ != software_renderer()) build_lit_programs();
    stats_ = {};
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so both are put back to full before
    // anything is cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (World::has_current()) {
        auto cams = World::current().active_components<Camera>();
        // Lower depth is drawn first and ends up underneath. The stable sort keeps cameras of
        // equal depth in their given order, so they do not swap from frame to frame.
        std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        if (cams.empty()) {
            glClearColor(0.05f, 0.06f, 0.08f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        int w = width, h = height;
        const GraphicsCosts costs = costs_of(graphics());
        // The target may be smaller than the window; w and h come back as the size to draw at, and
        // the cameras must use those, not width and height.
        scene_target_.begin(width, height, {costs.scene_scale, costs.samples, costs.edge_filter}, w, h);
        stats_.view_width = w, stats_.view_height = h;
        for (size_t i = 0; i < cams.size(); ++i) draw_camera(*cams[i], w, h, i == 0);
        scene_target_.end(width, height);
    } else {
        glClearColor(0.05f, 0.06f, 0.08f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Drawn after the scene has been stretched, so overlays keep the window's full resolution.
    // They are drawn without a World too.
    draw_overlays(width, height);
    gl::collect_textures();
}

void Renderer::draw_camera(Camera& cam, int width, int height, bool first) {
    // The first camera clears whatever its own setting says, or the previous picture would show
    // through. Later ones keep the picture below them unless they ask for a clear.
    bool clear_colour = first || cam.clear_color;
    const auto& rs = settings();
    bool sky = cam.clear_skybox && rs.skybox;
    compute_lighting(cam.object().position());
    // The sky is asked for only where it replaces the colour clear, so a camera laid over another
    // does not paint over it.
    const DrawList d = build_draw_list(World::current(), view_of(cam, width, height, clear_colour && sky));
    stats_.culled += d.culled;
    draw_shadow_map(cam, d);
    // Set after the shadow map, which leaves its own viewport behind.
    glViewport(0, 0, width, height);
    if (clear_colour && !sky) glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
    glDepthMask(GL_TRUE);
    // Depth is cleared for each camera, so a later one draws over the earlier ones whatever their
    // distances. The colour clear is left out where the sky fills the background.
    glClear(GL_DEPTH_BUFFER_BIT | (clear_colour && !sky ? GL_COLOR_BUFFER_BIT : 0));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
    glDisable(GL_BLEND);
    for (Pass pass : d.passes) draw_pass(pass, d);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::draw_pass(Pass pass, const DrawList& d) {
    switch (pass) {
        case Pass::Opaque:
            draw_meshes(d, d.opaque, false);
            // Hands the queued commands to the driver without waiting for them to finish.
            if (costs_of(graphics()).flush_after_opaque) glFlush();
            break;
        case Pass::Terrain:
            draw_terrains(d.view.view_proj, d.frustum);
            break;
        case Pass::Sky:
            draw_sky(d.view.view_proj);
            break;
        case Pass::Transparent:
            draw_meshes(d, d.transparent, true);
            break;
        case Pass::Particles:
            draw_particles(d.view.view_proj, d.frustum);
            break;
    }
}

// Uses the skybox without a check, so the pass may run only when one is set; draw_camera asks for
// it on that condition.
void Renderer::draw_sky(const Mat4& view_proj) {
    const auto& rs = settings();
    SkyColors s = sky_colors(rs.skybox.get());
    GLuint tex = rs.skybox->main_texture ? gl::texture(rs.skybox->main_texture) : 0;
    if (!sky_layers_) sky_layers_ = AssetTraits<Texture>::load("sky_layers");
    const GLuint layers = gl::texture(sky_layers_);  // an upload binds: done before the binds below
    // The depth test stays on, so pixels already covered by nearer things are skipped. Depth
    // writes are off, so the sky does not hide what later passes draw.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_prog_);
    // Takes a position on the screen back into the world, which gives the direction of view for a
    // pixel.
    Mat4 inv = glm::inverse(view_proj);
    glUniformMatrix4fv(gl::uniform(sky_prog_, "u_inv_view_proj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(gl::uniform(sky_prog_, "u_eye"), 1, &lighting_.eye.x);
    glUniform3fv(gl::uniform(sky_prog_, "u_zenith"), 1, &s.zenith.x);
    glUniform3fv(gl::uniform(sky_prog_, "u_horizon"), 1, &s.horizon.x);
    // Hills are the fog's colour a little greener by day, a darker shade of it by night.
    const Vec3 hills = glm::mix(Vec3(0.40f, 0.52f, 0.36f), s.horizon * 0.45f, lighting_.darkness);
    glUniform3fv(gl::uniform(sky_prog_, "u_hills"), 1, &hills.x);
    glUniform1f(gl::uniform(sky_prog_, "u_night"), lighting_.darkness);
    const double t = time::game_time();
    // Wrapped into 0..1 while still in double, so the drift stays smooth after hours of play, when
    // a plain float would move in steps. The first part wraps every 250 seconds: at 300 it is 1.2,
    // which becomes 0.2.
    const Vec2 drift(float(std::fmod(t * 0.004, 1.0)), float(std::fmod(t * 0.0015, 1.0)));
    glUniform2fv(gl::uniform(sky_prog_, "u_drift"), 1, &drift.x);
    glUniform3fv(gl::uniform(sky_prog_, "u_sun_dir"), 1, &lighting_.dir.x);
    glUniform3fv(gl::uniform(sky_prog_, "u_sun_color"), 1, &lighting_.color.x);
    glUniform1i(gl::uniform(sky_prog_, "u_textured"), tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : gl::white_texture());
    glUniform1i(gl::uniform(sky_prog_, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layers);
    glUniform1i(gl::uniform(sky_prog_, "u_layers"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(empty_vao_);
    // A single triangle with no vertex data; the shader has only the vertex index to work from.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::draw_terrains(const Mat4& view_proj, const Frustum& f) {
    auto terrains = World::current().active_components<Terrain>();
    if (terrains.empty()) return;
    const GraphicsCosts costs = costs_of(graphics());
    // The low program has the lamps built in, so only the two per-pixel levels choose between a
    // variant with lamps and one without.
    const bool lamps = lighting_.lamp_count > 0;
    const GLuint prog = costs.layered_terrain ? (lamps ? terrain_lamp_prog_ : terrain_prog_)
                        : costs.pixel_lit     ? (lamps ? terrain_medium_lamp_prog_ : terrain_medium_prog_)
                                              : terrain_low_prog_;
    glUseProgram(prog);
    set_lighting(prog);
    glUniformMatrix4fv(gl::uniform(prog, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
    glUniform3fv(gl::uniform(prog, "u_plain"), 1, &kPlainTerrain.x);
    for (Terrain* t : terrains) {
        const auto& layers = t->layers();
        int count = 0;
        Vec2 tiles[4] = {{15, 15}, {15, 15}, {15, 15}, {15, 15}};
        Vec3 means[4] = {Vec3(1), Vec3(1), Vec3(1), Vec3(1)};
        for (size_t i = 0; i < layers.size() && count < 4; ++i) {
            GLuint id = gl::texture(layers[i].texture);
            if (!id) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + count));
            glBindTexture(GL_TEXTURE_2D, id);
            bind_sampler(GLuint(count), layers[i].texture.get());
            // The lower limit keeps a tile size of zero from reaching the shader.
            tiles[count] = glm::max(layers[i].tile_size, Vec2(0.01f));
            means[count] = mean_colour(*layers[i].texture);
            ++count;
        }
        // Units without a layer get white and no sampler override, so nothing bound by an earlier
        // terrain or pass is read there.
        for (int i = count; i < 4; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, gl::white_texture());
            bind_sampler(GLuint(i), nullptr);
        }
        const char* names[4] = {"u_layer0", "u_layer1", "u_layer2", "u_layer3"};
        for (int i = 0; i < 4; ++i) glUniform1i(gl::uniform(prog, names[i]), i);
        glUniform2fv(gl::uniform(prog, "u_tile"), 4, &tiles[0].x);
        glUniform1i(gl::uniform(prog, "u_layer_count"), count);
        glUniform3fv(gl::uniform(prog, "u_layer_mean"), 4, &means[0].x);
        GpuTerrain& g = gpu_terrain(*t);
        for (size_t i = 0; i < g.chunks.size(); ++i) {
            // Chunks are tested by their bounding sphere. A skipped one counts as culled and costs
            // no draw call.
            if (!f.sees(Vec3(g.spheres[i]), g.spheres[i].w)) {
                ++stats_.culled;
                continue;
            }
            glBindVertexArray(g.chunks[i].vao);
            glDrawArrays(GL_TRIANGLES, 0, g.chunks[i].count);
            stats_.triangles += g.chunks[i].count / 3;
            ++stats_.draw_calls;
        }
    }
    // Releases the overrides, since unit 0 is used again by meshes and other draws that expect the
    // texture's own settings.
    for (GLuint i = 0; i < 4; ++i) bind_sampler(i, nullptr);
    glActiveTexture(GL_TEXTURE0);
    // Terrains that are gone free their buffers.
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (it->second.owner.expired()) {
            for (auto& c : it->second.chunks) {
                glDeleteBuffers(1, &c.vbo);
                glDeleteVertexArrays(1, &c.vao);
            }
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

// The sun's depth over a square around the view, snapped to whole texels so
// shadow edges do not crawl as the camera moves.
void Renderer::draw_shadow_map(const Camera& cam, const DrawList& d) {
    const auto& rs = settings();
    // Switched off first, so every early return leaves this camera unshadowed rather than using
    // the last camera's map.
    lighting_.shadows = false;
    if (!shadow_fbo_ || !rs.shadows || !costs_of(graphics()).shadows || glm::length(lighting_.color) < 0.01f)
        return;
    // With a reach of 45 the focus lies 20.25 ahead of the eye and the square spans 27 to each
    // side of it. Seen along a level view, it covers from about 7 behind the eye to 47 in front.
    float reach = std::max(rs.shadow_distance, 1.0f);
    Vec3 focus = lighting_.eye + cam.object().forward() * (reach * 0.45f);
    // A view matrix breaks down when up is parallel to the viewing direction, so a sun almost
    // straight overhead uses the forward axis instead.
    Vec3 up = std::abs(lighting_.dir.y) > 0.99f ? kForward : kUp;
    // The light's eye sits 200 back from the focus and the depth range ends at 400, which puts the
    // focus near the middle of it.
    Mat4 view = glm::lookAtLH(focus - lighting_.dir * 200.0f, focus, up);
    Mat4 proj = glm::orthoLH_NO(-reach * 0.6f, reach * 0.6f, -reach * 0.6f, reach * 0.6f, 1.0f, 400.0f);
    // Finds where the world origin falls in the map, counted in texels. If that is 100.3, the
    // projection is shifted by -0.3 texel, turned back into clip units by 2 / kShadowSize. The
    // grid then stays fixed to the world while the camera moves.
    Vec4 origin = proj * view * Vec4(0, 0, 0, 1) * (kShadowSize * 0.5f);
    Vec2 snap = (glm::round(Vec2(origin)) - Vec2(origin)) * (2.0f / kShadowSize);
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    Mat4 light_vp = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);  // back faces cast: no acne on lit faces, planes cast nothing
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth back a little, more on slopes, so surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_prog_);
    glUniformMatrix4fv(gl::uniform(depth_prog_, "u_view_proj"), 1, GL_FALSE, &light_vp[0][0]);
    const std::vector<const DrawItem*> casters = shadow_casters(d.all, focus, reach, Frustum::of(light_vp));
    // Must come before the draw_run calls, whose indexes count into this upload.
    upload_instances(casters);
    merged_shadow_.next = 0;
    const long before = stats_.triangles;
    // Neighbouring casters with the same mesh form one run. Depth needs no material, so a run may
    // mix materials that draw_meshes would draw apart.
    for (size_t i = 0; i < casters.size();) {
        size_t j = i;
        while (j < casters.size() && casters[j]->mesh == casters[i]->mesh) ++j;
        draw_run(merged_shadow_, *casters[i]->mesh, i, j - i);
        i = j;
    }
    // draw_run adds to the total, so the difference is the shadow share; it adds up over the
    // cameras.
    stats_.shadow_triangles += stats_.triangles - before;
    stats_.shadow_map = kShadowSize;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    // Goes back to the scene's target, which need not be the window's framebuffer 0.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_target_.bound());
    // Set only now that the map is filled; set_lighting passes both values to the lit programs.
    lighting_.shadows = true;
    lighting_.shadow_matrix = light_vp;
}

void Renderer::draw_meshes(const DrawList& d, const MeshPass& pass, bool transparent) {
    if (pass.items.empty()) return;
    std::vector<const DrawItem*> ptrs;
    ptrs.reserve(pass.items.size());
    // Keeps the order of pass.items, so run.begin is also the index of the run's first instance in
    // the upload.
    for (const DrawItem& it : pass.items) ptrs.push_back(&it);
    upload_instances(ptrs);
    MergedRuns& merged = transparent ? merged_transparent_ : merged_opaque_;
    // Starts again at the first slot, so each run is compared with the one that held the same
    // place at the previous draw.
    merged.next = 0;

    const GLuint prog = !costs_of(graphics()).pixel_lit ? mesh_low_prog_
                        : lighting_.lamp_count > 0      ? mesh_lamp_prog_
                                                        : mesh_prog_;
    glUseProgram(prog);
    set_lighting(prog);
    glUniformMatrix4fv(gl::uniform(prog, "u_view_proj"), 1, GL_FALSE, &d.view.view_proj[0][0]);
    glUniform1i(gl::uniform(prog, "u_texture"), 0);
    GLint u_color = gl::uniform(prog, "u_color"), u_tiling = gl::uniform(prog, "u_tiling");
    const GLint u_glow = gl::uniform(prog, "u_glow");
    glActiveTexture(GL_TEXTURE0);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by solid ones, but they write no depth, so one
        // does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
    }
    // Starts at 0, which matches no texture used below, so the first run binds its own.
    GLuint bound = 0;
    for (const MeshPass::Run& run : pass.runs) {
        // The first item speaks for the whole run: its mesh, material, fade and tiling are used
        // for all of it.
        const DrawItem& it = pass.items[run.begin];
        const Material* mat = it.material;
        GLuint tex = mat && mat->main_texture ? gl::texture(mat->main_texture) : 0;
        if (!tex) tex = gl::white_texture();
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bind_sampler(0, mat && tex != gl::white_texture() ? mat->main_texture.get() : nullptr);
            bound = tex;
        }
        Color c = mat ? mat->color : Color{};
        glUniform4f(u_color, c.r, c.g, c.b, c.a * it.fade);
        // Glow follows the darkness, so by day it adds nothing.
        glUniform1f(u_glow, mat ? mat->glow * lighting_.darkness : 0.0f);
        glUniform2f(u_tiling, it.tiling.x, it.tiling.y);
        draw_run(merged, *it.mesh, run.begin, run.end - run.begin);
    }
    bind_sampler(0, nullptr);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills the scratch array and the GPU buffer with the same instances. draw_instances reads the
// buffer and draw_run compares against the array, so both hold until the next upload.
void Renderer::upload_instances(const std::vector<const DrawItem*>& items) {
    auto& v = instance_scratch_;
    v.clear();
    for (const DrawItem* it : items) v.push_back({it->model, it->normal});
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Instance)), v.data(), GL_STREAM_DRAW);
}

// Draws count instances starting at first. GL 3.3 and ES 3.0 have no base instance, so the
// attribute pointers themselves are moved on by first * sizeof(Instance) for each run.
void Renderer::draw_instances(const MeshData& mesh, size_t first, size_t count) {
    const GpuMesh& g = gpu_mesh(mesh);
    glBindVertexArray(g.vao);
    // Bound after gpu_mesh, which may have bound the mesh's own buffer while uploading.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    size_t base = first * sizeof(Instance);
    // A matrix attribute takes one location per column, each with its own byte offset.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * sizeof(Vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * sizeof(Vec3)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, g.count, GLsizei(count));
    stats_.triangles += long(g.count / 3) * long(count);
    ++stats_.draw_calls;
}

// Chooses between instancing and a merged buffer. For a run that stands still, the first draw
// stores its instances and draws them instanced, the second finds them unchanged and merges them,
// and later draws reuse that buffer. A run of one gains nothing from merging and takes no slot.
void Renderer::draw_run(MergedRuns& merged, const MeshData& mesh, size_t first, size_t count) {
    if (count < 2) {
        draw_instances(mesh, first, count);
        return;
    }
    // Adding a slot may move the others in memory, so the reference is taken after it.
    if (merged.next == merged.runs.size()) merged.runs.emplace_back();
    MergedRun& m = merged.runs[merged.next++];
    const Instance* in = &instance_scratch_[first];
    // The size is compared before the bytes, so memcmp does not read past the stored instances.
    // Any bit that differs counts as movement.
    if (m.mesh != &mesh || m.instances.size() != count ||
        std::memcmp(m.instances.data(), in, count * sizeof(Instance)) != 0) {
        // A run that moves (wheels, a group with the tractor in it) stays
        // instanced: merging it again every frame would cost more than it saves.
        m.mesh = &mesh;
        m.instances.assign(in, in + count);
        // Marks the merged vertices as out of date but keeps the vertex array and buffer for the
        // next merge.
        m.count = 0;
        draw_instances(mesh, first, count);
        return;
    }
    if (m.count == 0) merge_run(m, mesh, in, count);
    // This vertex array has only locations 0 to 3 enabled, so the shader takes 4 to 10 from the
    // constant values set below.
    glBindVertexArray(m.vao);
    // The merged vertices are in world space already: every instance
    // attribute is the identity.
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);
    for (GLuint i = 0; i < 3; ++i) glVertexAttrib3f(8 + i, i == 0, i == 1, i == 2);
    glDrawArrays(GL_TRIANGLES, 0, m.count);
    stats_.triangles += long(m.count / 3);
    ++stats_.draw_calls;
}

// Writes one transformed copy of the mesh per instance: 200 vertices and 6 instances make 1200
// vertices in one plain draw.
void Renderer::merge_run(MergedRun& m, const MeshData& mesh, const Instance* in, size_t count) {
    // The GL objects are made once per slot. Their layout stays valid when the slot changes to
    // another mesh, as only the buffer's contents are replaced.
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        mesh_attribs();
    }
    auto& v = merge_scratch_;
    v.clear();
    v.reserve(mesh.vertices.size() * count);
    for (size_t i = 0; i < count; ++i)
        for (Vertex x : mesh.vertices) {
            // With w = 1 the translation applies to the position; the normal goes through its own
            // 3 by 3 matrix.
            x.position = Vec3(in[i].model * Vec4(x.position, 1));
            x.normal = in[i].normal * x.normal;
            v.push_back(x);
        }
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_DYNAMIC_DRAW);
    m.count = GLsizei(v.size());
}

void Renderer::draw_particles(const Mat4& view_proj, const Frustum& f) {
    // Systems come straight from the World, not from the draw list, so their particles are tested
    // against the view here.
    auto systems = World::current().active_components<ParticleSystem>();
    if (systems.empty()) return;
    glUseProgram(particle_prog_);
    glUniformMatrix4fv(gl::uniform(particle_prog_, "u_view_proj"), 1, GL_FALSE, &view_proj[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const int keep = costs_of(graphics()).particle_keep;  // out of every 3
    // The clip-space x and y axes taken back into the world are the camera's right and up, which
    // puffs need to face it. With w = 0 they are directions, free of the camera's position.
    const Mat4 inv = glm::inverse(view_proj);
    const Vec3 right = glm::normalize(Vec3(inv * Vec4(1, 0, 0, 0))),
               up = glm::normalize(Vec3(inv * Vec4(0, 1, 0, 0)));
    for (ParticleSystem* ps : systems) {
        auto& v = particle_scratch_;
        v.clear();
        int index = 0;
        for (const auto& p : ps->particles()) {
            // With a keep of 2, particles 0 and 1 of each three are drawn and the third is
            // skipped. The index goes up before the view test, so particles out of view do not
            // change which ones are thinned. The test radius is a puff's fully grown width or a
            // streak's length.
            if (index++ % 3 >= keep || !f.sees(p.position, ps->puffs ? ps->width * ps->grow : ps->length))
                continue;
            if (ps->puffs)
                add_puff(*ps, p, right, up);
            else
                add_streak(*ps, p);
        }
        if (v.empty()) continue;
        // Fills particle_vbo_, which stays bound from before the loop.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        glUniform4f(gl::uniform(particle_prog_, "u_color"), ps->color.r, ps->color.g, ps->color.b,
                    ps->color.a);
        // Dust and smoke take the day's light: dim at night, not glowing.
        const Vec3 tint =
            ps->puffs ? glm::min(Vec3(1), lighting_.ambient * 1.2f + lighting_.color * 0.5f) : Vec3(1);
        glUniform3fv(gl::uniform(particle_prog_, "u_tint"), 1, &tint.x);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / kParticleFloats));
        // A quad has six corners and so makes two triangles.
        stats_.triangles += long(v.size() / (3 * kParticleFloats));
        ++stats_.draw_calls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Full until 70 percent of the lifetime, then eased down to 0 at its end: with a lifetime of 2 and
// an age of 1.7 the ratio is 0.85, halfway, so the result is 0.5. The lower limit avoids dividing
// by a zero lifetime.
float Renderer::particle_fade(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
    return 1.0f - glm::smoothstep(0.7f, 1.0f, p.age / std::max(ps.lifetime, 0.001f));
}

void Renderer::add_corners(const Vec3 (&q)[4], const float (&alpha)[4], const Vec2 (&uv)[4]) {
    // Two triangles sharing the edge from corner 0 to corner 2, so the corners must be given in
    // order around the quad.
    for (int k : {0, 1, 2, 0, 2, 3})
        particle_scratch_.insert(particle_scratch_.end(),
                                 {q[k].x, q[k].y, q[k].z, alpha[k], uv[k].x, uv[k].y});
}

// A quad along the velocity, soft across its width, fading toward its tail.
void Renderer::add_streak(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
    float speed = glm::length(p.velocity);
    // A particle that hardly moves has no direction of its own and is drawn hanging straight down.
    Vec3 dir = speed > 1e-4f ? p.velocity / speed : Vec3(0, -1, 0);
    Vec3 head = p.position, tail = p.position - dir * ps.length;
    // At right angles to both the motion and the line of sight, so the streak turns its flat side
    // to the eye. Seen exactly end on, the cross product vanishes and the x axis stands in.
    Vec3 side = glm::cross(dir, head - lighting_.eye);
    float sl = glm::length(side);
    side = sl > 1e-5f ? side / sl * ps.width : Vec3(ps.width, 0, 0);
    const float fade = particle_fade(ps, p);
    add_corners({tail - side, tail + side, head + side, head - side}, {0, 0, fade, fade},
                {Vec2(-1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(-1, 0)});
}

// A round puff facing the camera, growing and thinning as it ages.
void Renderer::add_puff(const ParticleSystem& ps, const ParticleSystem::Particle& p, Vec3 right, Vec3 up) {
    const float life = std::clamp(p.age / std::max(ps.lifetime, 0.001f), 0.0f, 1.0f);
    // Half the width, growing from 1 to grow times over the life: width 0.4 and grow 3 at half
    // life give 0.2 * 2 = 0.4.
    const float half = ps.width * 0.5f * glm::mix(1.0f, ps.grow, life);
    const Vec3 r = right * half, u = up * half;
    // Fades in over its first tenth, so a puff appears without a pop.
    const float a = particle_fade(ps, p) * glm::smoothstep(0.0f, 0.1f, life);
    // The uv runs from -1 to 1 on both axes, so its length tells how far a pixel is from the
    // puff's centre.
    add_corners({p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                {a, a, a, a}, {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)});
}

void Renderer::draw_overlays(int width, int height) {
    glViewport(0, 0, width, height);
    // With the depth test off, overlays cover one another purely in the order they are drawn.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw2d_backend::run_overlays(width, height);
    // An overlay may have left its clipping on, which would cut off whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine::render
