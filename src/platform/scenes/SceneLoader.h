#pragma once
// Scene files: JSON with comments. Builds a scene off-line; any error (unknown
// type, field or operation, wrong value type, a reference that leads nowhere,
// a value that does not fit its field) names the file, the object path (or
// the place in the JSON) and the field, quotes at most about 80 characters,
// and no scene is returned. Bounds against hostile files: 64 MiB, JSON nested
// 200 deep, values 16 deep, children 64 deep, 100 000 objects; templates that
// name each other, or reappear inside their own children, are refused. Names
// are 1 to 128 characters without '/', "..", or control characters, unique
// among their siblings; keys are unique in their JSON object.
//
// Format:
//   {
//     "scene": "Gameplay",                  // the name scenes are loaded by (case ignored)
//     "templates": { "Tree": { object } },  // optional reusable object definitions
//     "objects": [ object, ... ]            // root objects, in scene order
//   }
//   object = {
//     "name": "Tractor", "tag": "Player", "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z] or s,
//     "template": "Tree",                   // start from a template; keys here win
//     "persistent": true,                   // survives scene loads
//     "components": [ { "type": "GamePlay", "enabled": true, "FieldName": value, ... } ],
//     "children": [ object, ... ]
//   }
// Field values by field type: integers, numbers, true/false, strings; colours
// [r, g, b] / [r, g, b, a] / "#rrggbb"; vectors [x, y, z]; object and component
// references as paths: "/Root/Child" from the scene root (persistent objects
// too), or relative to the component's object ("Child/Grandchild", "..",
// "../Sibling"); a component reference takes the first component of the
// field's type on that object; null for none (a field registered as
// required, left absent or null, loads with one "warning: FILE: /Path:
// Type.Field: ..." log line); assets (materials, textures,
// clips, fonts) by name; arrays as JSON arrays; bindings of controls as
// { "target": "/Menu", "type": "levelSelection", "op": "setlevel", "arg": 3 }
// ("type" optional: the first component with that operation).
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
