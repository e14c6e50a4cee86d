#pragma once
// The 3D pass of one frame: every active camera by depth, each submitting
// its draw list (DrawList.h) to GL with the terrain chunks, sky and particles
// culled against the same frustum; then the overlays. Needs a current GL
// context.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/assets/Mesh.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlUtil.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderService.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/TerrainMesh.h"

namespace engine {
class Camera;
class Terrain;
}  // namespace engine

namespace engine::render {

class Renderer {
public:
    bool init();
    void shutdown();
    void draw_frame(int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    struct GpuTerrain {
        std::weak_ptr<Component> owner;
        uint64_t signature = 0;
        std::vector<GpuMesh> chunks;
        std::vector<Vec4> spheres;  // centre, radius
    };
    struct Lighting {
        Vec3 dir{0.3f, -0.8f, 0.5f};
        Vec3 color{0, 0, 0};
        Vec3 ambient{0.5f};
        Vec3 fog_color{0.7f};
        Vec3 fog{60, 400, 1};
        Vec3 eye{0};
        float darkness = 0;  // 0 by day, 1 by night
        bool shadows = false;
        Mat4 shadow_matrix{1.0f};
        int lamp_count = 0;
        Vec4 lamp_pos[4];
        Vec4 lamp_dir[4];
        Vec3 lamp_color[4];
    };

    void draw_camera(Camera& cam, int width, int height, bool first);
    void draw_pass(Pass pass, const DrawList& d);
    void draw_sky(const Mat4& view_proj);
    void draw_terrains(const Mat4& view_proj, const Frustum& f);
    void collect_lamps(float darkness);
    void draw_shadow_map(const Camera& cam, const DrawList& d);
    void draw_meshes(const DrawList& d, const MeshPass& pass, bool transparent);
    void draw_particles(const Mat4& view_proj, const Frustum& f);
    // A particle's vertices: position, alpha and where in the sprite (-1..1).
    static constexpr int kParticleFloats = 6;
    static float particle_fade(const ParticleSystem& ps, const ParticleSystem::Particle& p);
    void add_corners(const Vec3 (&q)[4], const float (&alpha)[4], const Vec2 (&uv)[4]);
    void add_streak(const ParticleSystem& ps, const ParticleSystem::Particle& p);
    void add_puff(const ParticleSystem& ps, const ParticleSystem::Particle& p, Vec3 right, Vec3 up);
    // Draws items[begin, end) of one mesh as instances whose matrices sit at
    // `first` in the instance buffer.
    void draw_instances(const MeshData& mesh, size_t first, size_t count);
    struct Instance {
        Mat4 model;
        glm::mat3 normal;
    };
    void upload_instances(const std::vector<const DrawItem*>& items);
    // A run of instances of one mesh written out in world space as one mesh:
    // a software rasteriser sets every instance up as a draw of its own, so
    // a row of parked props costs one setup instead of one each. Merged once
    // the same instances come back a second frame, kept while they do.
    struct MergedRun {
        GLuint vao = 0, vbo = 0;
        const MeshData* mesh = nullptr;
        std::vector<Instance> instances;  // last frame's
        GLsizei count = 0;                // merged vertices (0: not merged)
    };
    // The merged runs of one kind of pass, in the order its runs are drawn.
    struct MergedRuns {
        std::vector<MergedRun> runs;
        size_t next = 0;
    };
    // Draws instances [first, first + count) of the uploaded ones, a run of
    // several as the next merged run of `merged`.
    void draw_run(MergedRuns& merged, const MeshData& mesh, size_t first, size_t count);
    void merge_run(MergedRun& m, const MeshData& mesh, const Instance* in, size_t count);
    void draw_overlays(int width, int height);
    void set_lighting(GLuint program);
    const GpuMesh& gpu_mesh(const MeshData& m);
    GpuTerrain& gpu_terrain(Terrain& t);
    // Binds to a texture unit the sampler the graphics level wants for a
    // texture (0: the texture's own filtering).
    void bind_sampler(GLuint unit, const Texture* t);
    void compute_lighting(Vec3 eye);
    bool build_lit_programs();
    std::array<GLuint*, 8> lit_programs();

    GLuint terrain_medium_prog_ = 0, terrain_low_prog_ = 0;  // the lower graphics levels' terrain
    GLuint mesh_low_prog_ = 0;                               // and the low level's meshes
    GLuint mesh_prog_ = 0, terrain_prog_ = 0, sky_prog_ = 0, particle_prog_ = 0, depth_prog_ = 0;
    GLuint mesh_lamp_prog_ = 0, terrain_lamp_prog_ = 0, terrain_medium_lamp_prog_ = 0;  // lamps lit
    bool lit_for_software_ = false;  // the lit programs' shadow filter was chosen for a software renderer
    // Low level filtering of mipmapped textures: one mip level a sample
    // (repeating, clamped), half the texel reads of blending two.
    GLuint one_level_samplers_[2] = {0, 0};
    GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
    static constexpr int kShadowSize = 1024;
    GLuint empty_vao_ = 0;
    GLuint particle_vao_ = 0, particle_vbo_ = 0;
    GLuint instance_vbo_ = 0;  // world matrices of the instances of a pass
    std::map<const MeshData*, GpuMesh> meshes_;
    std::map<const Terrain*, GpuTerrain> terrains_;
    std::vector<float> particle_scratch_;
    std::vector<Instance> instance_scratch_;
    MergedRuns merged_shadow_, merged_opaque_, merged_transparent_;
    std::vector<Vertex> merge_scratch_;
    Lighting lighting_;
    std::shared_ptr<Texture> sky_layers_;  // clouds, stars and hills (TextureGen)
    RenderStats stats_;
    SceneTarget scene_target_;  // the 3D view off the window: scaled, multisampled or filtered
};

// The sky colours for a skybox material (also the fog colour at the horizon).
struct SkyColors {
    Vec3 zenith, horizon, ground;
};
SkyColors sky_colors(const Material* skybox);

}  // namespace engine::render
