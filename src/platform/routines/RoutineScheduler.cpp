/*
 * Keeps one heap entry for each started routine and resumes the innermost routine it awaits once
 * that one's recorded wait is over. A routine first runs inside start(), and each later step
 * happens in run(). Stopping only marks an entry dead, because routines may start or stop others
 * while run() walks the list; run() erases dead entries after its pass, and clear() does so itself
 * outside a pass.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace engine {

struct RoutineScheduler::Entry {
    Routine::Handle h;
    Routine::Handle waiting;  // the innermost routine, whose wait counts
    std::weak_ptr<Component> owner;
    std::string name;
    bool dead = false;
    bool running = false;
};

namespace {
// The routine that is waiting: the innermost one being awaited.
Routine::Handle innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

bool due(const WaitState& w, double game_time, double real_time, long frame) {
    switch (w.kind) {
        case WaitKind::Scaled:
            // The tolerance absorbs rounding in the summed times: a wait until 2.0 is already due
            // at 1.9999995.
            return game_time + 1e-6 >= w.until;
        case WaitKind::Unscaled:
            return real_time + 1e-6 >= w.until;
        case WaitKind::Frames:
            return double(frame) >= w.until;
        case WaitKind::None:
            return true;
    }
    return true;
}
}  // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->h && !e->running) e->h.destroy();
}

void RoutineScheduler::resume(Entry& e) {
    Routine::Handle h = e.waiting;
    e.running = true;
    // Cleared before resuming, because the routine may record its next wait while it runs and a
    // later reset would erase that.
    h.promise().wait = {};
    h.resume();
    e.running = false;
    // Only the outermost handle is used from here: a sub-routine that has returned is destroyed as
    // soon as its parent goes on, so h may no longer exist.
    if (e.h.done())
        e.dead = true;
    else
        e.waiting = innermost(e.h);
}

void RoutineScheduler::end(Entry& e) {
    e.dead = true;
    // A coroutine's frame can't be destroyed while it runs, so a running entry keeps its handle
    // and is freed when run() erases it.
    if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
    }
}

void RoutineScheduler::start(Component& owner, Routine r, const std::string& name) {
    GameObject* obj = owner.object_ptr();
    // On refusal r still owns the frame, so its destructor frees the routine without running it.
    if (!obj || !obj->active_in_hierarchy() || obj->is_destroyed()) {
        log::error("routine \"" + name + "\" not started: " + (obj ? obj->path() : "?") + " is inactive");
        return;
    }
    auto e = std::make_unique<Entry>();
    e->h = r.release();
    e->waiting = e->h;
    e->owner = owner.weak_from_this();
    e->name = name;
    // The routine may start others and make entries_ reallocate; the entry itself stays where it
    // is on the heap.
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    resume(*raw);  // runs at once up to its first wait
}

void RoutineScheduler::stop(Component& owner, const std::string& name) {
    for (auto& e : entries_)
        if (!e->dead && !e->name.empty() && e->name == name && e->owner.lock().get() == &owner) end(*e);
}

void RoutineScheduler::stop_all(Component& owner) {
    for (auto& e : entries_) {
        if (e->dead) continue;
        auto o = e->owner.lock();
        if (!o || o.get() == &owner) end(*e);
    }
}

void RoutineScheduler::run(double game_time, double real_time, long frame) {
    // Routines started during the pass wait for the next one; the list only
    // shrinks after the pass.
    in_pass_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (e.owner.expired()) {
            end(e);
            continue;
        }
        if (due(e.waiting.promise().wait, game_time, real_time, frame)) resume(e);
    }
    in_pass_ = false;
    std::erase_if(entries_, [](auto& e) {
        if (!e->dead || e->running) return false;
        if (e->h) e->h.destroy();
        return true;
    });
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) end(*e);
    if (!in_pass_) std::erase_if(entries_, [](auto& e) { return !e->running; });
}

std::size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
}

}  // namespace engine
