/*
 * Turns a world and a camera into sorted lists of meshes ready to draw. The camera is first
 * reduced to a matrix, an eye point and a pixel scale; then the active meshes are gathered with
 * their bounding spheres, culled, and grouped into opaque and transparent passes. Shadow casters
 * are chosen from the list before culling, since a mesh outside the view can still throw a shadow
 * into it. Items point to meshes and materials without owning them, so a list must not outlive
 * those.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine::render {

namespace {

std::vector<DrawItem> collect(World& world, Vec3 eye) {
    std::vector<DrawItem> items;
    for (MeshRenderer* r : world.active_components<MeshRenderer>()) {
        const auto& mesh = r->mesh_data();
        if (!mesh || mesh->vertices.empty()) continue;
        Mat4 model = r->object().world_matrix();
        Vec3 centre = Vec3(model * Vec4(mesh->center, 1));
        // The largest axis scale keeps the sphere around the whole mesh when scaling is uneven:
        // radius 2 scaled by (1, 3, 2) becomes 6.
        float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        Vec2 tiling(r->tiling, r->tiling_v > 0 ? r->tiling_v : r->tiling);
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        items.push_back({mesh.get(), r->material.get(), model, normal, tiling, centre, mesh->radius * scale,
                         glm::length(centre - eye)});
    }
    return items;
}

// The runs of consecutive items that batch together.
std::vector<MeshPass::Run> runs_of(const std::vector<DrawItem>& items) {
    // Only neighbours are joined: items A A B A give the runs 0-2, 2-3 and 3-4, so the list must
    // be sorted first for large batches.
    std::vector<MeshPass::Run> runs;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i;
        while (j < items.size() && items[j].batches_with(items[i])) ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

// Opaque runs go nearest surface first (a huge ground plane counts as near).
void order_opaque(std::vector<DrawItem>& list) {
    // The key covers what batches_with compares except fade, which stays 1 for opaque items. A
    // field added there belongs here too.
    auto key = [](const DrawItem& a) { return std::make_tuple(a.mesh, a.material, a.tiling.x, a.tiling.y); };
    std::sort(list.begin(), list.end(),
              [&](const DrawItem& a, const DrawItem& b) { return key(a) < key(b); });
    // A ground of radius 500 whose centre is 300 away gives -200, held at 0, so it ranks among the
    // nearest.
    auto near_of = [](const DrawItem& a) { return std::max(a.distance - a.radius, 0.0f); };
    struct Nearest {
        MeshPass::Run run;
        float nearest;
    };
    std::vector<Nearest> runs;
    for (const MeshPass::Run& r : runs_of(list)) {
        float nearest = near_of(list[r.begin]);
        for (std::size_t i = r.begin; i < r.end; ++i) nearest = std::min(nearest, near_of(list[i]));
        runs.push_back({r, nearest});
    }
    // Whole runs are moved, placed by their nearest member, so the depth order never splits a
    // batch.
    std::sort(runs.begin(), runs.end(),
              [](const Nearest& a, const Nearest& b) { return a.nearest < b.nearest; });
    std::vector<DrawItem> ordered;
    ordered.reserve(list.size());
    for (const Nearest& r : runs)
        ordered.insert(ordered.end(), list.begin() + long(r.run.begin), list.begin() + long(r.run.end));
    list.swap(ordered);
}

// The visible items of one pass, in drawing order. Transparent items go
// farthest first, so each blends over what is behind it.
MeshPass build_pass(const DrawList& d, bool transparent, int& culled) {
    MeshPass pass;
    // Items are copied because fade and mesh are changed below, while d.all must keep the full
    // meshes for the shadows.
    for (DrawItem item : d.all) {
        if (item.transparent() != transparent) continue;
        if (!d.frustum.sees(item.centre, item.radius)) {
            ++culled;
            continue;
        }
        if (transparent && item.material->near_fade > 0) {
            item.fade = near_fade(item.material->near_fade, item.distance);
            if (item.fade <= 0.0f) continue;
        }
        // Compares the sphere's width in pixels, multiplied out to avoid dividing by distance:
        // radius 1, scale 900 and distance 100 is 18 pixels, coarse under a limit of 20. It comes
        // before sorting because the mesh is part of the sort key.
        if (item.mesh->coarse &&
            2 * item.radius * d.view.pixels_per_unit < d.view.coarse_below_px * item.distance)
            item.mesh = item.mesh->coarse.get();
        pass.items.push_back(item);
    }
    if (transparent)
        std::sort(pass.items.begin(), pass.items.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    else
        order_opaque(pass.items);
    pass.runs = runs_of(pass.items);
    return pass;
}

}  // namespace

float near_fade(float near_fade, float distance) {
    if (near_fade <= 0) return 1;
    // For a near_fade of 3 the result is 0 up to 1 metre, 0.5 at 2 and 1 from 3 on.
    return glm::smoothstep(near_fade / 3, near_fade, distance);
}

bool Frustum::sees(Vec3 c, float r) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r * glm::length(Vec3(p))) return false;
    return true;
}

Frustum Frustum::of(const Mat4& view_proj) {
    Frustum f;
    // glm indexes columns first, so a row is gathered across the four columns. Each pair of planes
    // states -w <= x <= w, and likewise for y and z.
    Vec4 w(view_proj[0][3], view_proj[1][3], view_proj[2][3], view_proj[3][3]);
    for (int i = 0; i < 3; ++i) {
        Vec4 row(view_proj[0][i], view_proj[1][i], view_proj[2][i], view_proj[3][i]);
        f.planes[i * 2] = w + row;
        f.planes[i * 2 + 1] = w - row;
    }
    return f;
}

DrawView view_of(const Camera& cam, int width, int height, bool sky) {
    const Mat4 proj = cam.projection_matrix(float(width) / float(std::max(height, 1)));
    DrawView v;
    v.view_proj = proj * cam.view_matrix();
    v.eye = cam.object().position();
    v.pixels_per_unit = proj[1][1] * float(height) * 0.5f;
    v.coarse_below_px = costs_of(graphics()).coarse_below_px;
    v.sky = sky;
    return v;
}

DrawList build_draw_list(World& world, const DrawView& view) {
    DrawList d;
    d.view = view;
    d.frustum = Frustum::of(view.view_proj);
    d.all = collect(world, view.eye);
    // build_pass reads the view, frustum and full list from d, so those are filled in first. Each
    // item belongs to one pass, so culled counts it at most once.
    d.opaque = build_pass(d, false, d.culled);
    d.transparent = build_pass(d, true, d.culled);
    d.passes = {Pass::Opaque, Pass::Terrain};
    if (view.sky) d.passes.push_back(Pass::Sky);
    d.passes.insert(d.passes.end(), {Pass::Transparent, Pass::Particles});
    return d;
}

std::vector<const DrawItem*> shadow_casters(const std::vector<DrawItem>& all, Vec3 focus, float reach,
                                            const Frustum& light) {
    std::vector<const DrawItem*> casters;
    for (const DrawItem& it : all) {
        if (it.transparent()) continue;
        // Adding the radius keeps a large mesh whose centre is out of reach but whose edge is not.
        if (glm::length(it.centre - focus) > reach + it.radius || !light.sees(it.centre, it.radius)) continue;
        // These point into `all`, so they hold only while that vector is left unchanged.
        casters.push_back(&it);
    }
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
    return casters;
}

}  // namespace engine::render
