/*
 * Resolves the folders of the game's read-only files from an environment variable, the
 * executable's own location or the source tree, and keeps the three named folders for the life of
 * the process.
 */
#include "platform/core/GameFolders.h"

#include <cstdlib>
#include <filesystem>

namespace engine::app {

std::string game_folder(const std::string& relative, const char* env) {
    if (env)
        if (const char* v = std::getenv(env); v && *v) return v;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // With "data/rigs", an executable at /opt/game/bin/tractor gives
        // /opt/game/bin/../data/rigs, returned as /opt/game/data/rigs if that folder exists.
        const auto installed = exe.parent_path() / ".." / relative;
        if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
    }
    return std::string(TRACTOR_SOURCE_DIR) + "/" + relative;
}

const std::string& asset_folder() {
    static const std::string dir = game_folder("assets", "TRACTOR_ASSETS");
    return dir;
}

const std::string& scene_folder() {
    static const std::string dir = game_folder("data/scenes");
    return dir;
}

const std::string& rig_folder() {
    static const std::string dir = game_folder("data/rigs");
    return dir;
}

}  // namespace engine::app
