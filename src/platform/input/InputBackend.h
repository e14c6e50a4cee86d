#pragma once
// Where the player's devices come from: a backend turns its library's events
// into typed ones (input/Event.h) and the input service takes them over once
// a frame. backends/sdl_gl has the window's; NullInput has none.
#include <vector>

#include "platform/input/Event.h"

namespace engine::input {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Moves the events that came since the last call into out, oldest first.
    // Called at the start of every frame, after the window has pumped its own.
    virtual void poll(std::vector<Event>& out) = 0;
    // Whether the player can tilt to steer: an accelerometer, or Q / E
    // standing in for one on a desktop.
    virtual bool can_tilt() const = 0;
};

// No devices: the headless run and tests that drive input by hand.
class NullInput : public InputBackend {
public:
    void poll(std::vector<Event>&) override {}
    bool can_tilt() const override { return false; }
};

}  // namespace engine::input
