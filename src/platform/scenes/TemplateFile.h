#pragma once
// Objects that code builds from a file of templates, so that a rig is written
// once for the scene generator and for code (the vehicle factory). The file is
// JSON with comments, read within the bounds of scene files:
//   {
//     "templates": { "Name": object, ... },  // objects as in scene files (SceneLoader.h)
//     "hitch": [x, y, z], ...                 // named vectors beside them
//   }
// Each call reads the file again: it is small and read when something is built.
#include <string>

#include "platform/math/Math.h"

namespace engine {

class GameObject;

// Gives `target`, an inactive object of the live scene, the components,
// children and object keys of template `name` in the file at `path`. Returns
// "" or the error line ("FILE: /Object/Path: field: what"); after an error
// `target` may hold part of the template.
std::string build_from_template(GameObject& target, const std::string& path, const std::string& name);
// The vector under `key` at the top level of the file; "" or the error line.
std::string read_template_vec3(const std::string& path, const std::string& key, Vec3& out);

}  // namespace engine
