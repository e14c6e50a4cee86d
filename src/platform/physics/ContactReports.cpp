#include "platform/physics/ContactReports.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace engine::physics {

namespace {
bool reportable(const GameObject& o) { return !o.is_destroyed() && o.active_in_hierarchy(); }
}  // namespace

unsigned ContactReports::call_of(Kind k) {
    switch (k) {
        case Kind::Enter:
            return kTriggerEnterCall;
        case Kind::Stay:
            return kTriggerStayCall;
        case Kind::Exit:
            return kTriggerExitCall;
        case Kind::Collision:
            return kCollisionEnterCall;
    }
    return 0;
}

void ContactReports::touch(uint64_t a, uint64_t b, bool trigger) {
    if (a == b) return;
    now_.push_back({a < b ? Key{a, b} : Key{b, a}, trigger});
}

void ContactReports::forget(uint64_t id) {
    auto involves = [id](const Pair& p) { return p.key.first == id || p.key.second == id; };
    last_.erase(std::remove_if(last_.begin(), last_.end(), involves), last_.end());
    now_.erase(std::remove_if(now_.begin(), now_.end(), involves), now_.end());
}

// Delivers one report to the components of `self` that take it (most take
// none: a load riding through a trigger zone hears nothing of it each step).
// Every call is re-checked: a behaviour may destroy or hide either object, or
// load a scene, on the way.
void ContactReports::deliver_to(uint64_t self, uint64_t other, Kind k, const Lookup& lookup) {
    GameObject* s = lookup(self);
    if (!s) return;
    const unsigned call = call_of(k);
    size_t first = comps_.size();
    for (auto& c : s->components())
        if (c->frame_phases & call) comps_.push_back(c);
    GameObject* o = comps_.size() > first ? lookup(other) : nullptr;
    if (!o) {
        comps_.resize(first);
        return;
    }
    std::shared_ptr<GameObject> keep_s = s->shared_from_this(), keep_o = o->shared_from_this();
    // Both were just looked up; only a delivered call can change them.
    bool called = false;
    for (size_t i = first; i < comps_.size(); ++i) {
        if (called && (lookup(self) != s || lookup(other) != o)) break;
        if (!reportable(*s) || !reportable(*o)) break;
        auto c = comps_[i].lock();
        if (!c || !c->is_active_and_enabled()) continue;
        called = true;
        switch (k) {
            case Kind::Enter:
                c->trigger_enter(*o);
                break;
            case Kind::Stay:
                c->trigger_stay(*o);
                break;
            case Kind::Exit:
                c->trigger_exit(*o);
                break;
            case Kind::Collision:
                c->collision_enter(*o);
                break;
        }
    }
    comps_.resize(first);
}

void ContactReports::report(const Key& key, Kind k, const Lookup& lookup) {
    deliver_to(key.first, key.second, k, lookup);
    deliver_to(key.second, key.first, k, lookup);
}

void ContactReports::deliver(const Lookup& lookup) {
    // One pair per two entries; a trigger on either side makes it a trigger contact.
    std::sort(now_.begin(), now_.end());
    size_t n = 0;
    for (size_t i = 0; i < now_.size(); ++i) {
        if (n > 0 && now_[n - 1].key == now_[i].key)
            now_[n - 1].trigger = now_[n - 1].trigger || now_[i].trigger;
        else
            now_[n++] = now_[i];
    }
    now_.resize(n);
    enters_.clear(), stays_.clear(), exits_.clear(), collisions_.clear();
    auto was = last_.begin();
    for (const Pair& p : now_) {
        while (was != last_.end() && was->key < p.key) {
            if (was->trigger) exits_.push_back(was->key);
            ++was;
        }
        bool known = was != last_.end() && was->key == p.key;
        if (p.trigger)
            (known ? stays_ : enters_).push_back(p.key);
        else if (!known)
            collisions_.push_back(p.key);
        if (known) ++was;
    }
    for (; was != last_.end(); ++was)
        if (was->trigger) exits_.push_back(was->key);
    // The new set is the reference from here on, so an entry removed by a
    // report (forget) does not come back.
    last_.swap(now_);
    now_.clear();
    // Reports may forget entries, which changes last_ but not these lists.
    for (auto& k : enters_) report(k, Kind::Enter, lookup);
    for (auto& k : stays_) report(k, Kind::Stay, lookup);
    for (auto& k : exits_) report(k, Kind::Exit, lookup);
    for (auto& k : collisions_) report(k, Kind::Collision, lookup);
}

}  // namespace engine::physics
