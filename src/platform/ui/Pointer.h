#pragma once
// Pointers: the mouse, each finger, and scripted presses all take this one
// path to the UI, so a script's tap is a mouse click. Positions are window
// pixels (origin top-left, y down) of the window size ui::screen_size()
// (ui/Layout.h; 1280 x 720 headless unless set).
//
//   engine::ui::pointer_down(id, pos)  a pointer goes down: the topmost
//       reacting control under it (hit_test) captures it; a Button shows its
//       pressed look, a Slider is pressed and jumps to the pointer, a
//       TouchButton is held, a SteeringWheel or Joystick grabbed.
//   engine::ui::pointer_move(id, pos)  the captured control follows it.
//   engine::ui::pointer_up(id, pos)    releases it: a Button released over
//       itself is tapped (Button::tap), a Slider released.
// Ids are free to choose (the mouse is 0, fingers 1 and up); several
// pointers at once each hold their own control (gas and steering together).
// A control captured by one pointer ignores the others. A control that is
// hidden or destroyed while held is let go (pointer_cancel).
#include "platform/math/Math.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

// The topmost reacting control at a window position, or null when nothing
// reacts there or the topmost thing there does not react (a panel over the
// buttons, a disabled button). Canvases with a higher sort order come first,
// then later objects of a canvas before earlier ones. An image or label
// child of a control counts as the control.
GameObject* hit_test(Vec2 screen_px, Vec2 window_px);
// The same, as the control component (Button, Slider, TouchButton, ...).
Component* hit_control(Vec2 screen_px, Vec2 window_px);
// The topmost object there that takes a pointer: a control or an image that
// blocks it (a panel's background). Null when nothing does.
GameObject* top_at(Vec2 screen_px, Vec2 window_px);

void pointer_down(int id, Vec2 pos);
void pointer_move(int id, Vec2 pos);
void pointer_up(int id, Vec2 pos);
// Lets go of every pointer (focus lost, a new run).
void cancel_pointers();
// Whether a pointer holds a control.
bool pointer_captured(int id);

// A scripted press and release in the middle of an object's rectangle,
// through the pointer path above. False when the object's centre does not
// reach it (hidden, covered, not reacting).
bool press_object(GameObject& obj, int id = 100);
bool release_object(GameObject& obj, int id = 100);
// Press and release at once: a tap as the player makes it.
bool click_object(GameObject& obj, int id = 100);

}  // namespace engine::ui
