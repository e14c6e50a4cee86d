#pragma once
// The world: the current scene, the persistent objects that survive scene
// loads, the lifecycle calls of every component, its routines (kept by a
// RoutineScheduler) and the destroy queue. One world per engine;
// World::current() is the running one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)), serial_(++last_serial_) {}
    const std::string& name() const { return name_; }
    // The file the scene was built from; empty for one made in code.
    const std::string& file() const { return file_; }
    void set_file(std::string file) { file_ = std::move(file); }
    // Unique for the process: tells a scene from a later one at the same address.
    uint64_t serial() const { return serial_; }
    // Creates a root object (or a child of parent) in this scene.
    GameObject* create(const std::string& name, GameObject* parent = nullptr);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    bool live() const { return live_; }

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    std::string file_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    bool live_ = false;
    uint64_t serial_;
    inline static uint64_t last_serial_ = 0;
};

// Engine services that need to follow components (physics, renderer, audio)
// hook in here; the world calls them as components come and go.
class ComponentObserver {
public:
    virtual ~ComponentObserver() = default;
    virtual void on_component_enabled(Component&) {}
    virtual void on_component_disabled(Component&) {}
};

class World {
public:
    World();
    ~World();
    static World& current();
    static bool has_current();

    // The scene that is playing. Never null.
    Scene& scene() { return *scene_; }
    const std::string& scene_name() const { return scene_->name(); }
    Scene& persistent() { return *persistent_; }

    // Creates an object in the live scene: wake and enable run at once.
    GameObject* create(const std::string& name, GameObject* parent = nullptr);
    // A scene built off-line (not live): nothing runs until activate_scene.
    std::unique_ptr<Scene> new_scene(const std::string& name);
    // Replaces the current scene with a built one: the old scene's objects are
    // destroyed (persistent ones survive), then every active object of the new
    // scene wakes (all wakes before any start).
    void activate_scene(std::unique_ptr<Scene> s);
    // Destroys every object, persistent ones too (engine shutdown).
    void clear_all();

    // Find by name or tag: active objects only, in scene order; persistent
    // objects after the scene's own.
    GameObject* find(const std::string& name);
    GameObject* find_with_tag(const std::string& tag);
    std::vector<GameObject*> find_all_with_tag(const std::string& tag);
    // Object by path from the scene root ("/Canvas/Panel"); inactive ones too.
    GameObject* find_path(const std::string& path);
    // Every live component of type T on an active object. Kept per type until
    // a component of that type comes or goes, since services ask every frame.
    template <class T>
    std::vector<T*> active_components();
    // The first of them, or null when there is none.
    template <class T>
    T* first_active();
    void for_each_object(const std::function<void(GameObject&)>& fn);

    // Frame phases, called by the engine loop in this order.
    void run_starts();
    void run_fixed_step();
    void run_frame();
    void run_routines(double game_time, double real_time, long frame);
    void run_late_frame();
    void flush_destroys();

    // Routines (see RoutineScheduler.h for when one ends).
    void start_routine(Component& owner, Routine r, const std::string& name);
    void stop_routines(Component& owner, const std::string& name);
    void stop_all_routines(Component& owner);
    size_t routine_count() const;

    void add_observer(ComponentObserver* o);
    void remove_observer(ComponentObserver* o);

    // Internal: called by GameObject and Component.
    void object_activity_changed(GameObject& obj, bool was_active);
    void component_added(Component& c);
    void component_enabled_changed(Component& c);
    void request_destroy(GameObject& obj);
    void make_persistent(GameObject& obj);
    const std::vector<Component*>& live_components() const { return live_; }
    // An object of a live scene was asked to be destroyed and has not gone yet.
    bool destroys_pending() const { return !destroy_queue_.empty(); }

private:
    void wake_tree(GameObject& obj);
    void enable_tree(GameObject& obj);
    void disable_tree(GameObject& obj);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void destroy_now(GameObject& obj, bool detach = true);
    void destroy_roots(Scene& s);
    void compact_live();

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> live_;            // enabled components on active objects
    std::vector<Component*> phase_lists_[3];  // the live ones that use fixed step, frame, late frame
    bool live_dirty_ = false;
    // The live components of one type, each already cast to it (held as
    // void*), remade when a component of that type comes or goes.
    struct TypeCache {
        bool (*is)(Component*) = nullptr;
        bool stale = true;
        std::vector<void*> items;
    };
    void type_changed(Component& c);
    // A small number per component type asked for, the index of its cache:
    // no hashing of type names on the services' every-frame asks.
    template <class T>
    static size_t type_slot() {
        static const size_t slot = next_type_slot_++;
        return slot;
    }
    inline static size_t next_type_slot_ = 0;
    std::vector<TypeCache> type_cache_;
    std::vector<Component*> start_pending_;
    std::vector<std::weak_ptr<GameObject>> destroy_queue_;
    RoutineScheduler routines_;
    std::vector<ComponentObserver*> observers_;
    World* previous_ = nullptr;
};

template <class T>
std::vector<T*> World::active_components() {
    const size_t slot = type_slot<T>();
    if (slot >= type_cache_.size()) type_cache_.resize(slot + 1);
    TypeCache& cache = type_cache_[slot];
    if (!cache.is) cache.is = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
    if (cache.stale) {
        cache.items.clear();
        for (Component* c : live_)
            if (T* t = c ? dynamic_cast<T*>(c) : nullptr) cache.items.push_back(t);
        cache.stale = false;
    }
    std::vector<T*> out;
    out.reserve(cache.items.size());
    for (void* p : cache.items)
        if (T* t = static_cast<T*>(p); !t->object().is_destroyed()) out.push_back(t);
    return out;
}

template <class T>
T* World::first_active() {
    auto all = active_components<T>();
    return all.empty() ? nullptr : all.front();
}

// Shorthands for game code.
GameObject* find_object(const std::string& name);
GameObject* find_with_tag(const std::string& tag);

}  // namespace engine
