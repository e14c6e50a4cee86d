/*
 * Runs the lifecycle of game objects: scenes own objects through shared pointers in root and child
 * lists, and the world decides when components wake, are enabled, start, step and are destroyed.
 * Changes of activity or enabled state end up in enable_component and disable_component, which
 * keep the live list, phase lists, type caches and start queue in step. Those lists hold bare
 * pointers; a leaving component's slot is nulled at once and closed up later by compact_live.
 * Destroys asked for through request_destroy wait for flush_destroys, while a scene change
 * destroys the old roots directly.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"

namespace engine {

namespace {
// Takes weak pointers, parents before children, so a list made before callbacks run neither keeps
// objects alive nor dangles when one of them goes.
void collect(GameObject& o, std::vector<std::weak_ptr<GameObject>>& out) {
    out.push_back(o.weak_from_this());
    for (auto& c : o.children()) collect(*c, out);
}

// Walks the child lists in place, parent first, so fn must not add or remove children of the
// objects being walked.
template <class Fn>
void visit(GameObject& o, Fn&& fn) {
    fn(o);
    for (auto& c : o.children()) visit(*c, fn);
}
}  // namespace

GameObject* Scene::create(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(name);
    obj->scene_ = this;
    obj->parent_ = parent;
    GameObject* raw = obj.get();
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    // Only a live scene wakes what is created in it; in one built off-line the object waits for
    // activate_scene.
    if (live_ && World::has_current()) World::current().object_activity_changed(*raw, false);
    return raw;
}

World::World() : scene_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("persistent")) {
    scene_->live_ = true;
    persistent_->live_ = true;
    EngineContext& ctx = EngineContext::current();
    // The world that was current is remembered, so a nested world can hand back to it in the
    // destructor.
    previous_ = ctx.world;
    ctx.world = this;
}

World::~World() {
    // Routines are dropped while the components they were started for still exist.
    routines_.clear();
    // Objects go before the world stops being current, so their components'
    // destructors can still reach it.
    scene_.reset();
    persistent_.reset();
    if (EngineContext::current().world == this) EngineContext::current().world = previous_;
}

// Dereferences without a check, so a world must exist; code that may run without one asks
// has_current first.
World& World::current() { return *EngineContext::current().world; }
bool World::has_current() { return EngineContext::current().world != nullptr; }

GameObject* World::create(const std::string& name, GameObject* parent) {
    // A child goes into its parent's scene, so one created under a persistent object is
    // persistent-scene content too, and one under an off-line parent stays off-line.
    Scene& s = (parent && parent->scene()) ? *parent->scene() : *scene_;
    return s.create(name, parent);
}

std::unique_ptr<Scene> World::new_scene(const std::string& name) { return std::make_unique<Scene>(name); }

void World::activate_scene(std::unique_ptr<Scene> s) {
    // The old scene goes first, wholly; persistent objects stay.
    destroy_roots(*scene_);
    scene_ = std::move(s);
    scene_->live_ = true;
    // Walks a copy because make_persistent erases the root from this very list.
    for (auto& r : std::vector<std::shared_ptr<GameObject>>(scene_->roots_))
        if (r->persistent_) {
            r->persistent_ = false;
            make_persistent(*r);
            r->persistent_ = true;
        }
    // The objects are listed before the first wake. Anything a wake creates is not in the list,
    // but the scene is already live, so it gets its calls through Scene::create and
    // component_added.
    std::vector<std::weak_ptr<GameObject>> all;
    for (auto& r : scene_->roots_) collect(*r, all);
    for (auto& w : all)
        if (auto o = w.lock(); o && o->active_in_hierarchy() && !o->is_destroyed())
            for (auto& c : std::vector<std::shared_ptr<Component>>(o->components()))
                if (!c->woken_ && c->object_->active_in_hierarchy()) {
                    // Set before the call, so that a wake which leads back here through an
                    // activity change can't wake the component twice.
                    c->woken_ = true;
                    c->wake();
                }
    // A second pass, so that on_enable of the listed objects runs after the wakes of the first
    // pass. Activity is read again because a wake may have switched objects off or destroyed them.
    for (auto& w : all)
        if (auto o = w.lock(); o && o->active_in_hierarchy() && !o->is_destroyed())
            for (auto& c : std::vector<std::shared_ptr<Component>>(o->components()))
                if (c->enabled_ && c->object_->active_in_hierarchy()) enable_component(*c);
}

void World::clear_all() {
    // An empty scene takes the old one's place, so scene_ stays non-null after the clear.
    activate_scene(std::make_unique<Scene>(""));
    destroy_roots(*persistent_);
    routines_.clear();
}

namespace {
GameObject* find_in(const std::vector<std::shared_ptr<GameObject>>& roots,
                    const std::function<bool(GameObject&)>& pred) {
    for (auto& r : roots) {
        // Skipping an inactive object skips its whole subtree, so checking active_self at each
        // level from the roots down amounts to checking the whole hierarchy.
        if (!r->active_self() || r->is_destroyed()) continue;
        if (pred(*r)) return r.get();
        if (auto* f = find_in(r->children(), pred)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* World::find(const std::string& name) {
    auto pred = [&](GameObject& o) { return o.name() == name; };
    if (auto* f = find_in(scene_->roots_, pred)) return f;
    return find_in(persistent_->roots_, pred);
}

GameObject* World::find_with_tag(const std::string& tag) {
    auto pred = [&](GameObject& o) { return o.tag() == tag; };
    if (auto* f = find_in(scene_->roots_, pred)) return f;
    return find_in(persistent_->roots_, pred);
}

std::vector<GameObject*> World::find_all_with_tag(const std::string& tag) {
    std::vector<GameObject*> out;
    for_each_object([&](GameObject& o) {
        // for_each_object also visits inactive and destroyed objects, hence the checks here.
        if (o.tag() == tag && o.active_in_hierarchy() && !o.is_destroyed()) out.push_back(&o);
    });
    return out;
}

// Walks one name per step: "/Canvas/Panel" looks for "Canvas" from position 1 among the roots,
// then "Panel" from position 8 among its children. The first match at each level is final, with no
// return to a later sibling of the same name. An empty part gives null, so "", "/" and "/Canvas/"
// find nothing.
GameObject* World::find_path(const std::string& path) {
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') pos = 1;
    GameObject* cur = nullptr;
    auto step = [&](const std::string& part) -> GameObject* {
        if (!cur) {
            for (auto* sc : {scene_.get(), persistent_.get()})
                for (auto& r : sc->roots_)
                    if (r->name() == part && !r->is_destroyed()) return r.get();
            return nullptr;
        }
        for (auto& c : cur->children())
            if (c->name() == part && !c->is_destroyed()) return c.get();
        return nullptr;
    };
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        std::string part = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (part.empty()) return nullptr;
        cur = step(part);
        if (!cur) return nullptr;
        if (next == std::string::npos) break;
        pos = next + 1;
    }
    return cur;
}

void World::for_each_object(const std::function<void(GameObject&)>& fn) {
    // The root lists are copied, so fn may create or remove roots during the walk.
    for (auto* sc : {scene_.get(), persistent_.get()})
        for (auto& r : std::vector<std::shared_ptr<GameObject>>(sc->roots_)) visit(*r, fn);
}

// ---- lifecycle ------------------------------------------------------------

void World::wake_tree(GameObject& obj) {
    if (!obj.active_in_hierarchy() || obj.is_destroyed()) return;
    // Components and children are walked as copies because wake may add to either; activity is
    // tested again for each component because an earlier wake may have switched the object off.
    for (auto& c : std::vector<std::shared_ptr<Component>>(obj.components()))
        if (!c->woken_ && obj.active_in_hierarchy()) {
            c->woken_ = true;
            c->wake();
        }
    for (auto& ch : std::vector<std::shared_ptr<GameObject>>(obj.children())) wake_tree(*ch);
}

void World::enable_tree(GameObject& obj) {
    if (!obj.active_in_hierarchy() || obj.is_destroyed()) return;
    for (auto& c : std::vector<std::shared_ptr<Component>>(obj.components()))
        if (c->enabled_ && obj.active_in_hierarchy()) enable_component(*c);
    for (auto& ch : std::vector<std::shared_ptr<GameObject>>(obj.children())) enable_tree(*ch);
}

// Has no activity test of its own, since the object may already be inactive when this runs.
// Children that are off themselves were not active before either, so they are skipped.
void World::disable_tree(GameObject& obj) {
    for (auto& c : std::vector<std::shared_ptr<Component>>(obj.components())) {
        disable_component(*c);
        stop_all_routines(*c);
    }
    for (auto& ch : std::vector<std::shared_ptr<GameObject>>(obj.children()))
        if (ch->active_self()) disable_tree(*ch);
}

void World::enable_component(Component& c) {
    // Makes repeated calls harmless: wake callbacks and tree walks can both reach the same
    // component.
    if (c.enable_called_) return;
    c.enable_called_ = true;
    c.live_index_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    for (int p = 0; p < 3; ++p)
        if (c.frame_phases & (1u << p)) {
            c.phase_index_[p] = static_cast<int>(phase_lists_[p].size());
            phase_lists_[p].push_back(&c);
        }
    type_changed(c);
    // start is not called here but queued for run_starts; a component that started once is not
    // queued again when re-enabled.
    if (!c.started_) start_pending_.push_back(&c);
    for (auto* o : std::vector<ComponentObserver*>(observers_)) o->on_component_enabled(c);
    c.on_enable();
}

void World::disable_component(Component& c) {
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    // The slot is nulled, not erased, because a phase may be walking these lists by index and an
    // erase would shift its neighbours. The stored index spares a search, and is checked against
    // the pointer before use.
    if (c.live_index_ >= 0 && c.live_index_ < int(live_.size()) && live_[c.live_index_] == &c)
        live_[c.live_index_] = nullptr;
    c.live_index_ = -1;
    for (int p = 0; p < 3; ++p) {
        int i = c.phase_index_[p];
        if (i >= 0 && i < int(phase_lists_[p].size()) && phase_lists_[p][i] == &c)
            phase_lists_[p][i] = nullptr;
        c.phase_index_[p] = -1;
    }
    live_dirty_ = true;
    type_changed(c);
    // Takes the component out of the waiting starts. As started_ is still false, enabling it again
    // queues it anew.
    std::replace(start_pending_.begin(), start_pending_.end(), &c, static_cast<Component*>(nullptr));
    for (auto* o : std::vector<ComponentObserver*>(observers_)) o->on_component_disabled(c);
    c.on_disable();
}

// Only the caches of types that `c` is one of are remade; the others stay.
void World::type_changed(Component& c) {
    // A null test function marks a slot that resizing made but no one has asked for yet. Caches
    // already stale skip the cast.
    for (TypeCache& t : type_cache_)
        if (!t.stale && t.is && t.is(&c)) t.stale = true;
}

void World::object_activity_changed(GameObject& obj, bool was_active) {
    bool now = obj.active_in_hierarchy();
    // was_active is the state in the hierarchy before the change, so switching an object on under
    // an inactive parent does nothing here.
    if (now == was_active || obj.is_destroyed()) return;
    if (now) {
        wake_tree(obj);
        enable_tree(obj);
    } else {
        disable_tree(obj);
    }
}

void World::component_added(Component& c) {
    if (!c.object_->active_in_hierarchy()) return;
    if (!c.woken_) {
        c.woken_ = true;
        c.wake();
    }
    // Both conditions are read after wake, which may have disabled the component or its object.
    if (c.enabled_ && c.object_->active_in_hierarchy()) enable_component(c);
}

void World::component_enabled_changed(Component& c) {
    if (!c.object_->active_in_hierarchy()) return;
    if (c.enabled_) {
        // Reached when a component is enabled before its own wake has come, for instance by the
        // wake of another one earlier in the same tree.
        if (!c.woken_) {
            c.woken_ = true;
            c.wake();
        }
        enable_component(c);
    } else {
        disable_component(c);
    }
}

// Queued weakly, so an object that goes with its scene before the flush is simply passed over.
void World::request_destroy(GameObject& obj) { destroy_queue_.push_back(obj.weak_from_this()); }

void World::make_persistent(GameObject& obj) {
    obj.persistent_ = true;
    // Only roots can move between scenes, so a child leaves its parent first.
    if (obj.parent()) obj.set_parent(nullptr, true);
    auto& roots = obj.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &obj; });
    if (it == roots.end() || obj.scene_ == persistent_.get()) return;
    // Holds the object alive between leaving one root list and joining the other.
    auto keep = *it;
    roots.erase(it);
    persistent_->roots_.push_back(keep);
    // The whole subtree must point at its new scene, since World::create and destroy_now find the
    // owning scene through scene_.
    visit(obj, [&](GameObject& o) { o.scene_ = persistent_.get(); });
}

void World::destroy_roots(Scene& s) {
    // Roots leave their list in one pass at the end: one by one, a scene of
    // many roots would take quadratic time to leave.
    for (auto& r : std::vector<std::shared_ptr<GameObject>>(s.roots_)) destroy_now(*r, false);
    // Removal goes by the flag instead of clearing the list, so roots that callbacks added
    // meanwhile are not dropped here.
    std::erase_if(s.roots_, [](const std::shared_ptr<GameObject>& r) { return r->destroy_requested_; });
}

void World::destroy_now(GameObject& obj, bool detach) {
    // The owning list may hold the last reference, so this one keeps obj valid until the function
    // returns.
    auto keep = obj.shared_from_this();
    obj.destroy_requested_ = true;
    // Disables the active part of the tree first, so its on_disable calls come before the first
    // on_destroy below. The later disable_component calls then do nothing for those components.
    if (obj.active_in_hierarchy()) disable_tree(obj);
    visit(obj, [&](GameObject& o) {
        for (auto& c : o.components()) {
            disable_component(*c);
            stop_all_routines(*c);
            c->on_destroy();
        }
    });
    // Without detach the caller must remove the object from its list, as destroy_roots does.
    if (!detach) return;
    auto& list = obj.parent_ ? obj.parent_->children_ : obj.scene_->roots_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    obj.parent_ = nullptr;
    obj.bump_version();  // its world pose is its own from here on
}

void World::flush_destroys() {
    // Callbacks may ask for further destroys. These land in the emptied member queue, not in the
    // batch being walked, and are handled in another round before this returns.
    while (!destroy_queue_.empty()) {
        auto q = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& w : q)
            if (auto o = w.lock()) destroy_now(*o);
    }
    compact_live();
}

// Closes the nulled slots, keeping order, and rewrites the stored indices: [A, null, C] becomes
// [A, C] and C's index goes from 2 to 1. It moves elements, so it belongs after a walk of the
// lists, not inside one.
void World::compact_live() {
    if (!live_dirty_) return;
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->live_index_ = static_cast<int>(i);
    for (int p = 0; p < 3; ++p) {
        auto& list = phase_lists_[p];
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) list[i]->phase_index_[p] = static_cast<int>(i);
    }
    live_dirty_ = false;
}

void World::run_starts() {
    // Repeats until nothing is queued, so components enabled by a start get their own start in the
    // same call.
    while (!start_pending_.empty()) {
        auto pending = std::move(start_pending_);
        start_pending_.clear();
        for (Component* c : pending) {
            if (!c || c->started_ || !c->is_active_and_enabled()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

namespace {
// Live components are exactly the enabled ones on active objects (they leave
// the list the moment that stops being true), so only a destroy asked for this
// frame still needs a look.
template <class Fn>
void each_live(std::vector<Component*>& live, Fn&& fn) {
    // The length is fixed on entry, so components enabled during the walk wait for the next one.
    // Indexing survives a reallocation when they are appended, and the second bound covers a list
    // that shrinks.
    size_t n = live.size();
    for (size_t i = 0; i < n && i < live.size(); ++i) {
        Component* c = live[i];
        if (c && !c->object().is_destroyed()) fn(*c);
    }
}
}  // namespace

void World::run_fixed_step() {
    each_live(phase_lists_[0], [](Component& c) {
        // A component enabled since the last run_starts is already in the list but gets no step
        // before its start.
        if (c.started_) c.fixed_step();
    });
    compact_live();
}

void World::run_frame() {
    each_live(phase_lists_[1], [](Component& c) {
        if (c.started_) c.frame();
    });
    compact_live();
}

void World::run_late_frame() {
    each_live(phase_lists_[2], [](Component& c) {
        if (c.started_) c.late_frame();
    });
    compact_live();
}

// ---- routines -------------------------------------------------------------

void World::start_routine(Component& owner, Routine r, const std::string& name) {
    routines_.start(owner, std::move(r), name);
}
void World::stop_routines(Component& owner, const std::string& name) { routines_.stop(owner, name); }
void World::stop_all_routines(Component& owner) { routines_.stop_all(owner); }
void World::run_routines(double game_time, double real_time, long frame) {
    routines_.run(game_time, real_time, frame);
}
size_t World::routine_count() const { return routines_.count(); }

// The pointer is not owned, so an observer must be removed before it dies. Adding one twice gets
// it called twice; removal drops both entries. Notifications walk a copy of the list, so an
// observer removed during one may still be called in it.
void World::add_observer(ComponentObserver* o) { observers_.push_back(o); }
void World::remove_observer(ComponentObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

// Needs a current world, as World::current does.
GameObject* find_object(const std::string& name) { return World::current().find(name); }
GameObject* find_with_tag(const std::string& tag) { return World::current().find_with_tag(tag); }

}  // namespace engine
