/*
 * Turns SDL events into the engine's own input events and holds them until the engine asks for
 * them. The listener registered in the constructor sends each event through translate(), which
 * drops what the game doesn't use and queues the rest. poll() then empties that queue into the
 * caller's vector and adds one gravity reading, taken at that moment, if there is one. Controllers
 * are opened and closed in reply to their own device events, so the map of open pads follows what
 * SDL reports.
 */
#include "platform/backends/sdl_gl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/backends/sdl_gl/SdlEvents.h"
#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/Web.h"
#endif
#include "platform/render/Window.h"

namespace engine::sdl_gl {

namespace {

using input::Event;

// Finger ids start at 1, so the mouse shares its id with no finger.
constexpr int kMousePointer = 0;

// Sint16 reaches one step further down than up: 32767 gives 1.0, but -32768 would give about
// -1.00003, so the low end is clamped to keep the result within -1 to 1.
float axis_value(Sint16 raw) { return std::max(-1.0f, float(raw) / 32767.0f); }

// The axes the game reads, by SDL's names.
const std::pair<SDL_GameControllerAxis, input::PadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, input::PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, input::PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, input::PadAxis::TriggerLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, input::PadAxis::TriggerRight},
};

// Returns false for an axis missing from kAxes and leaves out untouched; axis() uses that to drop
// the right stick, for example.
bool pad_axis(Uint8 sdl, input::PadAxis& out) {
    for (auto [axis, ours] : kAxes)
        if (axis == sdl) {
            out = ours;
            return true;
        }
    return false;
}

class SdlInput : public input::InputBackend {
public:
    // The listener list belongs to the current EngineContext, so the same context must be current
    // when this object is created and destroyed. subsystems_ collects only what really started,
    // and the destructor gives back exactly that.
    SdlInput() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            subsystems_ |= SDL_INIT_GAMECONTROLLER;
        else
            log::error(std::string("game controllers unavailable: ") + SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            subsystems_ |= SDL_INIT_SENSOR;
            open_accelerometer();
        }
        listener_ = add_listener([this](const SDL_Event& e) { translate(e); });
    }

    ~SdlInput() override {
        // The listener captures this, so it goes first: no event can then reach a half-destroyed
        // object. Pads and sensor are closed before their subsystems shut down.
        remove_listener(listener_);
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        if (accel_) SDL_SensorClose(accel_);
        if (subsystems_) SDL_QuitSubSystem(subsystems_);
    }

    // Appends to out without clearing it. Queued events keep their order of arrival, and the
    // gravity reading comes after them, at most one per call.
    void poll(std::vector<Event>& out) override {
        for (auto& e : queue_) out.push_back(std::move(e));
        queue_.clear();
        float sideways = 0;
        if (read_gravity(sideways)) {
            Event g(Event::Type::Gravity);
            g.value = sideways;
            out.push_back(g);
        }
    }

    bool can_tilt() const override { return true; }

private:
    void push(Event e) { queue_.push_back(std::move(e)); }

    void pointer(Event::Type type, int id, Vec2 pos) {
        Event e(type);
        e.pointer = id;
        e.pos = pos;
        push(std::move(e));
    }

    void key(Event::Type type, const std::string& name) {
        Event e(type);
        e.key = name;
        push(std::move(e));
    }

    void pad_event(Event::Type type, int pad) {
        Event e(type);
        e.pad = pad;
        push(std::move(e));
    }

    // Example: a window 800 points wide with a drawable of 1600 pixels gives sx = 2, so x = 100
    // becomes 200. If the window is gone or a size is still zero, the scale stays 1 and the
    // position passes through unchanged.
    Vec2 to_window(int x, int y, Uint32 window_id) const {
        // Mouse positions come in window points; the UI works in drawable pixels.
        const auto& w = render::window();
        int pw = 0, ph = 0;
        if (SDL_Window* win = SDL_GetWindowFromID(window_id)) SDL_GetWindowSize(win, &pw, &ph);
        float sx = pw > 0 && w.width > 0 ? float(w.width) / float(pw) : 1.0f;
        float sy = ph > 0 && w.height > 0 ? float(w.height) / float(ph) : 1.0f;
        return {float(x) * sx, float(y) * sy};
    }

    // SDL gives finger positions as fractions of the window, 0 to 1, so they are multiplied by the
    // drawable size directly and need no point-to-pixel step.
    static Vec2 finger_pos(const SDL_TouchFingerEvent& f) {
        const auto& w = render::window();
        return {f.x * float(w.width), f.y * float(w.height)};
    }

    // Gives a finger a small id at first sight and the same one until it lifts. Ids aren't reused:
    // after fingers 1 and 2 have lifted, the next touch is 3.
    int finger_id(SDL_FingerID f) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        int id = next_finger_++;
        fingers_[f] = id;
        return id;
    }

    void translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as fingers; their mouse copies are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::PointerDown : Event::Type::PointerUp,
                        kMousePointer, to_window(e.button.x, e.button.y, e.button.windowID));
                break;
            case SDL_MOUSEMOTION:
                // Moves count only while the left button is held, so the mouse acts like a finger:
                // hovering sends nothing.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    pointer(Event::Type::PointerMove, kMousePointer,
                            to_window(e.motion.x, e.motion.y, e.motion.windowID));
                break;
            case SDL_FINGERDOWN:
                pointer(Event::Type::PointerDown, finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                pointer(Event::Type::PointerMove, finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                break;
            case SDL_FINGERUP:
                pointer(Event::Type::PointerUp, finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                // Erased only after the PointerUp has looked up its id. SDL may use the same
                // finger id for a later touch, which then counts as a new pointer.
                fingers_.erase(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a held key gives a single KeyDown. SDL's name buffer
                // may be overwritten by its next call; key() copies it into the event.
                if (!e.key.repeat) key(Event::Type::KeyDown, SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                key(Event::Type::KeyUp, SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) push(Event(Event::Type::FocusLost));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, which is a device index; for a removed one it is the
                // instance id. That is why open_pad() looks the id up itself and close_pad() takes
                // it as it comes.
                open_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERAXISMOTION:
                axis(e.caxis.which, e.caxis.axis, e.caxis.value);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                button(e.cbutton);
                break;
            default:
                break;
        }
    }

    // Also called by open_pad() for the starting positions, so both routes share the same filter
    // and scaling. A raw 16384 arrives as about 0.5.
    void axis(SDL_JoystickID pad, Uint8 which, Sint16 raw) {
        Event e(Event::Type::PadAxisMoved);
        if (!pad_axis(which, e.axis)) return;
        e.pad = int(pad);
        e.value = axis_value(raw);
        push(std::move(e));
    }

    // Start and A are passed on; other buttons return before anything is queued.
    void button(const SDL_ControllerButtonEvent& b) {
        Event e(b.type == SDL_CONTROLLERBUTTONDOWN ? Event::Type::PadButtonDown : Event::Type::PadButtonUp);
        if (b.button == SDL_CONTROLLER_BUTTON_START)
            e.button = input::PadButton::Start;
        else if (b.button == SDL_CONTROLLER_BUTTON_A)
            e.button = input::PadButton::A;
        else
            return;
        e.pad = int(b.which);
        push(std::move(e));
    }

    void open_pad(int device_index) {
        if (!SDL_IsGameController(device_index)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(device_index);
        if (!pad) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Opening a pad that is already open raises SDL's reference count and returns the same
        // controller. The extra close balances that, and no second PadAdded goes out.
        if (pads_.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        pads_[id] = pad;
        // Queued before the axis values, so a reader knows the pad before its first movement
        // arrives.
        pad_event(Event::Type::PadAdded, int(id));
        // Where the sticks and triggers stand now; later moves come as events.
        for (auto [a, ours] : kAxes) axis(id, Uint8(a), SDL_GameControllerGetAxis(pad, a));
    }

    // An id that was never opened, or is already closed, is ignored, so each PadRemoved matches an
    // earlier PadAdded.
    void close_pad(SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        pad_event(Event::Type::PadRemoved, int(id));
    }

    void open_accelerometer() {
        // Stops at the first accelerometer that opens; one that fails to open leaves accel_ null
        // and the search goes on.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel_ = SDL_SensorOpen(i))) return;
    }

    // The accelerometer's sideways gravity; in the browser, its motion events.
    bool read_gravity(float& sideways) {
        float data[3] = {0, 0, 0};
        // A failed read isn't an error: it falls through to the browser's reading or to false, and
        // poll() then adds no gravity event.
        if (accel_ && SDL_SensorGetData(accel_, data, 3) == 0) {
            sideways = data[0];
            return true;
        }
#ifdef __EMSCRIPTEN__
        return web::device_sideways_gravity(sideways);
#else
        return false;
#endif
    }

    int listener_ = 0;
    Uint32 subsystems_ = 0;
    std::vector<Event> queue_;
    // Holds only fingers now touching; entries go when the finger lifts.
    std::map<SDL_FingerID, int> fingers_;
    int next_finger_ = 1;
    // Keyed by instance id, which stays with a pad while it is connected, unlike its device index.
    // The controllers are owned here.
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_Sensor* accel_ = nullptr;
};

}  // namespace

std::unique_ptr<input::InputBackend> make_input() { return std::make_unique<SdlInput>(); }

}  // namespace engine::sdl_gl
