/*
 * Keeps the scene tree and its transforms, and passes changes of activity, destruction,
 * persistence and components on to the current World while the object's scene is live. The pose
 * setters end in bump_version(), which stamps the object from one global counter. World getters
 * compare the largest stamp up the parent chain with the one their cached value was made under,
 * and recompute when they differ, so a change of local values or parent without a bump would leave
 * stale reads.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <atomic>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace engine {

namespace {
// Shared by all objects, so a new stamp is larger than those given before. With a counter per
// object, a move could leave the maximum up the chain unchanged.
std::atomic<uint64_t> version_counter{0};
std::atomic<uint64_t> watched_changes{0};

// While this is false, the calls below change just the object's own state and no World hears of
// it.
bool live_object(const GameObject& o) { return o.scene() && o.scene()->live() && World::has_current(); }
}  // namespace

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    std::string p = "/" + name_;
    for (GameObject* a = parent_; a; a = a->parent_) p = "/" + a->name_ + p;
    return p;
}

std::string GameObject::where() const {
    return scene_ && !scene_->file().empty() ? scene_->file() + ": " + path() : path();
}

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    // Taken before the flag changes: the World is given the old effective state and can read the
    // new one from the object.
    bool was = active_in_hierarchy();
    active_self_ = on;
    if (live_object(*this)) World::current().object_activity_changed(*this, was);
}

void GameObject::destroy() {
    if (destroy_requested_) return;
    destroy_requested_ = true;
    if (live_object(*this)) World::current().request_destroy(*this);
}

void GameObject::mark_persistent() {
    if (persistent_) return;
    persistent_ = true;
    if (live_object(*this)) World::current().make_persistent(*this);
}

void GameObject::bump_version() {
    transform_version_ = ++version_counter;
    if (watched_) ++watched_changes;
}

void GameObject::watch_pose() {
    // A watched object's parents are watched too, so the climb can stop at the first one already
    // marked.
    for (GameObject* o = this; o && !o->watched_; o = o->parent_) o->watched_ = true;
}

uint64_t GameObject::watched_pose_changes() { return watched_changes; }

void GameObject::set_local_position(Vec3 p) {
    local_position_ = p;
    bump_version();
}
void GameObject::set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
    bump_version();
}
void GameObject::set_local_scale(Vec3 s) {
    local_scale_ = s;
    bump_version();
}

Vec3 GameObject::position() const {
    if (!parent_) return local_position_;
    return Vec3(parent_->world_matrix() * Vec4(local_position_, 1));
}

Quat GameObject::rotation() const {
    if (!parent_) return local_rotation_;
    const uint64_t v = hierarchy_version();
    if (rotation_version_ != v) {
        // Rotations are combined as quaternions, so the parents' scale does not enter into them.
        world_rotation_ = glm::normalize(parent_->rotation() * local_rotation_);
        rotation_version_ = v;
    }
    return world_rotation_;
}

void GameObject::set_position(Vec3 p) {
    if (parent_) p = parent_->inverse_transform_point(p);
    set_local_position(p);
}

void GameObject::set_rotation(Quat q) {
    // World rotation is parent times local, so local is the parent's inverse times world.
    if (parent_) q = glm::inverse(parent_->rotation()) * q;
    set_local_rotation(q);
}

void GameObject::set_pose(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
}

Vec3 GameObject::forward() const { return rotation() * kForward; }
Vec3 GameObject::right() const { return rotation() * kRight; }
Vec3 GameObject::up() const { return rotation() * kUp; }

void GameObject::rotate(Vec3 axis, float degrees, bool world_space) {
    Quat r = angle_axis(degrees, axis);
    if (world_space)
        set_rotation(r * rotation());
    else
        set_local_rotation(local_rotation_ * r);
}

void GameObject::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat r = angle_axis(degrees, axis);
    Vec3 p = position();
    // Half a turn about y through (1,0,0) takes an object at (3,0,0) to (1,0,0) + (-2,0,0) =
    // (-1,0,0).
    set_position(point + r * (p - point));
    set_rotation(r * rotation());
}

void GameObject::look_at(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(look_rotation(dir, up));
}

Mat4 GameObject::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1), local_position_) * glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

Mat4 GameObject::world_matrix() const {
    const uint64_t v = hierarchy_version();
    if (matrix_version_ != v) {
        world_matrix_ = parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
        matrix_version_ = v;
    }
    return world_matrix_;
}

Vec3 GameObject::transform_point(Vec3 local) const { return Vec3(world_matrix() * Vec4(local, 1)); }

Vec3 GameObject::inverse_transform_point(Vec3 world) const {
    const uint64_t v = hierarchy_version();
    if (inverse_version_ != v) {
        inverse_matrix_ = glm::inverse(world_matrix());
        inverse_version_ = v;
    }
    return Vec3(inverse_matrix_ * Vec4(world, 1));
}

uint64_t GameObject::hierarchy_version() const {
    uint64_t v = 0;
    // With this object at 5 and its parent at 7 the result is 7; a later move of either one gives
    // at least 8.
    for (const GameObject* o = this; o; o = o->parent_) v = std::max(v, o->transform_version_);
    return v;
}

void GameObject::set_parent(GameObject* p, bool keep_world_pose) {
    if (p == parent_ || p == this) return;
    Vec3 wp = position();
    Quat wr = rotation();
    // The list may hold the last owner, so self keeps the object alive between the erase and the
    // push.
    std::shared_ptr<GameObject> self = shared_from_this();
    auto& old_list = parent_ ? parent_->children_ : scene_->roots_;
    old_list.erase(std::remove(old_list.begin(), old_list.end(), self), old_list.end());
    parent_ = p;
    (p ? p->children_ : scene_->roots_).push_back(self);
    if (watched_) {
        // Cleared first, or watch_pose() would stop at this object and leave the new parents
        // unmarked.
        watched_ = false;
        watch_pose();  // the new parents are watched too
    }
    // Both branches bump the version. With the object at 8, the old parent at 3 and the new one at
    // 4, the maximum would otherwise stay 8 and the old matrix be reused. World scale is not kept.
    if (keep_world_pose)
        set_pose(wp, wr);
    else
        bump_version();
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[index].get();
}

GameObject* GameObject::find_child(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Component* GameObject::add_component(std::shared_ptr<Component> c, const std::string& type_name) {
    c->object_ = this;
    c->type_name_ = type_name;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Comes last, so the World sees a component that already has its object and type name.
    if (live_object(*this)) World::current().component_added(*raw);
    return raw;
}

const std::string& type_name_of(const std::type_info& t) { return registered_name(t); }

}  // namespace engine
