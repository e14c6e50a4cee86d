#pragma once
// A component field's value from the scene file, converted to the field's
// type: numbers, strings, colours, vectors, object and component references,
// assets and bindings. References resolve against the scene being built.
#include <string>

#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneJson.h"

namespace engine::scenefile {

class SceneFields {
public:
    SceneFields(World& world, Scene& scene) : world_(world), scene_(scene) {}
    Value to_value(const json& j, const ValueType& t, GameObject& o, const std::string& where) const;

private:
    GameObject* resolve(const std::string& path, GameObject& from) const;
    GameObject* resolve_or_refuse(const json& j, GameObject& o, const std::string& where) const;
    Value read_binding(const json& j, GameObject& o, const std::string& where) const;

    World& world_;
    Scene& scene_;
};

}  // namespace engine::scenefile
