/*
 * Builds a tree of UI objects in a caller's World and returns pointers to the parts a test is
 * likely to press or read. ui_rect makes a placed object, ui_panel and ui_label dress it, and
 * ui_button joins the three and adds the Button. build_driving_hud uses them to fill two canvases,
 * one for driving and one above it for the pause panel. Both kinds of steering control are built,
 * each in its own group, and a ControlModeView is given the two groups to choose between.
 */
#pragma once
// The driving screen's UI built in code, as the gameplay scene lays it out:
// a top bar with the countdown and the point counter, a pause button, the
// touch steering buttons or the steering wheel (by control mode), gas and
// brake pedals, and a pause panel (hidden until asked for).
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ControlModeView.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SteeringWheel.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiRect.h"

namespace test {

// x and y are offsets from the anchor, positive to the right and down, so things held to the right
// or bottom edge use negative values to move inwards.
inline engine::GameObject* ui_rect(engine::World& w, engine::GameObject* parent, const std::string& name,
                                   const std::string& anchor, float x, float y, float width, float height,
                                   const std::string& pivot = "") {
    auto* o = w.create(name, parent);
    auto* r = o->add_component<engine::UiRect>();
    r->anchor = anchor;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->pivot = pivot;
    return o;
}

// The Image goes on o itself, not on a child, so o should already have its rectangle from ui_rect.
inline engine::Image* ui_panel(engine::GameObject* o, engine::Color c, float radius = 18,
                               bool shadow = true) {
    auto* i = o->add_component<engine::Image>();
    i->color = c;
    i->radius = radius;
    i->shadow = shadow;
    return i;
}

// The text gets a child object with no UiRect of its own; only align is set here to place it.
inline engine::Text* ui_label(engine::World& w, engine::GameObject* parent, const std::string& text,
                              float size, engine::Color c = {1, 1, 1, 1}, int align = 4) {
    auto* o = w.create("Text", parent);
    auto* t = o->add_component<engine::Text>();
    t->text = text;
    t->size = size;
    t->color = c;
    t->align = align;
    return t;
}

// The corner radius follows the shorter side and the label follows the height: a 380 by 86 button
// gets a radius of about 24 and text of about 36.
inline engine::Button* ui_button(engine::World& w, engine::GameObject* parent, const std::string& name,
                                 const std::string& anchor, float x, float y, float width, float height,
                                 const std::string& label, engine::Color c) {
    auto* o = ui_rect(w, parent, name, anchor, x, y, width, height);
    ui_panel(o, c, std::min(width, height) * 0.28f);
    ui_label(w, o, label, height * 0.42f);
    return o->add_component<engine::Button>();
}

// Plain pointers that own nothing, valid only while the objects live. The points label, the volume
// slider and the pause panel's buttons are not kept here and have to be found in the world.
struct DrivingHud {
    engine::GameObject* canvas;
    engine::GameObject* pause_panel;
    engine::Button* pause;
    engine::TouchButton* gas;
    engine::TouchButton* brake;
    engine::TouchButton* left;
    engine::TouchButton* right;
    engine::SteeringWheel* wheel;
    engine::Text* timer;
};

inline DrivingHud build_driving_hud(engine::World& w) {
    DrivingHud h{};
    const engine::Color ink{0.08f, 0.1f, 0.14f, 0.78f};
    const engine::Color yellow{1.0f, 0.74f, 0.12f, 1};
    h.canvas = w.create("Canvas");
    h.canvas->add_component<engine::Canvas>();

    // The timer, the points box and the pause button share y = 16 and a height of 76, so they line
    // up as one row.
    auto* timer = ui_rect(w, h.canvas, "TimerBox", "top", 0, 16, 240, 76);
    ui_panel(timer, ink, 22);
    h.timer = ui_label(w, timer, "01:45", 46, yellow);
    auto* points = ui_rect(w, h.canvas, "PointsBox", "top-left", 20, 16, 220, 76);
    ui_panel(points, ink, 22);
    ui_label(w, points, "\u2605 0 / 5", 40);

    h.pause = ui_button(w, h.canvas, "Pause", "top-right", -20, 16, 76, 76, "\u275A\u275A", ink);
    // Sits on the same object as the Button, so that Escape acts as a press of pause.
    h.pause->object().add_component<engine::KeyShortcut>()->key = "Escape";

    auto* buttons = w.create("TouchButtons", h.canvas);
    // The action also serves as the object's name. The fixed -28 keeps all the pedals the same
    // distance above the bottom edge.
    auto pedal = [&](engine::GameObject* parent, const std::string& action, const std::string& anchor,
                     float x, float width, float height) {
        auto* o = ui_rect(w, parent, action, anchor, x, -28, width, height);
        auto* b = o->add_component<engine::TouchButton>();
        b->action = action;
        return b;
    };
    // The offsets 28 and 198 differ by 170, a width of 150 plus a gap of 20; gas and brake mirror
    // this on the right.
    h.left = pedal(buttons, "left", "bottom-left", 28, 150, 150);
    h.right = pedal(buttons, "right", "bottom-left", 198, 150, 150);
    auto* wheel_group = w.create("WheelGroup", h.canvas);
    // Takes the same corner as the left and right buttons, so the two groups would overlap if both
    // were shown.
    auto* wheel = ui_rect(w, wheel_group, "Wheel", "bottom-left", 28, -28, 280, 280);
    h.wheel = wheel->add_component<engine::SteeringWheel>();
    h.gas = pedal(h.canvas, "gas", "bottom-right", -28, 150, 200);
    h.brake = pedal(h.canvas, "brake", "bottom-right", -198, 150, 150);

    auto* view = w.create("ControlModeView", h.canvas)->add_component<engine::ControlModeView>();
    // Both references must be set before apply, which puts the current control mode into effect
    // straight away.
    view->buttons = buttons->ref();
    view->wheel = wheel_group->ref();
    view->apply();

    // A canvas of its own with a higher sort order puts the panel over the driving controls. The
    // canvas stays active; only the panel under it is switched.
    auto* top = w.create("PauseCanvas");
    top->add_component<engine::Canvas>()->sort_order = 10;
    h.pause_panel = ui_rect(w, top, "Paused", "stretch", 0, 0, 0, 0);
    // A see-through dark sheet behind the card, hence no rounding and no shadow.
    ui_panel(h.pause_panel, {0, 0, 0, 0.55f}, 0, false);
    auto* card = ui_rect(w, h.pause_panel, "Card", "center", 0, 0, 560, 440);
    ui_panel(card, {0.97f, 0.97f, 0.95f, 1}, 32);
    auto* title = ui_rect(w, card, "Title", "stretch-top", 0, 28, 0, 70, "top");
    title->add_component<engine::Text>()->text = "PAUSED";
    title->get_component<engine::Text>()->size = 56;
    title->get_component<engine::Text>()->color = {0.12f, 0.14f, 0.2f, 1};
    ui_button(w, card, "Resume", "center", 0, -30, 380, 86, "RESUME", {0.2f, 0.68f, 0.32f, 1});
    // Centres at -98 and 98 with a width of 184 leave a gap of 12 and span 380 in all, matching
    // the Resume button.
    ui_button(w, card, "Restart", "bottom", -98, -36, 184, 76, "RESTART", {0.95f, 0.6f, 0.1f, 1});
    ui_button(w, card, "Home", "bottom", 98, -36, 184, 76, "HOME", {0.2f, 0.5f, 0.9f, 1});
    // Covers 38 to 82 below the card's centre, between Resume, which ends at 13, and the lower
    // buttons, which start at 108.
    auto* sound = ui_rect(w, card, "Volume", "center", 0, 60, 380, 44);
    sound->add_component<engine::Slider>()->set_value(0.7f);
    // Hidden once everything under it is built; the caller switches pause_panel on to show it.
    h.pause_panel->set_active(false);
    return h;
}

}  // namespace test
