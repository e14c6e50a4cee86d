/*
 * Gives UI tests a small world to press on and a way to see which bindings ran. SetUp puts one
 * counter into the world, bind() ties one of its operations to a control, and the test reads the
 * counter's fields after sending input. canvas() makes a root, rect() places a child under it, and
 * button() adds an image and a click binding to such a child. A derived fixture with its own SetUp
 * must call this one, since bind() needs the counter.
 */
#pragma once
// A headless engine with helpers to build canvases in code, and a behaviour
// whose operations count the calls that controls bind to it.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DriveInput.h"

namespace test {

class UiCounter : public engine::Behaviour {
public:
    int hits = 0;
    int presses = 0;
    int releases = 0;
    // Starts at -1, and tests set it back to -1, to tell "not called" from a reported 0.
    float last = -1;
    void Hit() { ++hits; }
    void Down() { ++presses; }
    void Up() { ++releases; }
    void Value(float v) { last = v; }
};

struct UiTest : EngineFixture {
    engine::GameObject* counter_obj = nullptr;
    UiCounter* counter = nullptr;

    void SetUp() override {
        counter_obj = world().create("Counter");
        counter = counter_obj->add_component<UiCounter>();
    }
    engine::World& world() { return eng.world(); }

    engine::Binding bind(const std::string& op) {
        engine::Binding b;
        b.target = counter->ref<engine::Component>();
        // UiCounter must be in the registry under this name, as the result of find() is used
        // directly.
        b.op = engine::Registry::instance().find("UiCounter")->op(op);
        return b;
    }

    engine::GameObject* canvas(int sort_order = 0) {
        auto* c = world().create("Canvas" + std::to_string(sort_order));
        c->add_component<engine::Canvas>()->sort_order = sort_order;
        return c;
    }

    engine::GameObject* rect(engine::GameObject* parent, const std::string& name, const std::string& anchor,
                             float x, float y, float w, float h, const std::string& pivot = "") {
        auto* o = world().create(name, parent);
        auto* r = o->add_component<engine::UiRect>();
        r->anchor = anchor;
        r->x = x;
        r->y = y;
        r->width = w;
        r->height = h;
        r->pivot = pivot;
        return o;
    }

    engine::Button* button(engine::GameObject* parent, const std::string& name, const std::string& anchor,
                           float x, float y, float w, float h) {
        auto* o = rect(parent, name, anchor, x, y, w, h);
        o->add_component<engine::Image>();
        auto* b = o->add_component<engine::Button>();
        // Clicks show up in `hits`; a test with several buttons can replace the binding to tell
        // them apart.
        b->on_click.push_back(bind("Hit"));
        return b;
    }
};

}  // namespace test
