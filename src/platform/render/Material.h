#pragma once
// Materials and textures: process-wide assets by name, so a texture put on a
// material shows on every object drawn with it, in every scene.
#include <memory>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Registry.h"

namespace engine {

struct Texture {
    std::string name;
};

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> main_texture;
};

template <>
struct AssetTraits<Texture> {
    static constexpr const char* kind = "texture";
    static std::shared_ptr<Texture> load(const std::string& name);
};
template <>
struct AssetTraits<Material> {
    static constexpr const char* kind = "material";
    static std::shared_ptr<Material> load(const std::string& name);
};

}  // namespace engine
