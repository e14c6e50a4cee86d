// glTF 2.0 meshes: every mesh node of the default scene, with its node
// transform, flattened into one low-poly mesh. glTF is right-handed, so x is
// mirrored (and winding reversed) to fit the game's left-handed world; the
// model's front (+Z) stays in front.
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>

#include "platform/assets/Material.h"
#include "platform/assets/Mesh.h"
#include "platform/log/Log.h"

namespace engine::render {

namespace {

// Reads accessor element i as up to 4 floats (normalised integers scaled to 0..1).
bool read_element(const tinygltf::Model& m, const tinygltf::Accessor& acc, size_t i, float* out, int want) {
    // Indices come from the file, so each is checked before use. A false return here leaves out
    // untouched, and callers rely on that for their defaults.
    if (acc.bufferView < 0 || size_t(acc.bufferView) >= m.bufferViews.size()) return false;
    const auto& view = m.bufferViews[size_t(acc.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) return false;
    const auto& buf = m.buffers[size_t(view.buffer)].data;
    int comps = tinygltf::GetNumComponentsInType(uint32_t(acc.type));
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
    if (comps <= 0 || csize <= 0) return false;
    // A stride of 0 means tightly packed elements: three floats take 12 bytes, so element 2 starts
    // 24 bytes in. Interleaved data gives its own stride.
    size_t stride = view.byteStride ? view.byteStride : size_t(comps * csize);
    size_t off = view.byteOffset + acc.byteOffset + i * stride;
    // The whole element must fit, not just its first byte, since the copies below do no checking
    // of their own.
    if (off + size_t(comps * csize) > buf.size()) return false;
    const unsigned char* p = buf.data() + off;
    for (int c = 0; c < want; ++c) {
        // Components the accessor lacks read as 0, so a caller may ask for more than are stored.
        if (c >= comps) {
            out[c] = 0;
            continue;
        }
        const unsigned char* q = p + c * csize;
        switch (acc.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied bytewise because the file does not guarantee that q is aligned for a
                // float.
                std::memcpy(&f, q, 4);
                out[c] = f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[c] = acc.normalized ? float(*q) / 255.f : float(*q);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, q, 2);
                out[c] = acc.normalized ? float(s) / 65535.f : float(s);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, q, 4);
                out[c] = float(u);
                break;
            }
            // Signed bytes and shorts end up here and count as unreadable.
            default:
                return false;
        }
    }
    return true;
}

Mat4 node_matrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        // glTF and glm both store matrices column by column, so the 16 values copy straight
        // across.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
        return m;
    }
    Mat4 m(1.0f);
    // Built as translation times rotation times scale, so a vertex is scaled first, then turned,
    // then moved. Missing parts leave the identity.
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

Vec3 base_color(const tinygltf::Model& m, int material) {
    // White is the neutral factor, used when the primitive names no valid material.
    if (material < 0 || size_t(material) >= m.materials.size()) return Vec3(1);
    const auto& f = m.materials[size_t(material)].pbrMetallicRoughness.baseColorFactor;
    return f.size() >= 3 ? Vec3(f[0], f[1], f[2]) : Vec3(1);
}

void add_primitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const Mat4& xf,
                   MeshBuilder& b) {
    // A mode of -1 means the file gave none, and glTF's default is triangles. Strips, fans, lines
    // and points are skipped without a message.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
    auto pos_it = prim.attributes.find("POSITION");
    if (pos_it == prim.attributes.end() || size_t(pos_it->second) >= m.accessors.size()) return;
    const auto& pos = m.accessors[size_t(pos_it->second)];
    const tinygltf::Accessor* uv = nullptr;
    if (auto it = prim.attributes.find("TEXCOORD_0");
        it != prim.attributes.end() && size_t(it->second) < m.accessors.size())
        uv = &m.accessors[size_t(it->second)];
    std::vector<uint32_t> idx;
    if (prim.indices >= 0 && size_t(prim.indices) < m.accessors.size()) {
        const auto& ia = m.accessors[size_t(prim.indices)];
        for (size_t i = 0; i < ia.count; ++i) {
            float f = 0;
            // One unreadable index drops the whole primitive. Nothing has gone into the builder
            // yet, so no partial shape is left behind.
            if (!read_element(m, ia, i, &f, 1)) return;
            idx.push_back(uint32_t(f));
        }
    } else {
        // Without indices the vertices are taken in stored order, three to a triangle.
        for (size_t i = 0; i < pos.count; ++i) idx.push_back(uint32_t(i));
    }
    b.set_color(base_color(m, prim.material));
    auto vertex = [&](uint32_t i, Vec3& p, Vec2& t) {
        if (i >= pos.count) return false;
        float v[3], w[2] = {0, 0};
        if (!read_element(m, pos, i, v, 3)) return false;
        // The result is ignored on purpose: missing or unreadable texture coordinates stay at 0, 0
        // and the vertex is still used.
        if (uv && i < uv->count) read_element(m, *uv, i, w, 2);
        Vec4 world = xf * Vec4(v[0], v[1], v[2], 1);
        // The mirroring comes after the node transform, so it happens once in scene space: (2, 1,
        // 5) becomes (-2, 1, 5). Doing it per node would cancel out or distort nested transforms.
        p = Vec3(-world.x, world.y, world.z);
        t = Vec2(w[0], w[1]);
        return true;
    };
    // Leftover indices that do not fill a triangle are dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a, c, d;
        Vec2 ta, tc, td;
        // A bad vertex costs only its own triangle; the rest of the primitive goes on.
        if (!vertex(idx[i], a, ta) || !vertex(idx[i + 1], c, tc) || !vertex(idx[i + 2], d, td)) continue;
        b.triangle(a, d, c, ta, td, tc);  // mirrored: reverse the winding
    }
}

void add_node(const tinygltf::Model& m, int index, const Mat4& parent, MeshBuilder& b, int depth) {
    // The depth limit ends the recursion when a broken file makes a node its own descendant. Nodes
    // more than 64 levels below a root are left out.
    if (index < 0 || size_t(index) >= m.nodes.size() || depth > 64) return;
    const auto& n = m.nodes[size_t(index)];
    // The parent's matrix goes on the left, so a child's own transform applies first and then
    // those of its ancestors.
    Mat4 xf = parent * node_matrix(n);
    if (n.mesh >= 0 && size_t(n.mesh) < m.meshes.size())
        for (const auto& prim : m.meshes[size_t(n.mesh)].primitives) add_primitive(m, prim, xf, b);
    for (int c : n.children) add_node(m, c, xf, b, depth + 1);
}

}  // namespace

std::shared_ptr<MeshData> load_gltf(const std::string& name) {
    std::string path = asset_dir() + "/models/" + name;
    std::error_code ec;
    // The error code overload reports a failed lookup as false instead of throwing.
    if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(path, ec)) {
        log::error("mesh file " + path + " not found");
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    // The ending alone picks the loader: .glb is the binary container, and other names are read as
    // JSON text.
    bool ok = name.ends_with(".glb") || name.ends_with(".GLB")
                  ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                  : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        log::error("mesh file " + path + " could not be read: " + err);
        return nullptr;
    }
    MeshBuilder b;
    // defaultScene is negative when the file names none; the first scene is used then.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (size_t(scene) < model.scenes.size()) {
        for (int n : model.scenes[size_t(scene)].nodes) add_node(model, n, Mat4(1.0f), b, 0);
    } else {
        // A file with no such scene still yields its meshes, each added once without a node
        // transform.
        for (size_t i = 0; i < model.meshes.size(); ++i)
            for (const auto& prim : model.meshes[i].primitives) add_primitive(model, prim, Mat4(1.0f), b);
    }
    auto mesh = b.finish(name);
    // Skipped primitives and triangles say nothing on the way, so a file in which none survived is
    // reported here and gives null, not an empty mesh.
    if (mesh->vertices.empty()) {
        log::error("mesh file " + path + " has no triangles");
        return nullptr;
    }
    return mesh;
}

}  // namespace engine::render
