#pragma once
#include <memory>
#include <string>

#include "platform/scene/Registry.h"

namespace engine {

// A font asset by name ("DejaVuSans", "DejaVuSans-Bold").
struct Font {
    std::string name;
    std::string path;
};

template <>
struct AssetTraits<Font> {
    static constexpr const char* kind = "font";
    static std::shared_ptr<Font> load(const std::string& name);
};

}  // namespace engine
