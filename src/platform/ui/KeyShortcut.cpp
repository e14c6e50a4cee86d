/*
 * Finds the button a key should tap by walking canvases and their nodes in reverse draw order,
 * then checking the candidate with the pointer's own hit test.
 */
#include "platform/ui/KeyShortcut.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace engine {

REGISTER_COMPONENT(KeyShortcut) { t.field("key", &KeyShortcut::key); }

namespace ui {

namespace {

// The casts matter because tolower is undefined for negative char values.
bool same_key(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// A matching button that is covered or does not react is passed over and the search goes on below
// it. Returning straight after tap() matters, as its bindings may change the scene behind these
// lists.
bool press_key_shortcut(const std::string& key) {
    auto all = canvases();
    for (auto c = all.rbegin(); c != all.rend(); ++c) {
        auto nodes = draw_order(**c, screen_size());
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            auto* k = n->object->get_component<KeyShortcut>();
            auto* b = n->object->get_component<Button>();
            if (!k || !k->enabled() || !b || !same_key(k->key, key)) continue;
            // A finger at the button's centre would reach it: nothing covers it.
            if (hit_control(n->rect.center(), screen_size()) == b) return b->tap();
        }
    }
    return false;
}

}  // namespace ui

}  // namespace engine
