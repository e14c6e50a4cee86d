#pragma once
// Builds a scene's objects from its parsed file. Templates are read in place
// (an object's keys first, then its template's, then that one's template's),
// so no part of the file is copied per object. Bounds: kMaxChildDepth levels of
// children and kMaxObjects objects; a template reached again from inside its
// own children, or templates naming each other, are refused. Errors are
// LoadError texts "FILE: /Object/Path: field: what".
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/scene/World.h"
#include "platform/scenes/SceneJson.h"

namespace engine {
struct TypeInfo;
}

namespace engine::scenefile {

constexpr int kMaxChildDepth = 64;
constexpr size_t kMaxObjects = 100000;

class SceneBuilder {
public:
    SceneBuilder(World& world, Scene& scene, std::string label, const json& templates);

    // One root object; `place` says where it is in the file ("objects[2]").
    void create_root(const json& def, const std::string& place);
    // Gives an existing object the keys, components and children of `def`
    // (and of its templates); `place` says where `def` is in the file.
    void fill(GameObject& o, const json& def, const std::string& place);
    // Sets component fields once every object exists, so references resolve.
    void set_fields();
    const std::vector<GameObject*>& persistent() const { return persistent_; }

private:
    struct Layers {
        std::vector<const json*> defs;       // the object's own keys first
        std::vector<std::string> templates;  // the template of defs[i + 1]
        const json* find(const std::string& key, size_t* layer = nullptr) const;
    };
    struct Pending {
        GameObject* obj;
        std::vector<std::pair<Component*, const json*>> comps;
    };

    void create(const json& def, GameObject* parent, const std::string& place, int depth);
    Layers layers_of(const json& def, const std::string& where) const;
    void set_keys(GameObject& o, const Layers& layers);
    void create_children(GameObject& o, const Layers& layers, int depth);
    Component* add_component(GameObject& o, const json& def, size_t index);
    void set_component_fields(GameObject& o, Component& c, const json& def);
    void warn_unset_required(const GameObject& o, const Component& c, const TypeInfo& info,
                             const json& def) const;
    std::string at(const GameObject& o, const std::string& field) const;

    World& world_;
    Scene& scene_;
    std::string label_;
    const json& templates_;
    size_t objects_ = 0;
    std::unordered_set<std::string> sibling_names_;  // "<parent address>/<name>"
    std::vector<const json*> open_children_;         // children lists being built
    std::vector<Pending> pending_;
    std::vector<GameObject*> persistent_;
};

}  // namespace engine::scenefile
