#pragma once
// Where the game's read-only files are: models, textures, fonts and
// heightmaps under the asset folder, scene files under the scene folder, the
// vehicle rigs under the rig folder.
#include <string>

namespace engine::app {

// A folder of the game's files, `relative` to the game's root: the folder an
// environment variable names (when `env` is given and set), else beside an
// installed executable (`<exe dir>/../relative`), else the source tree's.
std::string game_folder(const std::string& relative, const char* env = nullptr);

// "assets" ($TRACTOR_ASSETS overrides it), "data/scenes" and "data/rigs", found once.
const std::string& asset_folder();
const std::string& scene_folder();
const std::string& rig_folder();

}  // namespace engine::app
