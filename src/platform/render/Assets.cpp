// Process-wide materials and textures by name.
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/Material.h"
#include "platform/core/GameFolders.h"
#include "platform/log/Log.h"
#include "platform/render/TextureGen.h"

namespace engine {

namespace {

// A function's static is built on first use, so other static initialisers may call this. The map
// shares ownership and nothing here removes an entry, so a texture stays alive until another takes
// its name.
std::map<std::string, std::shared_ptr<Texture>>& textures() {
    static std::map<std::string, std::shared_ptr<Texture>> t;
    return t;
}
std::map<std::string, std::shared_ptr<Material>>& materials() {
    static std::map<std::string, std::shared_ptr<Material>> m;
    return m;
}

std::shared_ptr<Texture> read_png(const std::string& name, const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the data RGBA whatever the file holds, which the pixel copy
    // below counts on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        log::error("texture " + path + " could not be read: " + stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return t;
}

bool parse_color(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 || s[0] != '#') return false;
        char* end = nullptr;
        unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        // Rejects text with a digit that is not hexadecimal, since strtoul stops early there.
        // "#ff8000" passes and gives 1, 0.502, 0.
        if (*end) return false;
        out = {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
        return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Every entry is checked before out is written, so a refused colour leaves the caller's value
    // as it was.
    for (auto& e : j)
        if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
    return true;
}

// materials.json, read once: name -> definition.
const nlohmann::json& material_table() {
    // The result is kept even when it is the empty object of a failure: the error is logged once
    // and each later lookup simply finds nothing.
    static const nlohmann::json table = [] {
        std::string path = render::asset_dir() + "/materials.json";
        std::ifstream in(path);
        if (!in) {
            log::error("materials file " + path + " could not be opened");
            return nlohmann::json::object();
        }
        // Parses without exceptions and allows comments. Broken JSON comes back as a discarded
        // value, which the object test below catches.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
        if (!j.is_object()) {
            log::error("materials file " + path + " is not a JSON object");
            return nlohmann::json::object();
        }
        return j;
    }();
    return table;
}

std::shared_ptr<Material> build_material(const std::string& name) {
    const auto& table = material_table();
    auto it = table.find(name);
    if (it == table.end()) return nullptr;
    auto m = std::make_shared<Material>();
    m->name = name;
    const auto& def = *it;
    // A bad property costs only itself: it is logged, the field keeps its default and the material
    // is still built.
    if (def.contains("color") && !parse_color(def["color"], m->color))
        log::error("material " + name + ": colour must be [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    if (def.contains("near_fade")) {
        if (def["near_fade"].is_number() && def["near_fade"].get<float>() >= 0)
            m->near_fade = def["near_fade"].get<float>();
        else
            log::error("material " + name + ": near_fade must be a distance in metres, 0 or more");
    }
    if (def.contains("glow")) {
        if (def["glow"].is_number() && def["glow"].get<float>() >= 0)
            m->glow = def["glow"].get<float>();
        else
            log::error("material " + name + ": glow must be a number, 0 or more");
    }
    if (def.contains("texture") && def["texture"].is_string()) {
        std::string tex = def["texture"].get<std::string>();
        m->main_texture = AssetTraits<Texture>::load(tex);
        if (!m->main_texture) log::error("material " + name + ": unknown texture \"" + tex + "\"");
    }
    return m;
}

}  // namespace

// Looks first among loaded and registered textures, then for a PNG, then asks the generator. A PNG
// that exists but cannot be decoded gives null, without falling back to the generator.
std::shared_ptr<Texture> AssetTraits<Texture>::load(const std::string& name) {
    auto& all = textures();
    if (auto it = all.find(name); it != all.end()) return it->second;
    std::shared_ptr<Texture> t;
    std::string path = render::asset_dir() + "/textures/" + name + ".png";
    std::error_code ec;
    if (!name.empty() && name.find("..") == std::string::npos && std::filesystem::is_regular_file(path, ec))
        t = read_png(name, path);
    else
        t = render::generate_texture(name);
    // Misses are not stored, so a name that failed is tried again next time and can succeed once
    // it is registered.
    if (t) all[name] = t;
    return t;
}

std::shared_ptr<Material> AssetTraits<Material>::load(const std::string& name) {
    auto& all = materials();
    if (auto it = all.find(name); it != all.end()) return it->second;
    auto m = build_material(name);
    if (m) all[name] = m;
    return m;
}

namespace render {

void register_texture(std::shared_ptr<Texture> texture) {
    // std::move is only a cast here; the pointer is emptied inside the assignment, after its name
    // has served as the key. Holders of a replaced texture keep the old one.
    if (texture) textures()[texture->name] = std::move(texture);
}

void register_material(std::shared_ptr<Material> material) {
    // Since load looks in this map first, a registered material takes precedence over a definition
    // of the same name in materials.json.
    if (material) materials()[material->name] = std::move(material);
}

const std::string& asset_dir() { return app::asset_folder(); }

}  // namespace render

}  // namespace engine
