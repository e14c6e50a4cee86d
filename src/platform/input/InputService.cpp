#include "platform/input/InputService.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/input/InputPath.h"
#include "platform/input/KeyboardDrive.h"
#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/Web.h"
#endif
#include "platform/render/Window.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveInput.h"

namespace engine {

namespace {

constexpr int kMousePointer = 0;
constexpr float kStickDeadZone = 0.15f;

float stick(Sint16 raw) {
    float v = std::max(-1.0f, float(raw) / 32767.0f);
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::copysign((std::fabs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

float trigger(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, 0.0f, 1.0f); }

class InputService : public Service {
public:
    InputService() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            subsystems_ |= SDL_INIT_GAMECONTROLLER;
        else
            log::error(std::string("game controllers unavailable: ") + SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            subsystems_ |= SDL_INIT_SENSOR;
            open_accelerometer();
        }
        handler_ =
            render::add_event_handler([this](const void* e) { handle(*static_cast<const SDL_Event*>(e)); });
    }

    ~InputService() override {
        render::remove_event_handler(handler_);
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        if (accel_) SDL_SensorClose(accel_);
        if (subsystems_) SDL_QuitSubSystem(subsystems_);
        for (auto src :
             {vehicle::InputSource::Keyboard, vehicle::InputSource::Gamepad, vehicle::InputSource::Tilt})
            vehicle::clear_input(src);
        input::release_all();
    }

    // The renderer has handed this frame's events over before this runs.
    void begin_frame() override {
        read_pads();
        read_tilt();
    }

private:
    Vec2 to_window(int x, int y, Uint32 window_id) const {
        // Mouse positions come in window points; the UI works in drawable pixels.
        const auto& w = render::window();
        int pw = 0, ph = 0;
        if (SDL_Window* win = SDL_GetWindowFromID(window_id)) SDL_GetWindowSize(win, &pw, &ph);
        float sx = pw > 0 && w.width > 0 ? float(w.width) / float(pw) : 1.0f;
        float sy = ph > 0 && w.height > 0 ? float(w.height) / float(ph) : 1.0f;
        return {float(x) * sx, float(y) * sy};
    }

    Vec2 finger_pos(const SDL_TouchFingerEvent& f) const {
        Vec2 size = ui::screen_size();
        return {f.x * size.x, f.y * size.y};
    }

    int finger_id(SDL_FingerID f) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        int id = next_finger_++;
        fingers_[f] = id;
        return id;
    }

    void handle(const SDL_Event& e) {
        const auto& w = render::window();
        if (w.open) ui::set_screen_size({float(w.width), float(w.height)});
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as fingers; their mouse copies are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input::pointer_down(kMousePointer, to_window(e.button.x, e.button.y, e.button.windowID));
                else
                    input::pointer_up(kMousePointer, to_window(e.button.x, e.button.y, e.button.windowID));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    input::pointer_move(kMousePointer, to_window(e.motion.x, e.motion.y, e.motion.windowID));
                break;
            case SDL_FINGERDOWN:
                input::pointer_down(finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                input::pointer_move(finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                break;
            case SDL_FINGERUP:
                input::pointer_up(finger_id(e.tfinger.fingerId), finger_pos(e.tfinger));
                fingers_.erase(e.tfinger.fingerId);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(e.key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input::release_all();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                open_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close_pad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) input::key_down("Escape");
                break;
            default:
                break;
        }
    }

    static void key(const SDL_KeyboardEvent& k) {
        const std::string name = SDL_GetKeyName(k.keysym.sym);
        if (k.type == SDL_KEYUP)
            input::key_up(name);
        else if (!k.repeat)
            input::key_down(name);
    }

    void open_pad(int device_index) {
        if (!SDL_IsGameController(device_index)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(device_index);
        if (!pad) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        pads_[id] = pad;
    }

    void close_pad(SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        if (pads_.empty()) vehicle::clear_input(vehicle::InputSource::Gamepad);
    }

    // A full-screen ad takes the sticks and the tilt too.
    void read_pads() {
        if (pads_.empty()) return;
        if (input::ad_takes_input()) return vehicle::clear_input(vehicle::InputSource::Gamepad);
        vehicle::DriveInput in;
        for (auto& [id, pad] : pads_) {
            float sx = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
            float sy = stick(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
            float gas = trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
            float back = trigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
            bool brake = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A);
            if (std::fabs(sx) > std::fabs(in.steer)) in.steer = sx;
            if (std::fabs(gas - back) > std::fabs(in.throttle)) in.throttle = gas - back;
            if (brake) in.brake = 1;
            in.walk = {sx, -sy};
        }
        vehicle::set_input(vehicle::InputSource::Gamepad, in);
    }

    void open_accelerometer() {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && (accel_ = SDL_SensorOpen(i))) return;
    }

    // The accelerometer's sideways gravity; in the browser, its motion events.
    bool read_gravity(float& sideways) {
        float data[3] = {0, 0, 0};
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

    void read_tilt() {
        if (vehicle::control_mode() != vehicle::Tilt || input::ad_takes_input()) {
            tilt_ = 0;
            vehicle::clear_input(vehicle::InputSource::Tilt);
            return;
        }
        float sideways = 0;
        if (read_gravity(sideways))
            tilt_ = input::tilt_from_gravity(sideways);
        else
            tilt_ = input::ease_tilt(tilt_, input::held_keys().lean_left, input::held_keys().lean_right,
                                     float(time::unscaled_delta()));
        vehicle::DriveInput in;
        in.steer = tilt_;
        vehicle::set_input(vehicle::InputSource::Tilt, in);
    }

    int handler_ = 0;
    Uint32 subsystems_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    int next_finger_ = 1;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_Sensor* accel_ = nullptr;
    float tilt_ = 0;
};

}  // namespace

std::unique_ptr<Service> make_input_service() { return std::make_unique<InputService>(); }

}  // namespace engine
