#include "platform/input/InputPath.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/AdsService.h"
#include "platform/core/EngineContext.h"
#include "platform/scene/World.h"
#include "platform/ui/FrameRateReadout.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/TouchButton.h"
#include "platform/vehicle/DriveInput.h"

namespace engine::input {

namespace {

ads::AdsService* ads_service() { return current_service<ads::AdsService>(); }

// Held keys belong to the engine that saw them, like the other drive inputs.
struct HeldKeys {
    KeyboardDrive keys;
};
KeyboardDrive& keys() { return EngineContext::current().state<HeldKeys>().keys; }

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The driving keys by name; the first name of each flag is the one a held
// key is reported by.
struct DriveKey {
    const char* name;
    bool KeyboardDrive::*flag;
};
constexpr DriveKey kDriveKeys[] = {
    {"Up", &KeyboardDrive::up},       {"W", &KeyboardDrive::up},         {"Down", &KeyboardDrive::down},
    {"S", &KeyboardDrive::down},      {"Left", &KeyboardDrive::left},    {"A", &KeyboardDrive::left},
    {"Right", &KeyboardDrive::right}, {"D", &KeyboardDrive::right},      {"Space", &KeyboardDrive::brake},
    {"Q", &KeyboardDrive::lean_left}, {"E", &KeyboardDrive::lean_right},
};

// The driving key's flag, or null for a key that does not drive.
bool* drive_flag(const std::string& name) {
    const std::string n = lower(name);
    for (const DriveKey& k : kDriveKeys)
        if (n == lower(k.name)) return &(keys().*k.flag);
    return nullptr;
}

PathObserver path_observer = nullptr;

Event pointer_event(Event::Type type, int id, Vec2 pos) {
    Event e(type);
    e.pointer = id;
    e.pos = pos;
    return e;
}

Event key_event(Event::Type type, const std::string& name) {
    Event e(type);
    e.key = name;
    return e;
}

// Whether the observer keeps this one from the game.
bool swallowed(const Event& e) { return path_observer && path_observer(e); }

// Held driving keys light the touch buttons of the same action, so the
// controls on screen answer a keyboard too.
bool key_holds(const std::string& action, const KeyboardDrive& k) {
    if (action == "gas") return k.up;
    if (action == "brake") return k.down || k.brake;
    if (action == "left") return k.left;
    if (action == "right") return k.right;
    return false;
}

void light_touch_buttons() {
    if (!World::has_current()) return;
    for (TouchButton* b : World::current().active_components<TouchButton>())
        b->key_held = key_holds(b->action, keys());
}

void apply_keys() {
    vehicle::set_input(vehicle::InputSource::Keyboard, keys().drive());
    light_touch_buttons();
}

class InputPathService : public Service {
public:
    void begin_frame() override {
        const bool ad = ad_takes_input();
        // Once per ad is enough for the keys, as key_down takes no driving key while it stays.
        if (ad && !ad_before_) release_all();
        ad_before_ = ad;
    }

private:
    bool ad_before_ = false;
};

}  // namespace

void set_path_observer(PathObserver observer) { path_observer = observer; }

bool ad_takes_input() {
    ads::AdsService* a = ads_service();
    return a && a->top_full_screen() != nullptr;
}

void pointer_down(int id, Vec2 pos) {
    if (swallowed(pointer_event(Event::Type::PointerDown, id, pos))) return;
    if (ads::AdsService* a = ads_service(); a && a->covers(pos.x, pos.y)) {
        a->press_at(pos.x, pos.y);
        return;
    }
    ui::pointer_down(id, pos);
}

void pointer_move(int id, Vec2 pos) {
    if (!swallowed(pointer_event(Event::Type::PointerMove, id, pos))) ui::pointer_move(id, pos);
}

void pointer_up(int id, Vec2 pos) {
    if (!swallowed(pointer_event(Event::Type::PointerUp, id, pos))) ui::pointer_up(id, pos);
}

bool key_down(const std::string& name) {
    if (swallowed(key_event(Event::Type::KeyDown, name))) return false;
    // The frame-rate readout is the player's own overlay, over any ad.
    if (name == "F3") {
        ui::toggle_frame_rate();
        return true;
    }
    // Escape (a phone's Back) closes the full-screen ad, as its close control does.
    if (ad_takes_input()) {
        if (name != "Escape") return false;
        ads_service()->press_close();
        return true;
    }
    bool drove = false;
    if (bool* flag = drive_flag(name)) {
        *flag = true;
        apply_keys();
        drove = true;
    }
    return ui::press_key_shortcut(name) || drove;
}

void key_up(const std::string& name) {
    if (swallowed(key_event(Event::Type::KeyUp, name))) return;
    if (bool* flag = drive_flag(name); flag && *flag) {
        *flag = false;
        apply_keys();
    }
}

const KeyboardDrive& held_keys() { return keys(); }

std::vector<std::string> held_key_names() {
    std::vector<std::string> names;
    const DriveKey* last = nullptr;
    for (const DriveKey& k : kDriveKeys) {
        const bool first_of_flag = !last || last->flag != k.flag;
        last = &k;
        if (first_of_flag && keys().*k.flag) names.emplace_back(k.name);
    }
    return names;
}

void release_all() {
    keys() = {};
    vehicle::clear_input(vehicle::InputSource::Keyboard);
    light_touch_buttons();
    ui::cancel_pointers();
}

std::unique_ptr<Service> make_input_path_service() { return std::make_unique<InputPathService>(); }

}  // namespace engine::input
