#pragma once
// Fonts by name: a TrueType file assets/fonts/NAME.ttf, or the system's
// DejaVu fonts of that name ("DejaVuSans", "DejaVuSans-Bold").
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

namespace ui {
// The labels' font when they name none.
inline constexpr const char* kDefaultFont = "DejaVuSans-Bold";
}  // namespace ui

}  // namespace engine
