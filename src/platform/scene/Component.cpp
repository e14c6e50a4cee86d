/*
 * Applies a component's own checks to enabling and routine calls, then leaves the work to the
 * current world. Without a current world, the routine calls do nothing.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace engine {

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    // Set before the world is told, and kept even when the scene isn't live and nobody is told.
    enabled_ = on;
    if (object_ && object_->scene() && object_->scene()->live() && World::has_current())
        World::current().component_enabled_changed(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && object_ && !object_->is_destroyed() && object_->active_in_hierarchy();
}

void Component::start_routine(Routine r) { start_routine("", std::move(r)); }

void Component::start_routine(const std::string& name, Routine r) {
    // A routine turned away here is freed, unrun, with r.
    if (!World::has_current() || !r) return;
    World::current().start_routine(*this, std::move(r), name);
}

void Component::stop_routines(const std::string& name) {
    if (World::has_current()) World::current().stop_routines(*this, name);
}

void Component::stop_all_routines() {
    if (World::has_current()) World::current().stop_all_routines(*this);
}

}  // namespace engine
