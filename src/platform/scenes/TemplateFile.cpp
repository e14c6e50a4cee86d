/*
 * Fills an existing object from a named template, or reads one named vector, out of a template
 * file. Both calls parse the file anew, share no state, and turn exceptions into the returned
 * line, which is empty on success.
 */
#include "platform/scenes/TemplateFile.h"

#include "platform/scene/World.h"
#include "platform/scenes/SceneBuilder.h"
#include "platform/scenes/SceneJson.h"
#include "platform/scenes/SceneValues.h"

namespace engine {

namespace {

using scenefile::json;

json read_templates(const std::string& path) {
    json j = scenefile::parse_scene_json(scenefile::read_scene_text(path), path);
    if (!j.is_object() || !j.contains("templates"))
        throw scenefile::LoadError{path + ": missing \"templates\""};
    return j;
}

}  // namespace

std::string build_from_template(GameObject& target, const std::string& path, const std::string& name) {
    std::string error;
    scenefile::guarded(path, error, [&] {
        const json j = read_templates(path);
        // The builder below needs a Scene reference, so a null scene has to be caught first.
        if (!target.scene()) throw scenefile::LoadError{path + ": " + target.path() + ": not in a scene"};
        scenefile::SceneBuilder b(World::current(), *target.scene(), path, j["templates"]);
        // Passes an object whose sole key is "template", the form a scene file uses to take a
        // template unchanged.
        b.fill(target, json{{"template", name}}, "template \"" + scenefile::printable(name) + "\"");
        b.set_fields();
    });
    return error;
}

std::string read_template_vec3(const std::string& path, const std::string& key, Vec3& out) {
    std::string error;
    scenefile::guarded(path, error, [&] {
        const json j = read_templates(path);
        if (!j.contains(key))
            throw scenefile::LoadError{path + ": missing \"" + scenefile::printable(key) + "\""};
        // `out` is assigned only once read_vec3 has returned, so an error leaves it as it was. One
        // number is accepted too: 2 gives (2, 2, 2).
        out = scenefile::read_vec3(j[key], path + ": " + scenefile::printable(key));
    });
    return error;
}

}  // namespace engine
