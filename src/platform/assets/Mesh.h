#pragma once
// Mesh data on the CPU: triangles with their own vertices (flat face normals,
// the low-poly look), uvs and vertex colours. Built-in primitives are made in
// code; other names are glTF files under assets/models.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace engine::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec3 color;
};

struct MeshData {
    std::string name;
    std::vector<Vertex> vertices;  // three per triangle
    Vec3 bounds_min{0}, bounds_max{0};
    Vec3 center{0};
    float radius = 0;  // bounding sphere around center
    // The same shape with fewer faces, for when it covers only a few pixels
    // (null: none). Built-in round primitives have one.
    std::shared_ptr<const MeshData> coarse;
    size_t triangle_count() const { return vertices.size() / 3; }
};

// Adds triangles with face normals, and finishes bounds.
class MeshBuilder {
public:
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1});
    // a, b, c, d in order around the quad.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1},
              Vec2 ud = {0, 1});
    void set_color(Vec3 c) { color_ = c; }
    // Reverses the winding of the faces added from now on.
    void set_flip(bool on) { flip_ = on; }
    std::shared_ptr<MeshData> finish(const std::string& name);

private:
    std::vector<Vertex> v_;
    Vec3 color_{1, 1, 1};
    bool flip_ = false;
};

void compute_bounds(MeshData& m);

// A built-in primitive by lower-case name, null when unknown.
std::shared_ptr<MeshData> make_primitive(const std::string& name);
// A glTF 2.0 file (.gltf or .glb) under assets/models, null with an error line
// when it cannot be read.
std::shared_ptr<MeshData> load_gltf(const std::string& name);
// Either of the above, cached by name (letter case ignored for primitives).
// An unknown name logs one error line and yields null.
std::shared_ptr<MeshData> find_mesh(const std::string& name);

}  // namespace engine::render
