#pragma once
// The on-screen driving controls' share of the drive input. Each held control
// (touch button, steering wheel, joystick) publishes its share under its own
// address; the touch source of engine::vehicle is the per-axis sum of the
// shares, clamped, so gas and steering held by two fingers add up. A control
// withdraws its share when released, hidden or destroyed.
#include <string>

#include "platform/vehicle/DriveInput.h"

namespace engine::ui {

bool is_touch_action(const std::string& action);
// The share of a touch button with that action while held.
vehicle::DriveInput touch_action_input(const std::string& action);

void set_touch_share(const void* control, const vehicle::DriveInput& share);
void clear_touch_share(const void* control);
// Drops every share (a new run in the same process).
void clear_touch_shares();

}  // namespace engine::ui
