#pragma once
// Scene files: JSON with comments. Builds a scene off-line; any error (unknown
// type, field or operation, wrong value type, a reference that leads nowhere)
// names the file, the object path and the field, and no scene is returned.
#include <memory>
#include <string>

#include "platform/scene/World.h"

namespace engine {

struct SceneBuild {
    std::unique_ptr<Scene> scene;
    std::string error;  // "FILE: /Object/Path: field: what" when scene is null
};

// The scene's name as the file gives it ("scene" key), or empty with error.
std::string read_scene_name(const std::string& path, std::string& error);
SceneBuild build_scene(World& world, const std::string& path);
SceneBuild build_scene_from_text(World& world, const std::string& text, const std::string& label);

}  // namespace engine
