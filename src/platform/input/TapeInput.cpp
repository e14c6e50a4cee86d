/*
 * Fills last_ from one source per poll, either the device plus injected events or the tape, then
 * copies it to out, so last_polled() holds the same events.
 */
#include "platform/input/TapeInput.h"

#include <cmath>

namespace engine::input {

namespace {

void round_tilt(std::vector<Event>& events) {
    // With steps of 1/128, a reading of 0.02 is 2.56 steps, rounds to 3 and becomes 0.0234375.
    for (Event& e : events)
        if (e.type == Event::Type::Gravity) e.value = std::round(e.value / kTiltStep) * kTiltStep;
}

}  // namespace

void TapeInput::poll(std::vector<Event>& out) {
    last_.clear();
    if (!playing()) {
        device_->poll(last_);
        round_tilt(last_);
        last_.insert(last_.end(), injected_.begin(), injected_.end());
        injected_.clear();
    } else {
        // If kept, these would reach the game at the first poll after the tape stops.
        injected_.clear();
        device_events_.clear();
        device_->poll(device_events_);
        tape_(last_);
        // The handler may stop the tape; it reads the events after the frame's are taken.
        const auto sink = device_sink_;
        for (const Event& e : device_events_)
            if (sink) sink(e);
    }
    out.insert(out.end(), last_.begin(), last_.end());
}

void TapeInput::play(std::function<void(std::vector<Event>&)> tape, std::function<void(const Event&)> device,
                     bool can_tilt) {
    tape_ = std::move(tape);
    device_sink_ = std::move(device);
    tape_tilt_ = can_tilt;
}

void TapeInput::stop() {
    // Empties what playing() tests, so the next poll hands over the device's events again.
    tape_ = nullptr;
    device_sink_ = nullptr;
}

}  // namespace engine::input
