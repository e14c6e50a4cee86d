#pragma once
// Scene objects: name, tag, active flag, transform, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject() = default;
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(const std::string& t) const { return tag_ == t; }
    // Path from the scene root, "/Canvas/Panel/Button".
    std::string path() const;
    // The path with the scene's file in front, "main.json: /Canvas/Panel", for
    // error lines (the path alone in a scene made in code).
    std::string where() const;

    // Activity: own flag, and the effective one (own and every parent's).
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Destroyed at the end of the frame; a second call is harmless.
    void destroy();
    bool is_destroyed() const { return destroy_requested_; }
    // Survives scene loads (moved to the persistent scene).
    void mark_persistent();
    Scene* scene() const { return scene_; }

    // Transform. World values are computed through the parents.
    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    void set_pose(Vec3 p, Quat q);
    Vec3 euler_angles() const { return quat_to_euler(rotation()); }
    void set_euler_angles(Vec3 deg) { set_rotation(euler_to_quat(deg)); }
    Vec3 local_euler_angles() const { return quat_to_euler(local_rotation_); }
    void set_local_euler_angles(Vec3 deg) { set_local_rotation(euler_to_quat(deg)); }
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    // Rotate about an axis, in world space or the object's own space.
    void rotate(Vec3 axis, float degrees, bool world_space = false);
    // Rotate about an axis through a world point (moves and turns).
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    // Turn so that forward points at the target.
    void look_at(Vec3 target, Vec3 up = kUp);
    Mat4 world_matrix() const;
    Mat4 local_matrix() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    // Raises whenever this object's own pose changes; see hierarchy_version().
    uint64_t transform_version() const { return transform_version_; }
    // Largest transform version of this object and its parents.
    uint64_t hierarchy_version() const;
    // A service that mirrors this object's pose only when it changes (fixed
    // physics scenery) watches it: from then on a pose change of this object
    // or of any object above it raises watched_pose_changes().
    void watch_pose();
    static uint64_t watched_pose_changes();

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void set_parent(GameObject* p, bool keep_world_pose = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    GameObject* child(int index) const;
    GameObject* find_child(const std::string& name) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

    // Components.
    template <class T>
    T* add_component();
    Component* add_component(std::shared_ptr<Component> c, const std::string& type_name);
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

private:
    friend class World;
    friend class Scene;
    void bump_version();
    std::string name_;
    std::string tag_;
    bool active_self_ = true;
    bool destroy_requested_ = false;
    bool persistent_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    uint64_t transform_version_ = 0;
    bool watched_ = false;
    // The world matrix, its inverse and the rotation as last computed, and the hierarchy
    // version they belong to: read many times a frame, changed rarely.
    mutable Mat4 world_matrix_{1};
    mutable Mat4 inverse_matrix_{1};
    mutable Quat world_rotation_{1, 0, 0, 0};
    mutable uint64_t matrix_version_ = ~uint64_t(0);
    mutable uint64_t inverse_version_ = ~uint64_t(0);
    mutable uint64_t rotation_version_ = ~uint64_t(0);
};

const std::string& type_name_of(const std::type_info& t);

template <class T>
T* GameObject::add_component() {
    auto c = std::make_shared<T>();
    c->frame_phases = phases_of<T>();
    T* raw = c.get();
    add_component(std::move(c), type_name_of(typeid(T)));
    return raw;
}

template <class T>
T* GameObject::get_component() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_children() const {
    if (auto* t = get_component<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->get_component_in_children<T>()) return t;
    return nullptr;
}

}  // namespace engine
