#pragma once
// One thing the player did, as a backend reports it (backends/sdl_gl turns
// SDL's events into these, once). Only the input service reads them
// (input/InputService.h); nothing outside a backend sees a library's events.
#include <string>

#include "platform/math/Math.h"

namespace engine::input {

enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight };
enum class PadButton { A, Start };

struct Event {
    enum class Type {
        KeyDown,  // not a repeat
        KeyUp,
        PointerDown,
        PointerMove,  // only while the pointer is down
        PointerUp,
        PadAdded,
        PadRemoved,
        PadAxisMoved,
        PadButtonDown,
        PadButtonUp,
        Gravity,    // this frame's sideways reading of the device's accelerometer
        FocusLost,  // the window lost the keyboard: whatever is held is let go
    };
    Event() = default;
    explicit Event(Type t) : type(t) {}

    Type type = Type::KeyDown;
    // Key*: the key's name ("Escape", "Return", "Up", "Space", "C"; see input/InputPath.h).
    std::string key;
    // Pointer*: 0 the mouse, 1 and up fingers (a finger keeps its id while it is down).
    int pointer = 0;
    // Pointer*: UI coordinates, drawable pixels from the top-left corner.
    Vec2 pos{0, 0};
    // Pad*: which game controller.
    int pad = 0;
    PadAxis axis = PadAxis::LeftX;
    PadButton button = PadButton::A;
    // PadAxisMoved: the raw axis, -1..1 (sticks; down is positive) or 0..1
    // (triggers). Gravity: m/s^2, positive to the right of the screen as the
    // player holds it.
    float value = 0;
};

}  // namespace engine::input
