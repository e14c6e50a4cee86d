/*
 * Routes pointer events to controls by capture. A pointer going down is hit-tested once, and the
 * control found is stored under the pointer's id; later moves and the release go to that control
 * wherever the pointer is. The capture map belongs to the current engine context and holds
 * references that are checked again before use, since a control can be hidden or destroyed between
 * events. Scripted presses run through the same functions and then check that the intended control
 * was the one captured.
 */
#include "platform/ui/Pointer.h"

#include <map>

#include "platform/core/EngineContext.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {

namespace {

// Returns the first enabled component that handles pointers, and the same object as a Component
// through as_component, which is left untouched when there is none.
PointerHandler* handler_of(GameObject& obj, Component** as_component) {
    for (auto& c : obj.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
            *as_component = c.get();
            return h;
        }
    return nullptr;
}

bool blocks(const GameObject& obj) {
    auto* img = obj.get_component<Image>();
    return img && img->enabled() && img->raycast_target;
}

// The control an object belongs to: itself or its nearest ancestor up to the
// canvas.
Component* owning_control(GameObject& obj, const GameObject* canvas_obj) {
    // Lets a picture inside a button stand for the button: the climb ends at the first object with
    // an enabled handler, or at the canvas.
    for (GameObject* o = &obj; o; o = o->parent()) {
        Component* c = nullptr;
        if (handler_of(*o, &c)) return c;
        if (o == canvas_obj) break;
    }
    return nullptr;
}

struct Capture {
    Ref<Component> control;
};

struct Captures {
    std::map<int, Capture> by_pointer;
};
std::map<int, Capture>& captures() { return EngineContext::current().state<Captures>().by_pointer; }

// Null once the control is destroyed, disabled or inactive, so callers must test the result before
// each delivery.
PointerHandler* live_handler(const Capture& cap) {
    Component* c = cap.control.get();
    if (!c || !c->is_active_and_enabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

void cancel_pointer(int id) {
    auto it = captures().find(id);
    if (it == captures().end()) return;
    Capture cap = it->second;
    // Erased before the callback, so the handler already finds the pointer free and may change the
    // capture map without harming an iterator in use here.
    captures().erase(it);
    if (PointerHandler* h = live_handler(cap)) h->pointer_cancel();
}

bool captured_by_other(const Component* c, int id) {
    for (auto& [other, cap] : captures())
        if (other != id && cap.control.get() == c) return true;
    return false;
}

}  // namespace

// Walks the drawing order backwards, so what was painted last is tested first. The first control
// or blocking image under the point decides the result, even when that result is null; objects
// that are neither, such as a bare label, are passed over.
Component* hit_control(Vec2 p, Vec2 window) {
    auto all = canvases();
    for (auto c = all.rbegin(); c != all.rend(); ++c) {
        auto nodes = draw_order(**c, window);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!n->rect.contains(p)) continue;
            Component* own = nullptr;
            bool is_control = handler_of(*n->object, &own) != nullptr;
            if (!is_control && !blocks(*n->object)) continue;
            Component* control = owning_control(*n->object, &(*c)->object());
            auto* h = control ? dynamic_cast<PointerHandler*>(control) : nullptr;
            // A control that refuses the pointer still ends the search, so a disabled button does
            // not let the tap fall through to what lies below.
            return h && h->accepts_pointer() ? control : nullptr;
        }
    }
    return nullptr;
}

GameObject* top_at(Vec2 p, Vec2 window) {
    auto all = canvases();
    for (auto c = all.rbegin(); c != all.rend(); ++c) {
        auto nodes = draw_order(**c, window);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            Component* own = nullptr;
            if (n->rect.contains(p) && (handler_of(*n->object, &own) || blocks(*n->object))) return n->object;
        }
    }
    return nullptr;
}

GameObject* hit_test(Vec2 p, Vec2 window) {
    Component* c = hit_control(p, window);
    return c ? c->object_ptr() : nullptr;
}

void pointer_down(int id, Vec2 pos) {
    // A second down on the same id (a lost up) lets go of the first control.
    if (captures().count(id)) pointer_up(id, pos);
    Component* c = hit_control(pos, screen_size());
    // One control serves one pointer at a time; a second finger on it captures nothing, and its
    // moves and release are then ignored.
    if (!c || captured_by_other(c, id)) return;
    // Stored before the handler runs, so a handler that cancels pointers finds this capture.
    captures()[id] = Capture{c->ref<Component>()};
    dynamic_cast<PointerHandler*>(c)->pointer_down(pos, rect_of(c->object(), screen_size()));
}

void pointer_move(int id, Vec2 pos) {
    auto it = captures().find(id);
    if (it == captures().end()) return;
    PointerHandler* h = live_handler(it->second);
    if (!h) {
        // The control went away while held. Dropping the capture here means that it does not
        // resume under the same finger if it is shown again.
        captures().erase(it);
        return;
    }
    h->pointer_move(pos, rect_of(it->second.control->object(), screen_size()));
}

void pointer_up(int id, Vec2 pos) {
    auto it = captures().find(id);
    if (it == captures().end()) return;
    Capture cap = it->second;
    // The copy in cap keeps the control reachable after the entry is gone; the handler then runs
    // with the pointer already released.
    captures().erase(it);
    PointerHandler* h = live_handler(cap);
    if (!h) return;
    Rect r = rect_of(cap.control->object(), screen_size());
    // Released over the control and nothing on top of it there.
    bool inside = r.contains(pos) && hit_control(pos, screen_size()) == cap.control.get();
    h->pointer_up(pos, r, inside);
}

void cancel_pointers() {
    // The map is emptied before any callback runs. Unlike cancel_pointer, this also reaches
    // controls that are disabled but still exist.
    auto all = std::move(captures());
    captures().clear();
    for (auto& [id, cap] : all)
        if (Component* c = cap.control.get())
            if (auto* h = dynamic_cast<PointerHandler*>(c)) h->pointer_cancel();
}

bool pointer_captured(int id) {
    auto it = captures().find(id);
    return it != captures().end() && it->second.control;
}

// Success means that the control captured at the centre is the one obj belongs to, so pressing a
// button's label child counts as pressing the button. A pointer already held under this id is
// released first by pointer_down.
bool press_object(GameObject& obj, int id) {
    Vec2 at = rect_of(obj, screen_size()).center();
    pointer_down(id, at);
    auto it = captures().find(id);
    if (it == captures().end() || !it->second.control) return false;
    Canvas* canvas = canvas_of(obj);
    if (owning_control(obj, canvas ? &canvas->object() : nullptr) == it->second.control.get()) return true;
    // Something else lies over the object's centre: let go of it untouched.
    cancel_pointer(id);
    return false;
}

bool release_object(GameObject& obj, int id) {
    if (!pointer_captured(id)) return false;
    pointer_up(id, rect_of(obj, screen_size()).center());
    return true;
}

// The release is skipped when the press fails, so nothing stays captured under id after a failed
// click.
bool click_object(GameObject& obj, int id) { return press_object(obj, id) && release_object(obj, id); }

}  // namespace engine::ui
