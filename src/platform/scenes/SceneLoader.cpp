/*
 * Loads a scene in steps that each run inside guarded, so failures come back as an error text
 * instead of an exception. The text is read and parsed, SceneBuilder creates the root objects,
 * then sets their fields, and the finished scene is handed over last.
 */
#include "platform/scenes/SceneLoader.h"

#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneJson.h"
#include "platform/scenes/SceneValues.h"

namespace engine {

namespace {

using scenefile::guarded;
using scenefile::json;
using scenefile::LoadError;

// The result refers into `j`, so it must be used or copied while `j` is alive.
const std::string& scene_name_of(const json& j, const std::string& label) {
    if (!j.is_object() || !j.contains("scene")) throw LoadError{label + ": missing \"scene\" name"};
    const std::string& name = scenefile::read_string(j["scene"], label + ": scene");
    if (name.empty()) throw LoadError{label + ": missing \"scene\" name"};
    return name;
}

}  // namespace

// Parses the whole file just for the name. On success `error` is left untouched, so an empty
// result is the sign of failure.
std::string read_scene_name(const std::string& path, std::string& error) {
    std::string name;
    guarded(path, error, [&] {
        name = scene_name_of(scenefile::parse_scene_json(scenefile::read_scene_text(path), path), path);
    });
    return name;
}

SceneBuild build_scene_from_text(World& world, const std::string& text, const std::string& label) {
    SceneBuild out;
    guarded(label, out.error, [&] {
        const json j = scenefile::parse_scene_json(text, label);
        auto scene = world.new_scene(scene_name_of(j, label));
        scene->set_file(label);
        // The builder keeps a reference to its templates, so the fallback must outlive it; a
        // temporary would not.
        static const json no_templates = json::object();
        scenefile::SceneBuilder b(world, *scene, label,
                                  j.contains("templates") ? j["templates"] : no_templates);
        if (j.contains("objects")) {
            const json& objects = j["objects"];
            if (!objects.is_array())
                throw LoadError{label + ": objects: expected an array, got " + scenefile::quote(objects)};
            for (size_t i = 0; i < objects.size(); ++i)
                b.create_root(objects[i], "objects[" + std::to_string(i) + "]");
        }
        b.set_fields();
        for (GameObject* p : b.persistent()) p->mark_persistent();
        // Moved only after the last step that can fail. An earlier exception leaves out.scene
        // null, and the unfinished scene is released as `scene` goes out of scope.
        out.scene = std::move(scene);
    });
    return out;
}

SceneBuild build_scene(World& world, const std::string& path) {
    SceneBuild out;
    std::string text;
    if (!guarded(path, out.error, [&] { text = scenefile::read_scene_text(path); })) return out;
    return build_scene_from_text(world, text, path);
}

}  // namespace engine
