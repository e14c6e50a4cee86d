#pragma once
// A backend between the device's backend and the input service, so a run's
// input can be recorded and played again: it keeps the events it handed over
// in the last poll, and while a tape plays it hands over the tape's events
// for the frame instead of the device's, which go to a side handler (a
// replay's own camera and skip controls). The device's tilt readings reach
// the game rounded to kTiltStep m/s^2, far finer than a hand can hold a phone
// still, so a run's tape keeps them as small whole steps.
#include <functional>
#include <memory>
#include <vector>

#include "platform/input/InputBackend.h"

namespace engine::input {

inline constexpr float kTiltStep = 1.0f / 128;

class TapeInput : public InputBackend {
public:
    explicit TapeInput(std::unique_ptr<InputBackend> device) : device_(std::move(device)) {}

    void poll(std::vector<Event>& out) override;
    bool can_tilt() const override { return playing() ? tape_tilt_ : device_->can_tilt(); }

    // An event handed over with the device's at the next poll, as if the
    // device had sent it (a bot pressing a key); dropped while a tape plays.
    void inject(const Event& e) { injected_.push_back(e); }

    // What the last poll handed to the game.
    const std::vector<Event>& last_polled() const { return last_; }

    // `tape` gives the events of the frame being played; `device` takes the
    // device's own meanwhile. `can_tilt` is the recorded run's.
    void play(std::function<void(std::vector<Event>&)> tape, std::function<void(const Event&)> device,
              bool can_tilt);
    void stop();
    bool playing() const { return bool(tape_); }

private:
    std::unique_ptr<InputBackend> device_;
    std::vector<Event> last_;
    std::vector<Event> device_events_;
    std::vector<Event> injected_;
    std::function<void(std::vector<Event>&)> tape_;
    std::function<void(const Event&)> device_sink_;
    bool tape_tilt_ = false;
};

}  // namespace engine::input
