/*
 * Each frame takes the backend's events, routes presses and keys through the input path at once,
 * and only stores what pads and gravity report. After the last event the stored state is turned
 * into one Gamepad and one Tilt drive input, so these see the frame's final readings. Pads are
 * kept by id from added to removed. Both sources are cleared while a full-screen ad is up.
 */
#include "platform/input/InputService.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/input/InputPath.h"
#include "platform/input/KeyboardDrive.h"
#include "platform/render/Window.h"
#include "platform/time/Time.h"
#include "platform/ui/Layout.h"
#include "platform/vehicle/ControlMode.h"
#include "platform/vehicle/DriveInput.h"

namespace engine {

namespace {

using input::Event;

constexpr float kStickDeadZone = 0.15f;

// Rescaled past the dead zone so the output starts from 0 instead of jumping to 0.15: 0.575 gives
// 0.425 / 0.85 = 0.5, and 1 still gives 1.
float stick(float v) {
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::copysign((std::fabs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

float trigger(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Pad {
    float axes[4] = {0, 0, 0, 0};  // by input::PadAxis
    bool brake = false;
    float axis(input::PadAxis a) const { return axes[int(a)]; }
};

class InputService : public Service {
public:
    explicit InputService(std::unique_ptr<input::InputBackend> backend) : backend_(std::move(backend)) {}

    ~InputService() override {
        // The drive inputs are held outside this object, so they would otherwise outlast it.
        // release_all also drops the held key flags and the pointers.
        for (auto src :
             {vehicle::InputSource::Keyboard, vehicle::InputSource::Gamepad, vehicle::InputSource::Tilt})
            vehicle::clear_input(src);
        input::release_all();
    }

    // The window has pumped this frame's events before this runs.
    void begin_frame() override {
        // poll adds to the list, so last frame's events would be handled again without this.
        events_.clear();
        has_gravity_ = false;
        backend_->poll(events_);
        for (const Event& e : events_) handle(e);
        read_pads();
        read_tilt();
    }

private:
    void handle(const Event& e) {
        const auto& w = render::window();
        if (w.open) ui::set_screen_size({float(w.width), float(w.height)});
        switch (e.type) {
            case Event::Type::PointerDown:
                return input::pointer_down(e.pointer, e.pos);
            case Event::Type::PointerMove:
                return input::pointer_move(e.pointer, e.pos);
            case Event::Type::PointerUp:
                return input::pointer_up(e.pointer, e.pos);
            case Event::Type::KeyDown:
                input::key_down(e.key);
                return;
            case Event::Type::KeyUp:
                return input::key_up(e.key);
            case Event::Type::FocusLost:
                return input::release_all();
            case Event::Type::PadAdded:
                pads_.try_emplace(e.pad);
                return;
            case Event::Type::PadRemoved:
                pads_.erase(e.pad);
                // read_pads returns early when no pad is left, so the last stick input would stay
                // in force if it were not cleared here.
                if (pads_.empty()) vehicle::clear_input(vehicle::InputSource::Gamepad);
                return;
            case Event::Type::PadAxisMoved:
                // Readings from a pad that was not added, or is already removed, are dropped and
                // create no entry.
                if (auto it = pads_.find(e.pad); it != pads_.end()) it->second.axes[int(e.axis)] = e.value;
                return;
            case Event::Type::PadButtonDown:
            case Event::Type::PadButtonUp:
                return pad_button(e);
            case Event::Type::Gravity:
                has_gravity_ = true;
                gravity_ = e.value;
                return;
        }
    }

    void pad_button(const Event& e) {
        const bool down = e.type == Event::Type::PadButtonDown;
        if (e.button == input::PadButton::Start) {
            // Going through key_down means an ad blocks Start as it blocks Escape. Escape sets no
            // driving flag, so the button's release needs no key up.
            if (down) input::key_down("Escape");
        } else if (auto it = pads_.find(e.pad); it != pads_.end()) {
            it->second.brake = down;
        }
    }

    // A full-screen ad takes the sticks and the tilt too.
    void read_pads() {
        if (pads_.empty()) return;
        // The pads' stored axes are kept, so a stick still held when the ad closes works again
        // without a new event.
        if (input::ad_takes_input()) return vehicle::clear_input(vehicle::InputSource::Gamepad);
        vehicle::DriveInput in;
        for (auto& [id, pad] : pads_) {
            float sx = stick(pad.axis(input::PadAxis::LeftX));
            float sy = stick(pad.axis(input::PadAxis::LeftY));
            float gas = trigger(pad.axis(input::PadAxis::TriggerRight));
            float back = trigger(pad.axis(input::PadAxis::TriggerLeft));
            // With several pads the strongest deflection wins: -0.8 beats 0.5, and a tie keeps the
            // lower id. Throttle is compared after the triggers are netted, so 1 and 0.4 count as
            // 0.6.
            if (std::fabs(sx) > std::fabs(in.steer)) in.steer = sx;
            if (std::fabs(gas - back) > std::fabs(in.throttle)) in.throttle = gas - back;
            if (pad.brake) in.brake = 1;
            in.walk = {sx, -sy};
        }
        vehicle::set_input(vehicle::InputSource::Gamepad, in);
    }

    void read_tilt() {
        if (!backend_->can_tilt()) return;
        if (vehicle::control_mode() != vehicle::Tilt || input::ad_takes_input()) {
            // Zeroed so that steering starts from level when tilt comes back, not from an old
            // lean.
            tilt_ = 0;
            vehicle::clear_input(vehicle::InputSource::Tilt);
            return;
        }
        // A gravity reading sets the tilt directly; a frame without one eases from the previous
        // value by the lean keys.
        if (has_gravity_)
            tilt_ = input::tilt_from_gravity(gravity_);
        else
            tilt_ = input::ease_tilt(tilt_, input::held_keys().lean_left, input::held_keys().lean_right,
                                     float(time::unscaled_delta()));
        vehicle::DriveInput in;
        in.steer = tilt_;
        vehicle::set_input(vehicle::InputSource::Tilt, in);
    }

    std::unique_ptr<input::InputBackend> backend_;
    std::vector<Event> events_;
    std::map<int, Pad> pads_;
    bool has_gravity_ = false;
    float gravity_ = 0;
    float tilt_ = 0;
};

}  // namespace

std::unique_ptr<Service> make_input_service(std::unique_ptr<input::InputBackend> backend) {
    return std::make_unique<InputService>(std::move(backend));
}

}  // namespace engine
