/*
 * Resolves a font name to a TrueType path and keeps one shared Font per name found, without
 * reading the font's bytes.
 */
#include "platform/ui/Font.h"

#include <filesystem>
#include <map>

#include "platform/assets/Material.h"

namespace engine {

namespace {

std::string find_font_file(const std::string& name) {
    // Only a bare name passes, so the lookup stays within the two directories below.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return {};
    std::error_code ec;
    for (const std::string& dir :
         {render::asset_dir() + "/fonts", std::string("/usr/share/fonts/truetype/dejavu")}) {
        std::string path = dir + "/" + name + ".ttf";
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace

std::shared_ptr<Font> AssetTraits<Font>::load(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::string path = find_font_file(name);
    // A miss is not remembered, so a file added later is found.
    if (path.empty()) return nullptr;
    auto f = std::make_shared<Font>(Font{name, path});
    loaded[name] = f;
    return f;
}

}  // namespace engine
