#include "platform/physics/ContactReports.h"

#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"

namespace engine::physics {

namespace {

enum class Kind { Enter, Stay, Exit, Collision };

bool reportable(const GameObject& o) { return !o.is_destroyed() && o.active_in_hierarchy(); }

void call(Component& c, GameObject& other, Kind k) {
    switch (k) {
        case Kind::Enter: c.trigger_enter(other); break;
        case Kind::Stay: c.trigger_stay(other); break;
        case Kind::Exit: c.trigger_exit(other); break;
        case Kind::Collision: c.collision_enter(other); break;
    }
}

// Delivers one report to the components of `self`. Every call is re-checked:
// a behaviour may destroy or hide either object, or load a scene, on the way.
void deliver_to(uint64_t self, uint64_t other, Kind k, const ContactReports::Lookup& lookup) {
    GameObject* s = lookup(self);
    GameObject* o = lookup(other);
    if (!s || !o) return;
    std::shared_ptr<GameObject> keep_s = s->shared_from_this(), keep_o = o->shared_from_this();
    std::vector<std::weak_ptr<Component>> comps;
    for (auto& c : s->components()) comps.push_back(c);
    for (auto& w : comps) {
        if (lookup(self) != s || lookup(other) != o || !reportable(*s) || !reportable(*o)) return;
        auto c = w.lock();
        if (c && c->is_active_and_enabled()) call(*c, *o, k);
    }
}

void report(const ContactReports::Key& key, Kind k, const ContactReports::Lookup& lookup) {
    deliver_to(key.first, key.second, k, lookup);
    deliver_to(key.second, key.first, k, lookup);
}

}  // namespace

void ContactReports::touch(uint64_t a, uint64_t b, bool trigger) {
    if (a == b) return;
    Key k = a < b ? Key{a, b} : Key{b, a};
    auto [it, fresh] = now_.emplace(k, trigger);
    if (!fresh) it->second = it->second || trigger;
}

void ContactReports::forget(uint64_t id) {
    for (auto* m : {&last_, &now_})
        for (auto it = m->begin(); it != m->end();)
            it = (it->first.first == id || it->first.second == id) ? m->erase(it) : std::next(it);
}

void ContactReports::deliver(const Lookup& lookup) {
    std::vector<Key> enters, stays, exits, collisions;
    for (auto& [k, trigger] : now_) {
        auto was = last_.find(k);
        if (trigger && was == last_.end()) enters.push_back(k);
        else if (trigger) stays.push_back(k);
        else if (was == last_.end()) collisions.push_back(k);
    }
    for (auto& [k, trigger] : last_)
        if (trigger && !now_.count(k)) exits.push_back(k);
    // The new set is the reference from here on, so an entry removed by a
    // report (forget) does not come back.
    last_ = std::move(now_);
    now_.clear();
    for (auto& k : enters) report(k, Kind::Enter, lookup);
    for (auto& k : stays) report(k, Kind::Stay, lookup);
    for (auto& k : exits) report(k, Kind::Exit, lookup);
    for (auto& k : collisions) report(k, Kind::Collision, lookup);
}

}  // namespace engine::physics
