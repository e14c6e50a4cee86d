#pragma once
// Components live on scene objects. Behaviours (game code) and engine
// components (bodies, labels, cameras) share this base and its calls.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/routines/Routine.h"
#include "platform/scene/Ref.h"

namespace engine {

class GameObject;
class World;

// Which per-frame and contact calls a component type overrides; the world
// and physics make only those.
enum FramePhase : unsigned {
    kFixedPhase = 1,
    kFramePhase = 2,
    kLatePhase = 4,
    kTriggerEnterCall = 8,
    kTriggerStayCall = 16,
    kTriggerExitCall = 32,
    kCollisionEnterCall = 64,
    kContactCalls = kTriggerEnterCall | kTriggerStayCall | kTriggerExitCall | kCollisionEnterCall,
    kAllPhases = kFixedPhase | kFramePhase | kLatePhase | kContactCalls
};

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject& object() const { return *object_; }
    GameObject* object_ptr() const { return object_; }
    // Registered type name ("GamePlay", "RigidBody").
    const std::string& type_name() const { return type_name_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

    // Lifecycle calls, in frame order (see World).
    virtual void wake() {}
    virtual void start() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void fixed_step() {}
    virtual void frame() {}
    virtual void late_frame() {}
    // Contacts: `other` is the other collider's object.
    virtual void trigger_enter(GameObject& /*other*/) {}
    virtual void trigger_stay(GameObject& /*other*/) {}
    virtual void trigger_exit(GameObject& /*other*/) {}
    virtual void collision_enter(GameObject& /*other*/) {}

    // Timed routines owned by this component. A routine runs at once up to its
    // first wait; it ends when the component's object is destroyed or
    // deactivated, or its scene is replaced (every case: RoutineScheduler.h).
    // Two routines may share a name.
    void start_routine(Routine r);
    void start_routine(const std::string& name, Routine r);
    void stop_routines(const std::string& name);
    void stop_all_routines();

    // Set from the component's type when it is added (see phases_of).
    unsigned frame_phases = kAllPhases;

    template <class T = Component>
    Ref<T> ref() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    std::string type_name_;
    bool enabled_ = true;
    bool woken_ = false;
    bool started_ = false;
    bool enable_called_ = false;         // on_enable delivered and not yet matched by on_disable
    int live_index_ = -1;                // position in the world's list of live components
    int phase_index_[3] = {-1, -1, -1};  // positions in the world's per-phase lists
};

// Base of game behaviours; the same calls as Component.
class Behaviour : public Component {};

// The per-frame and contact calls that T overrides, found from the types of its members.
template <class T>
constexpr unsigned phases_of() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::fixed_step), void (Component::*)()>) m |= kFixedPhase;
    if (!std::is_same_v<decltype(&T::frame), void (Component::*)()>) m |= kFramePhase;
    if (!std::is_same_v<decltype(&T::late_frame), void (Component::*)()>) m |= kLatePhase;
    using Contact = void (Component::*)(GameObject&);
    if (!std::is_same_v<decltype(&T::trigger_enter), Contact>) m |= kTriggerEnterCall;
    if (!std::is_same_v<decltype(&T::trigger_stay), Contact>) m |= kTriggerStayCall;
    if (!std::is_same_v<decltype(&T::trigger_exit), Contact>) m |= kTriggerExitCall;
    if (!std::is_same_v<decltype(&T::collision_enter), Contact>) m |= kCollisionEnterCall;
    return m;
}

}  // namespace engine
